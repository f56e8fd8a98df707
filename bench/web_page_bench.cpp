// Cost of a web page in its renderer: parsing and layout of a 20 KB page (text, a table
// and coloured boxes) at 800 x 448 points, its software paint at scale 1 and 2, and the
// repaint after one wheel step. No GL context: the picture is an RGBA buffer.

#include "port/ui/web/WebPage.h"
#include "port/ui/web/renderer/WebPageDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr double kWidth = 800;
constexpr double kHeight = 448;
constexpr double kWheelStep = 40;

// About 20 KB: paragraphs of text, coloured boxes between them, a table of 60 rows.
port::ui::WebPage TwentyKilobytePage()
{
    std::string html = "<html><head><style>"
                       ".box { height: 40px; margin: 8px; border: 2px solid #204080; }"
                       "td { border: 1px solid #999999; padding: 2px; }"
                       "</style></head><body><h1>Event notice</h1>";
    const std::string paragraph = "<p>Join the spring festival in the lobby and collect leaf and blue rewards every "
                                  "day. Clear the hard stages of world one before the event ends to win a pet.</p>";
    const char* colours[] = {"#f0c040", "#40a0f0", "#60c060", "#e06060"};
    for (int i = 0; i < 100; ++i) {
        html += paragraph;
        if (i % 20 == 0)
            html += "<div class=\"box\" style=\"background-color:" + std::string(colours[(i / 20) % 4]) + "\"></div>";
    }
    html += "<table>";
    for (int row = 0; row < 60; ++row)
        html += "<tr><td>Rank " + std::to_string(row + 1) + "</td><td>Player " + std::to_string(row * 7) +
                "</td><td><b>" + std::to_string(100000 - row * 1234) + "</b></td></tr>";
    html += "</table><p><a href=\"/more\">More events</a></p></body></html>";
    return {"http://sdk.publisher.test/event", 200, html};
}

void BM_ParseAndLayout(benchmark::State& state)
{
    const port::ui::WebPage page = TwentyKilobytePage();
    port::ui::WebPageDocument painter(nullptr);
    for (auto _ : state) {
        painter.SetPage(page.url, page.content);
        benchmark::DoNotOptimize(painter.Layout({kWidth, kHeight}));
    }
    state.counters["page_bytes"] = static_cast<double>(page.content.size());
}
BENCHMARK(BM_ParseAndLayout)->Unit(benchmark::kMillisecond);

void BM_Paint(benchmark::State& state)
{
    const double scale = static_cast<double>(state.range(0));
    port::ui::WebPageDocument painter(nullptr);
    painter.SetPage(TwentyKilobytePage().url, TwentyKilobytePage().content);
    painter.Layout({kWidth, kHeight});
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.Paint({kWidth, kHeight}, {0, 0}, scale));
}
BENCHMARK(BM_Paint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterWheelStep(benchmark::State& state)
{
    port::ui::WebPageDocument painter(nullptr);
    painter.SetPage(TwentyKilobytePage().url, TwentyKilobytePage().content);
    const port::ui::Size document = painter.Layout({kWidth, kHeight});
    double offset = 0;
    for (auto _ : state) {
        offset = offset + kWheelStep > document.height - kHeight ? 0 : offset + kWheelStep;
        benchmark::DoNotOptimize(painter.Paint({kWidth, kHeight}, {0, offset}, 1));
    }
}
BENCHMARK(BM_RepaintAfterWheelStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
