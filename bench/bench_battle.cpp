// Cost of a stage battle frame on a 6000 px map past the intro with 50, 100 and 200 walking
// characters, half per side: one playing update of the battle scene, the physics step alone
// on the same world (the update/step ratio is a counter), and one draw. The set-up (the
// battle world, the battle's start and the characters) is not timed.

#include "game/battle/SceneGame.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateMoveWalk.h"
#include "engine/scene/Box2dWorld.h"
#include "tests/support/battle/BattleWorld.h"
#include "tests/support/tables/MapFileWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using testsupport::BattleWorld;
using testsupport::MapFileWriter;

constexpr int kWorld = 2;
constexpr int kStage = 0;
constexpr int kMapWidth = 6000;
constexpr int kGroundY = 400;
constexpr int kBaseY = 380;
constexpr int kPlayerLayer = 2;
constexpr int kEnemyLayer = 1;
constexpr int kCharacterSprite = 121;
constexpr int kFirstArmy = 0;
constexpr int kFirstEnemy = 12;
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 3;
constexpr int kStartFrames = 1200;

// A battle of `characters` walking characters, half per side, started on the wide map.
class BattleBench {
  public:
    explicit BattleBench(int characters)
    {
        std::string error;
        if (!m_world.Prepare(&error) || !WriteWideStage(&error)) {
            std::fprintf(stderr, "bench_battle : %s\n", error.c_str());
            return;
        }
        BattleWorld::UseServer("http://127.0.0.1:9/gs/");
        if (!BattleWorld::LoadMap(kWorld, kStage))
            return;
        m_world.Start();
        const bool fighting = m_world.RunUntil(
            [] { return BattleWorld::Battle() && BattleWorld::Battle()->GetBattlePhase() == SceneGame::kFighting; },
            kStartFrames);
        if (!fighting)
            return;
        m_battle = BattleWorld::Battle();
        AddWalkers(characters);
    }

    SceneGame* Battle() const { return m_battle; }

  private:
    bool WriteWideStage(std::string* error)
    {
        MapFileWriter map;
        map.SetSize(kMapWidth, 480)
            .Add(MapFileWriter::GroundPiece(0, kGroundY, kMapWidth, 0))
            .Add(MapFileWriter::PlayerBase(150, kBaseY))
            .Add(MapFileWriter::EnemyBase(kMapWidth - 150, kBaseY));
        BattleWorld::AddStage(kWorld, kStage, "bench_wide");
        return m_world.WriteMap(map, "bench_wide", error);
    }

    void AddWalkers(int characters)
    {
        SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kCharacterSprite);
        const int perSide = characters / 2;
        for (int i = 0; i < perSide; ++i) {
            const float spread = static_cast<float>(i) * (kMapWidth / 2 - 400) / perSide;
            AddWalker(sprite, kFirstArmy + i % 3, 300.0f + spread, 0, kPlayerLayer);
            AddWalker(sprite, kFirstEnemy + i % 3, kMapWidth - 300.0f - spread, 1, kEnemyLayer);
        }
    }

    void AddWalker(SpriteDataManager* sprite, int id, float x, int enemy, int layer)
    {
        auto* unit = new UnitCharacter(m_battle, sprite, id, x, static_cast<float>(kBaseY), enemy, 1, 0);
        m_battle->AddObject(layer, unit);
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
    }

    BattleWorld m_world;
    SceneGame* m_battle = nullptr;
};

double Seconds(const std::function<void()>& work, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_BattleUpdate(benchmark::State& state)
{
    BattleBench bench(static_cast<int>(state.range(0)));
    SceneGame* battle = bench.Battle();
    if (!battle) {
        state.SkipWithError("the battle did not start");
        return;
    }
    for (auto _ : state)
        battle->Update();
    // After the timed loop: the same update against the step alone.
    constexpr int kRepeats = 20;
    const double update = Seconds([battle] { battle->Update(); }, kRepeats);
    const double step = Seconds([battle] { battle->GetWorld()->Step(kVelocityIterations, kPositionIterations); }, kRepeats);
    state.counters["update_per_step"] = step > 0.0 ? update / step : 0.0;
}

void BM_BattlePhysicsStep(benchmark::State& state)
{
    BattleBench bench(static_cast<int>(state.range(0)));
    SceneGame* battle = bench.Battle();
    if (!battle) {
        state.SkipWithError("the battle did not start");
        return;
    }
    for (auto _ : state)
        battle->GetWorld()->Step(kVelocityIterations, kPositionIterations);
}

void BM_BattleDraw(benchmark::State& state)
{
    BattleBench bench(static_cast<int>(state.range(0)));
    SceneGame* battle = bench.Battle();
    if (!battle) {
        state.SkipWithError("the battle did not start");
        return;
    }
    for (auto _ : state)
        battle->Draw(0);
}

BENCHMARK(BM_BattleUpdate)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattlePhysicsStep)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleDraw)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
