#pragma once
// A page's tables held to one budget before litehtml builds their grids. litehtml makes a
// table's grid rows times columns after spans, whatever the cells, and places each cell by
// looking back over every earlier row; so a page of small spans can ask for gigabytes, and
// row spans for hours. The page's grids share kMaxGridCells cells and kMaxPlacementSteps
// look-backs: rows that would pass either are hidden with all rows after them (a table's
// first row alone too wide keeps the cells that fit, the last one narrowed). Spans are held
// to what browsers accept, "colspan" 1 to 1000 and "rowspan" 0 to 65534, anything
// unreadable being 1; every cell of every table (whatever its tag) is given its span as a
// plain number. Tables within the budget lay out as before. Time and memory are linear in
// the page's elements and the cells the spans cover.
// Contract: main thread, as the page's document; runs once, before the grids are built.

#include <litehtml/litehtml.h>

namespace port {
namespace ui {

class WebTableBudget {
  public:
    static constexpr long kMaxColumnSpan = 1000;
    static constexpr long kMaxRowSpan = 65534;
    static constexpr long long kMaxGridCells = 100000;
    static constexpr long long kMaxPlacementSteps = 50000000;

    // Holds the tables in `root` to one budget; true when a table was cut or a span held.
    static bool Apply(const litehtml::element::ptr& root);
    // The span a cell keeps for the attribute's text: the leading non-negative whole number
    // (after blanks), at most `most`; 1 when there is none or it is below `least`.
    static long Span(const char* text, long least, long most);
};

} // namespace ui
} // namespace port
