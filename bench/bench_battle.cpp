// Cost of a stage battle frame as a player's window shows it: 1136 x 640 pixels at 2 pixels per
// point (the logical screen 800 x 450), a 6000 px map, the camera held on the map's middle.
// Cases: 200 walking characters spread over the map (half per side), and packed fights of 200
// and 500 characters, two facing groups ranked from the middle outwards, timed from five
// seconds into the fight, when both groups are locked together on screen and the front ranks
// strike and die: the frames a player meets at their heaviest (about 60 draw calls for 500).
// Timed by the wall clock; the software rasteriser draws on the calling thread alone (the
// program sets LP_NUM_THREADS before the GL context is made), so a frame's figure is one
// core's whatever cores the bench is given. The clocks tick before each sample as a frame
// ticks them, so bodies move and die as in a battle:
// - BM_BattleUpdate: the battle's update; right after each update the physics step alone runs
//   on the same world, and step_ms and update_per_step come from these interleaved samples;
// - BM_BattleFrame: a whole frame through the scene manager (update, draw, present) ending with
//   glFinish, with the GL draw calls and texture runs it sent, and the share of pixels the last
//   frame inked (a frame that inks nothing fails the case).
// Every case runs a fixed number of frames; the set-up is not timed.

#include "engine/platform/input/VtTimer.h"
#include "engine/scene/Box2dWorld.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateMoveWalk.h"
#include "port/gl/GlSurface.h"
#include "port/graphics/PngWriter.h"
#include "tests/support/battle/BattleWorld.h"
#include "tests/support/render/GlCallCounter.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/tables/MapFileWriter.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sched.h>
#include <string>
#include <vector>

namespace {

using testsupport::BattleWorld;
using testsupport::GlCallCounter;
using testsupport::GlTestContext;
using testsupport::MapFileWriter;

constexpr int kWorld = 2;
constexpr int kStage = 0;
constexpr int kMapWidth = 6000;
constexpr int kMapHeight = 480;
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
// Walkers settle for a second; a fight runs five seconds before it is timed.
constexpr int kWalkWarmUpFrames = 60;
constexpr int kFightWarmUpFrames = 300;
// Two seconds of battle per case.
constexpr int kTimedFrames = 120;
constexpr GlTestContext::Window kWindow{1136, 640, 2.0};

enum Formation { kSpread = 0, kFacing = 1 };

// Wall-clock seconds the work takes.
double Timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A battle of `characters` walking characters, half per side, started on the wide map and
// drawn into a window-sized drawable.
class BattleBench {
  public:
    BattleBench(int characters, int formation)
    {
        // The world made its own context current.
        m_window.Use();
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
        LookAtTheMiddle();
        if (formation == kFacing)
            AddFacingGroups(characters);
        else
            AddWalkers(characters);
        m_world.Frames(formation == kFacing ? kFightWarmUpFrames : kWalkWarmUpFrames);
    }

    SceneGame* Battle() const { return m_battle; }
    BattleWorld& World() { return m_world; }
    GlTestContext& Window() { return m_window; }

  private:
    bool WriteWideStage(std::string* error)
    {
        MapFileWriter map;
        map.SetSize(kMapWidth, kMapHeight)
            .Add(MapFileWriter::GroundPiece(0, kGroundY, kMapWidth, 0))
            .Add(MapFileWriter::PlayerBase(150, kBaseY))
            .Add(MapFileWriter::EnemyBase(kMapWidth - 150, kBaseY));
        BattleWorld::AddStage(kWorld, kStage, "bench_wide");
        return m_world.WriteMap(map, "bench_wide", error);
    }

    // The camera stops following the hero and stays on the map's middle.
    static void LookAtTheMiddle()
    {
        GameCamera* camera = GameCamera::GetInstance();
        camera->SetTarget(nullptr, 0.0);
        camera->SetWorld(kMapWidth, kMapHeight, kMapWidth / 2.0f, kBaseY);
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

    // In use before the battle starts, so its textures belong to this context; gone after the
    // world, whose closing frames draw on it.
    GlTestContext m_window{kWindow};
    BattleWorld m_world;
    SceneGame* m_battle = nullptr;
};

// The clocks move on by one frame's step as the frame loop moves them.
void TickClocks(BattleWorld& world)
{
    world.Host().AdvanceClock();
    VtTimer::Tick();
    TimeManager::GetInstance()->Tick();
}

void BM_BattleUpdate(benchmark::State& state)
{
    BattleBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SceneGame* battle = bench.Battle();
    if (!battle) {
        state.SkipWithError("the battle did not start");
        return;
    }
    double updates = 0.0;
    double steps = 0.0;
    for (auto _ : state) {
        TickClocks(bench.World());
        const double update = Timed([battle] { battle->Update(); });
        const double step = Timed([battle] { battle->GetWorld()->Step(kVelocityIterations, kPositionIterations); });
        state.SetIterationTime(update);
        updates += update;
        steps += step;
    }
    state.counters["step_ms"] = steps * 1000.0 / static_cast<double>(state.iterations());
    state.counters["update_per_step"] = steps > 0.0 ? updates / steps : 0.0;
}

// The share of the frame's pixels that are not black (the colour the battle clears to).
double InkedShare(const GlTestContext& window)
{
    const std::vector<uint8_t> pixels = window.ReadPixels();
    size_t inked = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        inked += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
    return pixels.empty() ? 0.0 : static_cast<double>(inked) * 4 / static_cast<double>(pixels.size());
}

void BM_BattleFrame(benchmark::State& state)
{
    BattleBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!bench.Battle()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    port::GlSurface* surface = port::GlSurface::Active();
    GlCallCounter::Reset();
    for (auto _ : state) {
        bench.World().Host().AdvanceClock();
        state.SetIterationTime(Timed([surface] {
            VantrelSceneManager::GetInstance()->UpdateFrame();
            surface->MakeCurrent();
            glFinish();
        }));
    }
    const GlCallCounter::Counts counts = GlCallCounter::Read();
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(counts.drawCalls) / frames;
    state.counters["texture_runs"] = static_cast<double>(counts.textureRuns) / frames;
    state.counters["calls_per_run"] =
        counts.textureRuns > 0 ? static_cast<double>(counts.drawCalls) / static_cast<double>(counts.textureRuns) : 0.0;
    const double inked = InkedShare(bench.Window());
    if (const char* dump = std::getenv("BENCH_DUMP")) {
        const std::vector<uint8_t> pixels = bench.Window().ReadPixels();
        port::PngWriter::Write(std::string(dump) + "/frame-" + std::to_string(state.range(0)) + "-" +
                                   std::to_string(state.range(1)) + ".png",
                               bench.Window().PixelWidth(), bench.Window().PixelHeight(), pixels);
    }
    state.counters["inked"] = inked;
    if (inked <= 0.0)
        state.SkipWithError("the frame inked no pixel");
}

// (characters, formation): 200 spread walkers, then the fights of 100 and 250 per side.
void BattleCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"characters", "fight"});
    bench->Args({200, kSpread});
    bench->Args({200, kFacing});
    bench->Args({500, kFacing});
    bench->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BattleUpdate)->Apply(BattleCases);
BENCHMARK(BM_BattleFrame)->Apply(BattleCases);

// Keeps the process on the first core it was given: with several, some runs read a third
// slower than on one, so the figure would depend on the cores given.
void PinToOneCore()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    PinToOneCore();
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The software rasteriser draws on the calling thread alone, so a frame's figure is one
    // core's whatever cores the bench is given.
    ::setenv("LP_NUM_THREADS", "0", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
