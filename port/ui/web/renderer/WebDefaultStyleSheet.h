#pragma once
// The style sheet every page starts from (litehtml ships none): block elements, margins,
// headings, lists, tables, links, and hidden head, script and style elements.

namespace port {
namespace ui {

const char* WebDefaultStyleSheet();

} // namespace ui
} // namespace port
