#include "port/ui/web/WebTableBudget.h"

// iterators.h reads litehtml's types without including them.
// clang-format off
#include <litehtml/litehtml.h>
#include <litehtml/iterators.h>
// clang-format on

#include <algorithm>

#include <string>
#include <vector>

namespace port {
namespace ui {
namespace {

bool IsTable(const litehtml::element::ptr& element)
{
    const litehtml::style_display display = element->get_display();
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

// Takes the element out of the layout: it is shown nowhere, and litehtml's grids skip it.
void Hide(const litehtml::element::ptr& element)
{
    const char* style = element->get_attr("style");
    const std::string hidden = (style ? std::string(style) + ";" : std::string()) + "display:none !important";
    element->set_attr("style", hidden.c_str());
    element->parse_styles(true);
}

// A cell's span held to the limits and written back as a plain number, which litehtml
// reads; `held` is set when it was above `most`.
long HeldSpan(const litehtml::element::ptr& cell, const char* name, long least, long most, bool* held)
{
    const char* text = cell->get_attr(name);
    if (!text)
        return 1;
    // Read with a limit one higher, a span above `most` shows as most + 1.
    long span = WebTableBudget::Span(text, least, most + 1);
    if (span > most) {
        *held = true;
        span = most;
    }
    const std::string plain = std::to_string(span);
    if (plain != text)
        cell->set_attr(name, plain.c_str());
    return span;
}

// What is left of the page's budget.
struct Budget {
    long long cells = WebTableBudget::kMaxGridCells;
    long long steps = WebTableBudget::kMaxPlacementSteps;
    bool held = false;
};

// One table's grid as litehtml builds it, row by row, from its rows and cells in
// litehtml's order.
class TableGrid {
  public:
    explicit TableGrid(Budget& budget) : m_budget(budget) {}

    void Hold(const litehtml::element::ptr& table)
    {
        litehtml::go_inside_table inside;
        litehtml::table_rows_selector rows;
        litehtml::elements_iterator rowIterator(table, &inside, &rows);
        bool cut = false;
        for (litehtml::element::ptr row = rowIterator.next(false); row; row = rowIterator.next(false)) {
            if (cut)
                Hide(row);
            else
                cut = !TakeRow(row);
        }
        m_budget.cells -= m_rows * std::max(m_columns, 1LL);
        m_budget.held = m_budget.held || cut;
    }

  private:
    struct Placed {
        litehtml::element::ptr cell;
        long long column;
        long columnSpan;
        long rowSpan;
    };

    // Places the row's cells; false when the row (or the end of a first row) was cut.
    bool TakeRow(const litehtml::element::ptr& row)
    {
        std::vector<Placed> placed;
        long long lookBacks = 0;
        long long column = 0;
        litehtml::go_inside_table inside;
        litehtml::table_cells_selector cells;
        litehtml::elements_iterator cellIterator(row, &inside, &cells);
        for (litehtml::element::ptr cell = cellIterator.next(); cell; cell = cellIterator.next(false)) {
            // litehtml steps over the columns row spans from above cover, one look-back each.
            while (static_cast<size_t>(column) < m_coveredUntil.size() &&
                   m_coveredUntil[static_cast<size_t>(column)] > m_rows) {
                ++column;
                ++lookBacks;
            }
            ++lookBacks;
            const long columnSpan = HeldSpan(cell, "colspan", 1, WebTableBudget::kMaxColumnSpan, &m_budget.held);
            const long rowSpan = HeldSpan(cell, "rowspan", 0, WebTableBudget::kMaxRowSpan, &m_budget.held);
            placed.push_back({cell, column, columnSpan, rowSpan});
            column += columnSpan;
        }
        // A row takes a cell of the grid even when it has none.
        const long long columns = std::max({m_columns, column, 1LL});
        const long long steps = lookBacks * m_rows;
        if ((m_rows + 1) * columns <= m_budget.cells && steps <= m_budget.steps) {
            Commit(placed, columns);
            m_budget.steps -= steps;
            return true;
        }
        if (m_rows == 0)
            KeepWhatFits(row, placed);
        else
            Hide(row);
        return false;
    }

    // A first row too wide for the budget keeps the cells that fit, the last narrowed.
    void KeepWhatFits(const litehtml::element::ptr& row, std::vector<Placed>& placed)
    {
        const long long room = m_budget.cells;
        size_t kept = 0;
        while (kept < placed.size() && placed[kept].column < room)
            ++kept;
        if (kept == 0) {
            Hide(row);
            return;
        }
        for (size_t i = kept; i < placed.size(); ++i)
            Hide(placed[i].cell);
        placed.resize(kept);
        Placed& last = placed.back();
        if (last.column + last.columnSpan > room) {
            last.columnSpan = static_cast<long>(room - last.column);
            last.cell->set_attr("colspan", std::to_string(last.columnSpan).c_str());
        }
        Commit(placed, last.column + last.columnSpan);
    }

    void Commit(const std::vector<Placed>& placed, long long columns)
    {
        // As litehtml, a cell spanning rows covers its first column in the rows below.
        for (const Placed& cell : placed) {
            if (cell.rowSpan <= 1)
                continue;
            if (m_coveredUntil.size() <= static_cast<size_t>(cell.column))
                m_coveredUntil.resize(static_cast<size_t>(cell.column) + 1, 0);
            long long& until = m_coveredUntil[static_cast<size_t>(cell.column)];
            until = std::max(until, m_rows + cell.rowSpan);
        }
        m_columns = std::max(m_columns, columns);
        ++m_rows;
    }

    Budget& m_budget;
    // Per column, the row from which it is no longer covered by a row span from above.
    std::vector<long long> m_coveredUntil;
    long long m_rows = 0;
    long long m_columns = 0;
};

} // namespace

bool WebTableBudget::Apply(const litehtml::element::ptr& root)
{
    Budget budget;
    // Every element in document order, tables inside tables (and inside hidden rows) too,
    // as litehtml builds a grid for each.
    std::vector<litehtml::element::ptr> pending{root};
    while (!pending.empty()) {
        const litehtml::element::ptr element = pending.back();
        pending.pop_back();
        if (IsTable(element))
            TableGrid(budget).Hold(element);
        for (size_t i = element->get_children_count(); i > 0; --i)
            pending.push_back(element->get_child(static_cast<int>(i - 1)));
    }
    return budget.held;
}

long WebTableBudget::Span(const char* text, long least, long most)
{
    const char* at = text;
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\f')
        ++at;
    if (*at == '+')
        ++at;
    if (*at < '0' || *at > '9')
        return 1;
    long span = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        span = span < most ? span * 10 + (*at - '0') : most;
    if (span < least)
        return 1;
    return span < most ? span : most;
}

} // namespace ui
} // namespace port
