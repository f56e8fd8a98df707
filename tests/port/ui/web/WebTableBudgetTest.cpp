// Tables held to the page's budget before litehtml builds their grids: ordinary tables lay
// out exactly as litehtml lays them out, tables past the budget lose the rows (or the end
// of a first row) past it, with one line for the page.

#include "port/ui/web/WebTableBudget.h"

#include "port/ui/web/WebDefaultStyleSheet.h"
#include "port/ui/web/WebImageCache.h"
#include "port/ui/web/WebPageContainer.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <litehtml/litehtml.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using port::ui::WebTableBudget;

// This has to match the text the container logs; if it is reworded there, the held cases below
// count no such line.
constexpr const char* kHeldLine = "WebPageContainer : the page reaches past the layout limits; it is held to them";

// litehtml's own elements throughout: the page as litehtml lays it out by itself.
class PlainContainer : public port::ui::WebPageContainer {
  public:
    using WebPageContainer::WebPageContainer;
    // A null answer tells litehtml that the container has no element of its own for the tag, so
    // litehtml creates its standard one. That makes this container the reference the budgeted
    // layout is compared with.
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override
    {
        return nullptr;
    }
};

// The context is built on the first call and then shared by both kinds of page, so the style sheet
// is parsed once and both layouts start from the same rules. It is never deleted, so it outlives
// the documents that point to it.
litehtml::context& Context()
{
    static litehtml::context* context = [] {
        auto* made = new litehtml::context();
        made->load_master_stylesheet(port::ui::WebDefaultStyleSheet());
        return made;
    }();
    return *context;
}

// A page parsed and laid out 600 points wide.
class Page {
  public:
    Page(const std::string& html, bool plain)
        : m_images(nullptr), m_container(plain ? std::make_unique<PlainContainer>(m_images)
                                               : std::make_unique<port::ui::WebPageContainer>(m_images))
    {
        // The viewport comes before the document, because litehtml can ask the container for its
        // size while it creates one.
        m_container->SetViewport({600, 400});
        m_document = litehtml::document::createFromUTF8(html.c_str(), m_container.get(), &Context());
        m_document->render(600);
    }
    // The document holds a plain pointer to the container and calls it to delete its fonts when it
    // is destroyed, so the document has to go first.
    ~Page() { m_document.reset(); }

    // Every element with the display outside hidden ones, in document order.
    std::vector<litehtml::element::ptr> Shown(litehtml::style_display display) const
    {
        std::vector<litehtml::element::ptr> found;
        // A stack in place of recursion, so a deeply nested page cannot exhaust the call stack in
        // this walk.
        std::vector<litehtml::element::ptr> pending{m_document->root()};
        while (!pending.empty()) {
            litehtml::element::ptr element = pending.back();
            pending.pop_back();
            // Skipping here drops the whole subtree: a cell under a hidden row still has the
            // table-cell display itself, but must not count as shown.
            if (element->get_display() == litehtml::display_none)
                continue;
            if (element->get_display() == display)
                found.push_back(element);
            // Pushed last to first, so that the first child is popped next and the walk keeps
            // document order. CutCase relies on this when it looks at the last cell.
            for (size_t i = element->get_children_count(); i > 0; --i)
                pending.push_back(element->get_child(static_cast<int>(i - 1)));
        }
        return found;
    }

    // Where each shown cell stands: "x,y,width,height" in document order.
    std::vector<std::string> CellPlaces() const
    {
        std::vector<std::string> places;
        for (const litehtml::element::ptr& cell : Shown(litehtml::display_table_cell)) {
            const litehtml::position at = cell->get_placement();
            places.push_back(std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.width) + "," +
                             std::to_string(at.height));
        }
        return places;
    }

  private:
    port::ui::WebImageCache m_images;
    std::unique_ptr<port::ui::WebPageContainer> m_container;
    std::shared_ptr<litehtml::document> m_document;
};

std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(WebTableBudget, OrdinaryTablesLayOutAsLitehtmlLaysThemOut)
{
    const std::string cell = "<td style=\"height:10px;background:#ccc\">";
    const char* pages[] = {
        "<table><tr><td>a<td>b<tr><td colspan=2>wide</table>",
        "<table border=1><tr><td rowspan=3>tall<td>1<td rowspan=2>2<tr><td>3<tr><td colspan=2>4<td>5</table>",
        "<table><tr><td colspan=\" 2\">x<td rowspan=\"+2\">y<tr><td>1<td>2<tr><td rowspan=9>past the end</table>",
        "<table><caption>c</caption><thead><tr><th>h<th>h</thead><tfoot><tr><td>f<td>f</tfoot>"
        "<tbody><tr><td>b<td><table><tr><td>inner<td rowspan=2>x<tr><td>y</table></tbody></table>",
        "<div style=\"display:table\"><div style=\"display:table-row\"><div style=\"display:table-cell\" "
        "colspan=2>a</div></div><div style=\"display:table-row\"><div style=\"display:table-cell\">b</div>"
        "<div style=\"display:table-cell\">c</div></div></div>",
    };
    std::vector<std::string> cases(std::begin(pages), std::end(pages));
    // 200 rows of 20 single columns come to 4,000 grid places, far below the 100,000 that the cut
    // cases use up.
    cases.push_back("<table>" + Repeated("<tr>" + Repeated(cell, 20), 200) + "</table>");
    for (const std::string& html : cases) {
        SCOPED_TRACE(html.substr(0, 80));
        testsupport::LogCapture log;
        // The capture above covers both layouts, so the zero count below holds for the budgeted
        // page and for the plain one.
        const std::vector<std::string> held = Page(html, false).CellPlaces();
        EXPECT_EQ(Page(html, true).CellPlaces(), held);
        // Two empty lists would compare equal, so a page that lost its cells in both layouts has
        // to fail here.
        EXPECT_FALSE(held.empty());
        EXPECT_EQ(0u, log.Count());
    }
}

// A page and what must be left of it once its tables have been held to the budget.
struct CutCase {
    const char* name;
    std::string html;
    // Rows and cells left shown.
    size_t rows;
    size_t cells;
    // The colspan of the last cell shown.
    std::string lastSpan;
    // Whether something was cut, and so whether the page logs its line.
    bool held;
};

TEST(WebTableBudget, TablesPastTheBudgetLoseTheRowsPastIt)
{
    const std::string wide = Repeated("<td colspan=1000>", 100); // the whole budget
    // A first row of 50 columns, 49 of them covered by row spans that reach past the end of the
    // table. Each later row holds one cell, which lands in the last column.
    const std::string rowSpans = Repeated("<td rowspan=65534>", 49) + "<td>";
    // Widths add up across a row: 100 cells of 1,000 columns fill the budget of 100,000 exactly.
    // With 999 columns each, the 101st cell starts at column 99,900 and is shortened to 100, and
    // the 102nd is dropped. Two tables of 60,000 columns share one budget, so the second keeps 40
    // of its 60 cells.
    const CutCase cases[] = {
        {"a row of the whole budget", "<table><tr>" + wide + "</table>", 1, 100, "1000", false},
        {"and one more row", "<table><tr>" + wide + "<tr><td></table>", 1, 100, "1000", true},
        {"the regression's product", testsupport::RegressionInputs::Bytes("web-page-colspan-product.html"), 1, 100,
         "1000", true},
        // 101 cells start inside the budget, the last of them 100 columns from its end.
        {"a first row too wide", "<table><tr>" + Repeated("<td colspan=999>", 102) + "</table>", 1, 101, "100", true},
        {"a first row past the span limit", "<table><tr>" + Repeated("<td colspan=99999999>", 101) + "<tr><td></table>",
         1, 100, "1000", true},
        {"cells of any tag",
         "<div style=\"display:table\"><div style=\"display:table-row\">" +
             Repeated("<div style=\"display:table-cell\" colspan=99999999></div>", 101) + "</div></div>",
         1, 100, "1000", true},
        {"two tables sharing the budget",
         "<table><tr>" + Repeated("<td colspan=1000>", 60) + "</table><table><tr>" + Repeated("<td colspan=1000>", 60) +
             "</table>",
         2, 100, "1000", true},
        // 50 columns and 50 look-backs a row: 1,414 rows look back 25 * 1414 * 1413 times, within
        // the budget; a 1,415th would pass it.
        {"rows looking back past the budget", "<table><tr>" + rowSpans + Repeated("<tr><td>", 1499) + "</table>", 1414,
         50 + 1413, "", true},
        // 1001 columns: 99 rows of them fit.
        {"the regression's row spans", testsupport::RegressionInputs::Bytes("web-page-rowspan-scan.html"), 99,
         1000 + 98, "", true},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        const Page page(c.html, false);
        EXPECT_EQ(c.rows, page.Shown(litehtml::display_table_row).size());
        const std::vector<litehtml::element::ptr> cells = page.Shown(litehtml::display_table_cell);
        EXPECT_EQ(c.cells, cells.size());
        // An empty lastSpan skips the check. Otherwise the attribute itself is read, so a clamped
        // or shortened span must have been written back to the element.
        if (!c.lastSpan.empty() && !cells.empty())
            EXPECT_STREQ(c.lastSpan.c_str(), cells.back()->get_attr("colspan", ""));
        // Both counts are needed: the first rules out further lines of another text, the second
        // shows that the one line is the expected one. Two cut tables still give one line for the
        // page.
        EXPECT_EQ(c.held ? 1u : 0u, log.Count());
        EXPECT_EQ(c.held ? 1u : 0u, log.Count(kHeldLine));
    }
}

// One attribute text and the span it gives as a colspan and as a rowspan.
struct SpanCase {
    const char* text;
    long column;
    long row;
};

TEST(WebTableBudget, SpansAreClampedAsBrowsersDo)
{
    // The two columns differ at 0, which a rowspan may be and a colspan may not, and above 1,000.
    // Text without a leading number and negative numbers give 1 in both, not the minimum of 0 for
    // rows. A number too long for a long gives the maximum.
    const SpanCase cases[] = {
        {"3", 3, 3},
        {"  7px", 7, 7},
        {"+2", 2, 2},
        {"0", 1, 0},
        {"-4", 1, 1},
        {"wide", 1, 1},
        {"", 1, 1},
        {"1000", 1000, 1000},
        {"1001", 1000, 1001},
        {"65535", 1000, 65534},
        {"99999999", 1000, 65534},
        {"999999999999999999999999", 1000, 65534},
    };
    for (const SpanCase& span : cases) {
        SCOPED_TRACE(span.text);
        EXPECT_EQ(span.column, WebTableBudget::Span(span.text, 1, WebTableBudget::kMaxColumnSpan));
        EXPECT_EQ(span.row, WebTableBudget::Span(span.text, 0, WebTableBudget::kMaxRowSpan));
    }
}

} // namespace
