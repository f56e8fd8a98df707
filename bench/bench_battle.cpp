// Cost of a stage battle frame on a 6000 px map past the intro with 50, 100 and 200 walking
// characters, half per side, spread over the map; and a fight: two facing groups of 50 and
// 100 characters per side packed in the middle of the map, striking and shooting. Timed: one
// playing update of the battle scene, the physics step alone on the same world (the
// update/step ratio is a counter), and one draw. The set-up (the battle world, the battle's
// start, the characters and, for the fight, a second of fighting) is not timed.

#include "engine/scene/Box2dWorld.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateMoveWalk.h"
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
// The fight: the groups meet at the middle, each unit this far behind the one before it.
constexpr float kFightGap = 40.0f;
constexpr float kRankSpacing = 6.0f;
constexpr int kWarmUpFrames = 60;

enum Formation { kSpread = 0, kFacing = 1 };

// A battle of `characters` walking characters, half per side, started on the wide map.
class BattleBench {
  public:
    BattleBench(int characters, int formation)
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
        if (formation == kFacing) {
            AddFacingGroups(characters);
            for (int i = 0; i < kWarmUpFrames; ++i)
                m_battle->Update();
        } else {
            AddWalkers(characters);
        }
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

    // Ranks from the middle outwards, so the front units fight at once and the rest close in.
    void AddFacingGroups(int characters)
    {
        SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kCharacterSprite);
        const float middle = kMapWidth / 2.0f;
        const int perSide = characters / 2;
        for (int i = 0; i < perSide; ++i) {
            const float behind = kFightGap / 2 + static_cast<float>(i) * kRankSpacing;
            AddWalker(sprite, kFirstArmy + i % 3, middle - behind, 0, kPlayerLayer);
            AddWalker(sprite, kFirstEnemy + i % 3, middle + behind, 1, kEnemyLayer);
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
    BattleBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
    const double step =
        Seconds([battle] { battle->GetWorld()->Step(kVelocityIterations, kPositionIterations); }, kRepeats);
    state.counters["update_per_step"] = step > 0.0 ? update / step : 0.0;
}

void BM_BattlePhysicsStep(benchmark::State& state)
{
    BattleBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
    BattleBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SceneGame* battle = bench.Battle();
    if (!battle) {
        state.SkipWithError("the battle did not start");
        return;
    }
    for (auto _ : state)
        battle->Draw(0);
}

// (characters, formation): spread walkers, then the fights of 50 and 100 per side.
void BattleCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"characters", "fight"});
    for (int characters : {50, 100, 200})
        bench->Args({characters, kSpread});
    for (int characters : {100, 200})
        bench->Args({characters, kFacing});
    bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_BattleUpdate)->Apply(BattleCases);
BENCHMARK(BM_BattlePhysicsStep)->Apply(BattleCases);
BENCHMARK(BM_BattleDraw)->Apply(BattleCases);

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
