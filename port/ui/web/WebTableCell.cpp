/*
 * Bounds a table cell's column and row spans at the moment their attributes are set. set_attr
 * picks out the two span names in any case and passes other attributes through; SetSpan stores the
 * bounded value as plain decimal text, using Span to parse it.
 */
#include "port/ui/web/WebTableCell.h"

#include "port/ui/web/WebPageContainer.h"

#include <strings.h>

namespace port {
namespace ui {

WebTableCell::WebTableCell(const std::shared_ptr<litehtml::document>& document, WebPageContainer& page)
    : litehtml::el_td(document), m_page(page)
{
}

void WebTableCell::set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* value)
{
    if (name && value && strcasecmp(name, "colspan") == 0)
        SetSpan(name, value, 1, kMaxColumnSpan);
    else if (name && value && strcasecmp(name, "rowspan") == 0)
        SetSpan(name, value, 0, kMaxRowSpan);
    else
        el_td::set_attr(name, value);
}

void WebTableCell::SetSpan(const litehtml::tchar_t* name, const litehtml::tchar_t* value, long least, long most)
{
    // Read with a limit one higher, a span above `most` shows as most + 1.
    long span = Span(value, least, most + 1);
    // With colspan "5000", Span is given a limit of 1001 and returns 1001, so the page is told and
    // 1000 is stored; "1000" itself is stored without telling it.
    if (span > most) {
        m_page.NoteHeldToLimits();
        span = most;
    }
    el_td::set_attr(name, std::to_string(span).c_str());
}

long WebTableCell::Span(const char* text, long least, long most)
{
    const char* at = text;
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\f')
        ++at;
    if (*at == '+')
        ++at;
    if (*at < '0' || *at > '9')
        return 1;
    // A digit is added only while span is below `most`, so a run of digits of any length cannot
    // overflow.
    long span = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        span = span < most ? span * 10 + (*at - '0') : most;
    if (span < least)
        return 1;
    return span < most ? span : most;
}

} // namespace ui
} // namespace port
