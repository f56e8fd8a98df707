#pragma once
// A page's root element ("html"): once litehtml has styled the page, and before it builds
// the tables' grids, the page's tables are held to their budget (WebTableBudget), and the
// page is told when that cut or held anything.
// Contract: main thread, as the page's document.

#include <litehtml/litehtml.h>
#include <memory>

namespace port {
namespace ui {

class WebPageContainer;

class WebPageRoot : public litehtml::html_tag {
  public:
    WebPageRoot(const std::shared_ptr<litehtml::document>& document, WebPageContainer& page);

    void init() override;

  private:
    WebPageContainer& m_page;
};

} // namespace ui
} // namespace port
