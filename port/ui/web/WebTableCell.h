#pragma once
// A table cell ("td" or "th") whose spans are held to what browsers accept: "colspan" 1 to
// 1000 and "rowspan" 0 to 65534, anything unreadable being 1. litehtml's table grid grows
// by one cell per spanned column, so a page's spans are clamped before it builds the grid.
// Contract: main thread, as the page's document.

// el_td.h reads litehtml's types without including them.
// clang-format off
#include <litehtml/litehtml.h>
#include <litehtml/el_td.h>
// clang-format on
#include <string>

namespace port {
namespace ui {

class WebPageContainer;

class WebTableCell : public litehtml::el_td {
  public:
    static constexpr long kMaxColumnSpan = 1000;
    static constexpr long kMaxRowSpan = 65534;

    WebTableCell(const std::shared_ptr<litehtml::document>& document, WebPageContainer& page);

    void set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* value) override;
    // The span a cell keeps for the attribute's text: the leading non-negative whole number
    // (after blanks), at most `most`; 1 when there is none or it is below `least`.
    static long Span(const char* text, long least, long most);

  private:
    // Sets the span attribute to the span kept, telling the page when it was held to `most`.
    void SetSpan(const litehtml::tchar_t* name, const litehtml::tchar_t* value, long least, long most);

    WebPageContainer& m_page;
};

} // namespace ui
} // namespace port
