#include "port/ui/web/WebTableCell.h"

#include <strings.h>

namespace port {
namespace ui {

WebTableCell::WebTableCell(const std::shared_ptr<litehtml::document>& document) : litehtml::el_td(document) {}

void WebTableCell::set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* value)
{
    if (name && value && strcasecmp(name, "colspan") == 0) {
        el_td::set_attr(name, std::to_string(Span(value, 1, kMaxColumnSpan)).c_str());
        return;
    }
    if (name && value && strcasecmp(name, "rowspan") == 0) {
        el_td::set_attr(name, std::to_string(Span(value, 0, kMaxRowSpan)).c_str());
        return;
    }
    el_td::set_attr(name, value);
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
    long span = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        span = span < most ? span * 10 + (*at - '0') : most;
    if (span < least)
        return 1;
    return span < most ? span : most;
}

} // namespace ui
} // namespace port
