// Sprite drawing and loading costs, offscreen: DrawSymbol calls per frame from one sheet
// and from two alternating sheets, multi-layer DrawAnimation frames, and the load of one
// set (".vt" parse plus sheet decode). Every drawing iteration ends with glFinish.

#include "bench/BenchEnvironment.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/PNGManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using testsupport::SpriteFixtureSet;

// Sixteen cells of 64 by 64 fill the 256 by 256 sheet exactly, four to a row. More symbols or
// larger cells need a larger sheet in Ready.
constexpr int kSymbols = 16;
constexpr int kLayers = 8;

SpriteFixtureSet BenchSet(const std::string& sheet)
{
    SpriteFixtureSet set;
    set.images = {sheet};
    for (int i = 0; i < kSymbols; ++i) {
        SpriteFixtureSet::Symbol symbol;
        // Cells run left to right, then down: symbol 6 lies at x = (6 % 4) * 64 = 128 and y = (6 /
        // 4) * 64 = 64. The hot point 32, 32 is the middle of the cell.
        symbol.x = (i % 4) * 64;
        symbol.y = (i / 4) * 64;
        symbol.width = 64;
        symbol.height = 64;
        symbol.hotX = 32;
        symbol.hotY = 32;
        // Symbol 5 alone turns alpha off, so a run over all symbols mixes both settings instead of
        // measuring one.
        symbol.useAlpha = i == 5 ? 0 : 1;
        set.symbols.push_back(symbol);
    }
    for (int f = 0; f < 4; ++f) {
        SpriteFixtureSet::Frame frame;
        for (int l = 0; l < kLayers; ++l) {
            SpriteFixtureSet::Layer layer;
            // Neighbouring frames share seven of their eight symbols: frame 0 uses 0 to 7 and
            // frame 1 uses 1 to 8. The highest index is 3 + 7 = 10, within the sixteen symbols.
            layer.symbol = (f + l) % kSymbols;
            layer.x = l * 12;
            layer.y = l * 6;
            layer.rotation = l * 45;
            // Layers 0, 3 and 6 are half transparent and the other five are opaque, so the alpha
            // changes several times within a frame.
            layer.alphaPercent = l % 3 == 0 ? 50 : 100;
            frame.layers.push_back(layer);
        }
        set.frames.push_back(frame);
    }
    // The first list holds indices into the four frames pushed above and the second has one entry
    // for each of them, so the lists must grow together with the frames.
    set.AddAnimation({0, 1, 2, 3}, {100, 100, 100, 100}, true);
    return set;
}

// The offscreen renderer with two sets on two sheets in the bundle, made once for the run.
bool Ready()
{
    static const bool ready = [] {
        const std::string& bundle = BenchEnvironment::Get().Bundle();
        for (const char* name : {"one", "two"}) {
            testsupport::SpriteSheet::Gradient(256, 256).Write(bundle + "/" + name + ".png");
            // The set names its sheet as "one.png" or "two.png", which has to match the picture
            // written just above. The stream is a temporary that closes at the end of the
            // statement, so the file is complete before it can be loaded.
            std::ofstream(bundle + "/" + name + ".vt", std::ios::binary)
                << testsupport::VtFixtureWriter::Encode(BenchSet(std::string(name) + ".png"));
        }
        if (!BenchEnvironment::Get().StartRenderer())
            return false;
        UserDataManager::Initialize();
        return true;
    }();
    return ready;
}

// The library multiplies nothing itself, so the total is iterations times sprites per iteration,
// and the rate flag divides it by the measured time.
void ReportSprites(benchmark::State& state, int perIteration)
{
    state.counters["sprites_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * perIteration, benchmark::Counter::kIsRate);
}

void DrawSymbols(benchmark::State& state, bool alternateSheets)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // Both sets are looked up before the timed loop, so the lookup does not count. The second is
    // fetched even when only the first is drawn, which keeps the two variants alike up to the
    // loop.
    SpriteDataManager* one = SpriteDataManagerAtlas::GetInstance()->GetByName("one.vt");
    SpriteDataManager* two = SpriteDataManagerAtlas::GetInstance()->GetByName("two.vt");
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Vtgraphic_Clear(0, 0, 0);
        for (int i = 0; i < count; ++i) {
            // Odd draws take the second sheet, so the texture changes at every draw, the worst
            // order for batching. With one sheet the same positions and angles are used, and the
            // difference between the two results is the cost of switching.
            SpriteDataManager* sprite = alternateSheets && (i & 1) ? two : one;
            // The multipliers scatter the symbols over 800 by 480 but repeat exactly on every
            // pass: i = 30 lands at 1110 % 800 = 310 and 1590 % 480 = 150. Runs stay comparable
            // because nothing is random.
            sprite->DrawSymbol(i % kSymbols, (i * 37) % 800, (i * 53) % 480, 0, 0, i % 360, 1.0, i & 1);
        }
        glFinish();
    }
    ReportSprites(state, count);
}

void BM_DrawSymbolOneSheet(benchmark::State& state)
{
    DrawSymbols(state, false);
}
void BM_DrawSymbolTwoSheets(benchmark::State& state)
{
    DrawSymbols(state, true);
}

void BM_DrawAnimation(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->GetByName("one.vt");
    const int count = static_cast<int>(state.range(0));
    double elapsed = 0.0;
    for (auto _ : state) {
        Vtgraphic_Clear(0, 0, 0);
        // Neighbours are 0.01 apart in time, so one pass can draw different frames of the
        // animation.
        for (int i = 0; i < count; ++i)
            sprite->DrawAnimation(0, elapsed + i * 0.01, 0, (i * 37) % 800, (i * 53) % 480, 0, 0, 0, 1, 1, 1, 0);
        glFinish();
        // Time advances by a fixed step, whatever the pass really took, so a slow machine draws
        // the same sequence of frames as a fast one.
        elapsed += 1.0 / 60.0;
    }
    // Each animation frame has eight layers, so 100 animations count as 800 sprites and the rate
    // can be set beside that of the symbol benchmarks.
    ReportSprites(state, count * kLayers);
}

void BM_LoadSet(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // Nothing else holds the sheet, so every load decodes it again.
    SpriteDataManagerAtlas::GetInstance()->ReleaseAll();
    // The releases go from the users down to what they use: sets first, then pictures. The drawing
    // benchmarks look up their sets each time they start, so they keep no pointer across this.
    VtSpriteNManager::GetInstance()->ReleaseAll();
    PNGManager::GetInstance()->ReleaseAll();
    VtGraphic2D::GetInstance()->ResourceManager().Image_ReleaseAll();
    for (auto _ : state) {
        VtSpriteNData* set = VtSpriteNManager::GetInstance()->Load("two.vt");
        benchmark::DoNotOptimize(set);
        // The release is part of the measured time. It also has to stay in the loop, since a set
        // still held would spare the next pass the parse and the decode.
        VtSpriteNManager::GetInstance()->Release(set);
    }
}

// Wall time is used because drawing may run outside this thread, where CPU time would miss it. The
// sprite rates are divided by the same clock.
BENCHMARK(BM_DrawSymbolOneSheet)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawSymbolTwoSheets)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawAnimation)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSet)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
