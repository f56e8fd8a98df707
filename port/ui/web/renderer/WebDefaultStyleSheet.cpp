/*
 * Supplies the base CSS as one string literal, which lives as long as the program and is not the
 * caller's to free. The html rule sets the family and 16px size that em lengths build on, and
 * these match the default font WebPageContainer reports, so the two should change together.
 */
#include "port/ui/web/renderer/WebDefaultStyleSheet.h"

namespace port {
namespace ui {

const char* WebDefaultStyleSheet()
{
    // Margins in em follow the element's own font size: h1 is 2em of 16px, so 32px, and its 0.67em
    // margins are about 21px. Cells take their vertical alignment from the row, and the row from
    // its group, so middle reaches td only while both inherit rules stand. The nested list rule
    // wins over the plain ul rule by its greater specificity; it covers a ul inside a list, while
    // an ol inside a list keeps its 1em margins and its numbers.
    return R"css(
html, body, div, p, address, blockquote, center, dl, dt, dd, fieldset, form, h1, h2, h3, h4, h5, h6,
header, footer, main, nav, section, article, aside, figure, figcaption, hr, menu, ol, ul, pre, legend {
    display: block;
}
head, script, style, title, meta, link, noscript, template, base { display: none; }
br { display: block; }
img { display: inline-block; }
html { color: #000000; font-family: "DejaVu Sans"; font-size: 16px; }
body { margin: 8px; }
p, blockquote, dl, pre, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { font-size: 1em; margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
center { text-align: center; }
pre { white-space: pre; }
a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
ul, ol, menu { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul, menu { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
hr { border-style: solid; border-width: 1px; border-color: #808080; margin-top: 0.5em; margin-bottom: 0.5em; }
table { display: table; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
colgroup { display: table-column-group; }
col { display: table-column; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
)css";
}

} // namespace ui
} // namespace port
