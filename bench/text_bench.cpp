// Cost of text on the offscreen GL context: cached draws through the rendered-text cache,
// TrueType layout and rendering, system-font rendering and line breaking. The game font is
// DejaVu Sans Bold, found through fontconfig and copied into a temporary bundle.

#include "bench/BenchEnvironment.h"
#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/VtTrueTypeFont.h"
#include "engine/graphics/Vtgraphic.h"
#include "port/graphics/FontLocator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The font file found on the machine is copied into the bundle under this name, which is the name
// the TrueType benchmarks ask for.
constexpr const char* kGameFont = "PoetsenOne-Regular.otf";
constexpr const char* kLine = "Equip the ancient sword before the boss!";
// Two line feeds make three lines, which is why the paragraph box is 90 high against 30 for the
// single line. The @# sequences bring inline markup into the measured work.
constexpr const char* kParagraph =
    "@#CR255G200B000Daily mission@#R complete.\nCollect your @#Ireward@#I in the lobby\nbefore the day ends.";
const VtRect kLineBox = VtRect::Make(0, 0, 400, 30);
const VtRect kParagraphBox = VtRect::Make(0, 0, 400, 90);

// The offscreen renderer with the game font in the bundle, made once for the run.
bool StartOnce()
{
    static const bool started = [] {
        const std::string font = port::FontLocator::FileOf("DejaVu Sans", "Bold");
        std::error_code error;
        // With an error code the copy reports failure instead of throwing. By default it also
        // fails when the target exists, so the bundle must not already hold this file. A missing
        // font leaves the renderer unstarted and every benchmark here skipped, the system-font
        // ones too.
        std::filesystem::copy_file(font, BenchEnvironment::Get().Bundle() + "/" + kGameFont, error);
        return !error && BenchEnvironment::Get().StartRenderer();
    }();
    return started;
}

void BM_DrawCachedTexts(benchmark::State& state)
{
    if (!StartOnce())
        return state.SkipWithError("no offscreen GL context or font");
    StringManager* manager = StringManager::GetInstance();
    manager->SetFontKind(1);
    std::vector<std::string> texts;
    // Fifty different texts give fifty cache keys, from "Item 0 x0" to "Item 49 x343".
    for (int i = 0; i < 50; ++i)
        texts.push_back("Item " + std::to_string(i) + " x" + std::to_string(i * 7));
    // The first pass creates the units and the later ones find them by key, so over many passes
    // the average approaches the cost of a cached draw. The lines are 9 apart, which puts the last
    // at y = 441.
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i)
            manager->DrawText(VtRect::Make(10, 9.0 * i, 200, 24), texts[i].c_str(), 0, kWhite, 18, 0.0f, false);
    }
    // An item is one text, while the frames counter holds passes of fifty texts.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
    state.counters["frames"] = static_cast<double>(state.iterations());
    // Empties the cache so that the next call, which the library may make with another iteration
    // count, starts from the same state.
    manager->ReleaseAll();
}

void TrueTypeRender(benchmark::State& state, const char* text, const VtRect& box)
{
    if (!StartOnce())
        return state.SkipWithError("no offscreen GL context or font");
    VtTrueTypeFont* fonts = VtTrueTypeFont::GetInstance();
    for (auto _ : state) {
        // Each unit is created and deleted within one pass, so no finished rendering is carried
        // over to the next and the deletion is part of the time.
        VtTrueTypeFontUnit* unit = fonts->CreateFromBundle(box, 22, 0, kWhite, kGameFont, text, 0, 0, nullptr);
        fonts->Delete(unit);
    }
    state.SetItemsProcessed(state.iterations());
}

void SystemFontRender(benchmark::State& state, const char* text, const VtRect& box)
{
    if (!StartOnce())
        return state.SkipWithError("no offscreen GL context");
    VtSystemFont* font = VtSystemFont::GetInstance();
    // The new unit goes straight to Delete, so creation and deletion are timed together, as in the
    // TrueType case.
    for (auto _ : state)
        font->Delete(font->CreateUnit(VtSystemFont::kFontName, box, 21, 0, text, 1.5f));
    state.SetItemsProcessed(state.iterations());
}

void BM_TrueTypeLine(benchmark::State& state)
{
    TrueTypeRender(state, kLine, kLineBox);
}
void BM_TrueTypeParagraph(benchmark::State& state)
{
    TrueTypeRender(state, kParagraph, kParagraphBox);
}
void BM_SystemFontLine(benchmark::State& state)
{
    SystemFontRender(state, kLine, kLineBox);
}
void BM_SystemFontParagraph(benchmark::State& state)
{
    SystemFontRender(state, kParagraph, kParagraphBox);
}

void BM_LayoutTextTwentyWords(benchmark::State& state)
{
    if (!StartOnce())
        return state.SkipWithError("no offscreen GL context or font");
    StringManager* manager = StringManager::GetInstance();
    // Font kind 0 makes LayoutText return its text unchanged, so without this line the benchmark
    // would measure a plain copy. The setting stays on the shared manager afterwards.
    manager->SetFontKind(1);
    const char* text = "The hero walks through the quiet forest and finds a small chest with gold leaves and "
                       "a blue soul stone inside";
    // Layout creates a unit for each of the 21 words and keeps none of them in the manager's
    // cache, so later passes repeat the measuring in full.
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->LayoutText(VtRect::Make(0, 0, 260, 80), text, 0, kWhite, 18, 0.0f));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DrawCachedTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrueTypeLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrueTypeParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SystemFontLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SystemFontParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutTextTwentyWords)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
