#include "port/ui/web/WebPagePainter.h"

#include "port/core/PlatformLog.h"
#include "port/net/UrlText.h"
#include "port/ui/views/Image.h"
#include "port/ui/web/WebCanvas.h"
#include "port/ui/web/WebDefaultStyleSheet.h"
#include "port/ui/web/WebImageCache.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebPageBudget.h"
#include "port/ui/web/WebPageContainer.h"

#include <algorithm>

#include <cmath>
#include <litehtml/litehtml.h>

namespace port {
namespace ui {
namespace {

// One context for every page: it holds the parsed default style sheet.
litehtml::context& SharedContext()
{
    static litehtml::context* context = [] {
        auto* made = new litehtml::context();
        made->load_master_stylesheet(WebDefaultStyleSheet());
        return made;
    }();
    return *context;
}

int Whole(double points)
{
    return static_cast<int>(std::lround(points));
}

} // namespace

WebPagePainter::WebPagePainter(std::function<void()> changed)
    : m_changed(std::move(changed)), m_images(std::make_unique<WebImageCache>([this] { OnImageArrived(); })),
      m_container(std::make_unique<WebPageContainer>(*m_images))
{
}

WebPagePainter::~WebPagePainter()
{
    m_document.reset();
}

void WebPagePainter::SetPage(const WebPage& page)
{
    m_document.reset();
    m_images->StartPage();
    m_container->SetPageUrl(page.url);
    const WebPageBudget::Result bounded = WebPageBudget::Apply(page.content);
    if (bounded.cut != WebPageBudget::kCutNothing) {
        const std::string line = "WebPagePainter : [" + UrlText::WithoutQuery(page.url) +
                                 "] the page passes its budget; cut: " + WebPageBudget::Describe(bounded.cut);
        PlatformLog::Write(line.c_str());
    }
    m_document = litehtml::document::createFromUTF8(bounded.page.c_str(), m_container.get(), &SharedContext());
    m_needsLayout = true;
    ++m_version;
}

Size WebPagePainter::Layout(const Size& viewport)
{
    if (!m_document)
        return Size();
    if (!m_needsLayout && viewport.width == m_laidOut.width && viewport.height == m_laidOut.height)
        return m_documentSize;
    m_container->SetViewport(viewport);
    m_document->media_changed();
    m_document->render(std::max(0, Whole(viewport.width)));
    m_laidOut = viewport;
    m_needsLayout = false;
    m_documentSize = {static_cast<double>(std::max(m_document->width(), Whole(viewport.width))),
                      static_cast<double>(m_document->height())};
    ++m_version;
    return m_documentSize;
}

std::shared_ptr<const Image> WebPagePainter::Paint(const Size& viewport, const Point& offset, double scale)
{
    if (!m_document)
        return nullptr;
    Layout(viewport);
    const int width = static_cast<int>(std::ceil(viewport.width * scale));
    const int height = static_cast<int>(std::ceil(viewport.height * scale));
    if (width <= 0 || height <= 0)
        return nullptr;
    WebCanvas canvas(width, height);
    m_container->BeginPaint(canvas, scale);
    const litehtml::position clip(0, 0, static_cast<int>(std::ceil(viewport.width)),
                                  static_cast<int>(std::ceil(viewport.height)));
    m_document->draw(0, -Whole(offset.x), -Whole(offset.y), &clip);
    m_container->EndPaint();
    return Image::FromPixels(width, height, canvas.TakePixels());
}

std::string WebPagePainter::Click(const Point& point, const Point& offset)
{
    if (!m_document)
        return "";
    const int x = Whole(point.x + offset.x);
    const int y = Whole(point.y + offset.y);
    litehtml::position::vector redraw;
    bool restyled = m_document->on_lbutton_down(x, y, Whole(point.x), Whole(point.y), redraw);
    restyled = m_document->on_lbutton_up(x, y, Whole(point.x), Whole(point.y), redraw) || restyled;
    if (restyled)
        ++m_version;
    return m_container->TakeClickedLink();
}

void WebPagePainter::OnImageArrived()
{
    m_needsLayout = true;
    ++m_version;
    if (m_changed)
        m_changed();
}

} // namespace ui
} // namespace port
