// Number drawing costs: MeasureNumber and FormatWithCommas over a spread of values and
// flag sets, and DrawNumber of a screenful of amounts and timers offscreen (each
// iteration ends with glFinish). About a hundred call sites draw numbers every frame.

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/VtDevice.h"
#include "game/foundation/GameDataTable.h"
#include "game/foundation/NumberFont.h"
#include "game/foundation/UserDataManager.h"
#include "port/core/Paths.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const int kValues[] = {0, 7, 42, 125, 999, 3725, 12345, 99999, 1234567, 2000000000};
const int kFlags[] = {0, 1, 2, 4 | 0x40, 8, 0x221, 0x302};
constexpr int kValueCount = sizeof kValues / sizeof kValues[0];
constexpr int kFlagCount = sizeof kFlags / sizeof kFlags[0];

// One offscreen context and a temporary bundle holding the number fonts, kept for the run.
struct Environment {
    std::string base;
    std::unique_ptr<port::EglPbufferContext> surface;
    bool valid = false;

    Environment()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmerfolk-bench-XXXXXX").string();
        base = ::mkdtemp(pattern.data()) ? pattern : std::string();
        const std::string bundle = base + "/bundle";
        std::filesystem::create_directories(bundle);
        port::Paths::SetBundle(bundle);
        port::Paths::SetHome(base + "/home");
        testsupport::UiSpriteFixtures::Write(bundle);
        surface = std::make_unique<port::EglPbufferContext>(800, 480);
        valid = surface->MakeCurrent();
        port::Screen::Set(800, 480, 1.0);
        VtDevice_SetApplication(nullptr, nullptr);
        VtDevice_SetOrientation(3);
        VtDevice_SetLogicalScreen(1, 800, 480);
        port::GlSurface::SetActive(surface.get());
        VtGraphic2D::GetInstance();
        UserDataManager::Initialize();
        GameDataTable::GetInstance()->RegisterSpriteFiles();
    }

    ~Environment()
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_MeasureNumber(benchmark::State& state)
{
    if (!Env().valid) {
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
    if (!Env().valid) {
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
