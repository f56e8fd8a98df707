/*
 * Puts the page's tables within their limits just before litehtml initialises the tree.
 */
#include "port/ui/web/WebPageRoot.h"

#include "port/ui/web/WebPageContainer.h"
#include "port/ui/web/WebTableBudget.h"

namespace port {
namespace ui {

WebPageRoot::WebPageRoot(const std::shared_ptr<litehtml::document>& document, WebPageContainer& page)
    : litehtml::html_tag(document), m_page(page)
{
}

void WebPageRoot::init()
{
    // This must precede the base init(), which works on the tables as Apply left them.
    if (WebTableBudget::Apply(shared_from_this()))
        m_page.NoteHeldToLimits();
    litehtml::html_tag::init();
}

} // namespace ui
} // namespace port
