// Number drawing costs: MeasureNumber and FormatWithCommas over a spread of values and
// flag sets, and DrawNumber of a screenful of amounts and timers offscreen (each
// iteration ends with glFinish). About a hundred call sites draw numbers every frame.

#include "bench/BenchEnvironment.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/NumberFont.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

const int kValues[] = {0, 7, 42, 125, 999, 3725, 12345, 99999, 1234567, 2000000000};
const int kFlags[] = {0, 1, 2, 4 | 0x40, 8, 0x221, 0x302};
constexpr int kValueCount = sizeof kValues / sizeof kValues[0];
constexpr int kFlagCount = sizeof kFlags / sizeof kFlags[0];

// The offscreen renderer with the number fonts in the bundle, made once for the run.
bool Ready()
{
    static const bool ready = [] {
        testsupport::UiSpriteFixtures::Write(BenchEnvironment::Get().Bundle());
        if (!BenchEnvironment::Get().StartRenderer())
            return false;
        UserDataManager::Initialize();
        GameDataTable::GetInstance()->RegisterSpriteFiles();
        return true;
    }();
    return ready;
}

void BM_MeasureNumber(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    NumberFont* font = NumberFont::GetInstance();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->MeasureNumber(10, kValues[i % kValueCount], kFlags[i % kFlagCount]));
        ++i;
    }
}

void BM_FormatWithCommas(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberFont::FormatWithCommas(kValues[i % kValueCount]));
        ++i;
    }
}

void BM_DrawNumber(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    NumberFont* font = NumberFont::GetInstance();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Vtgraphic_Clear(0, 0, 0);
        for (int i = 0; i < count; ++i)
            font->DrawNumber(i % 3 == 0 ? 0 : 10, i % 3, static_cast<float>((i * 37) % 800),
                             static_cast<float>((i * 53) % 480), kValues[i % kValueCount], kFlags[i % kFlagCount]);
        glFinish();
    }
    state.counters["numbers_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MeasureNumber);
BENCHMARK(BM_FormatWithCommas);
BENCHMARK(BM_DrawNumber)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
