/*
 * Turns one HTML page into a size, a picture and clicked links. SetPage parses the text with
 * litehtml, which calls back into the container for fonts, images and addresses, and marks the
 * layout stale. Layout does its work again only when the page is stale or the viewport differs,
 * and Paint runs Layout first. GivePicture marks the page stale once an image has been taken in.
 * The document uses the container and the container uses the image cache, so they are made and
 * torn down in a fixed order.
 */
#include "port/ui/web/renderer/WebPageDocument.h"

#include "port/core/PlatformLog.h"
#include "port/ui/web/WebRendererMessage.h"
#include "port/ui/web/renderer/WebCanvas.h"
#include "port/ui/web/renderer/WebDefaultStyleSheet.h"
#include "port/ui/web/renderer/WebImageCache.h"
#include "port/ui/web/renderer/WebPageContainer.h"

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

WebPageDocument::WebPageDocument(std::function<void(const std::string& url)> wanted)
    : m_images(std::make_unique<WebImageCache>(std::move(wanted))),
      m_container(std::make_unique<WebPageContainer>(*m_images))
{
}

WebPageDocument::~WebPageDocument()
{
    // litehtml gives its fonts back to the container as the document goes, so the document must go
    // first.
    m_document.reset();
}

void WebPageDocument::SetPage(const std::string& url, const std::string& content)
{
    // The old page lets go of its fonts before the cache and the container turn to the new one.
    // The address must be set before parsing, which already resolves image addresses against it.
    m_document.reset();
    m_images->StartPage();
    m_container->SetPageUrl(url);
    m_document = litehtml::document::createFromUTF8(content.c_str(), m_container.get(), &SharedContext());
    m_needsLayout = true;
    m_cutLogged = false;
}

Size WebPageDocument::Layout(const Size& viewport)
{
    if (!m_document)
        return Size();
    if (!m_needsLayout && viewport.width == m_laidOut.width && viewport.height == m_laidOut.height)
        return m_documentSize;
    // media_changed asks the container for the viewport, so the size goes in first, and rendering
    // follows once the styles for it are chosen.
    m_container->SetViewport(viewport);
    m_document->media_changed();
    m_document->render(std::max(0, Whole(viewport.width)));
    m_laidOut = viewport;
    m_needsLayout = false;
    // A page 280 points wide in a viewport of 320 counts as 320 wide; the height is the page's
    // own.
    m_documentSize = {static_cast<double>(std::max(m_document->width(), Whole(viewport.width))),
                      static_cast<double>(m_document->height())};
    CutToLimit();
    return m_documentSize;
}

void WebPageDocument::CutToLimit()
{
    constexpr double kLimit = WebRendererMessage::kMaxDocumentPoints;
    if (m_documentSize.width <= kLimit && m_documentSize.height <= kLimit)
        return;
    m_documentSize = {std::min(m_documentSize.width, kLimit), std::min(m_documentSize.height, kLimit)};
    if (m_cutLogged)
        return;
    m_cutLogged = true;
    PlatformLog::Write(("WebPageDocument : the page is larger than " + std::to_string(static_cast<long long>(kLimit)) +
                        " points; it is cut there")
                           .c_str());
}

WebPageDocument::Picture WebPageDocument::Paint(const Size& viewport, const Point& offset, double scale)
{
    Picture picture;
    if (!m_document)
        return picture;
    Layout(viewport);
    // Rounded up so that a part pixel is covered: 100.5 points at scale 1.5 are 150.75, so 151
    // pixels.
    const int width = static_cast<int>(std::ceil(viewport.width * scale));
    const int height = static_cast<int>(std::ceil(viewport.height * scale));
    if (width <= 0 || height <= 0)
        return picture;
    WebCanvas canvas(width, height);
    m_container->BeginPaint(canvas, scale);
    const litehtml::position clip(0, 0, static_cast<int>(std::ceil(viewport.width)),
                                  static_cast<int>(std::ceil(viewport.height)));
    // Scrolled down by 200 points, the page is drawn from -200, which brings that part to the top
    // of the clip.
    m_document->draw(0, -Whole(offset.x), -Whole(offset.y), &clip);
    m_container->EndPaint();
    picture.width = width;
    picture.height = height;
    picture.rgba = canvas.TakePixels();
    return picture;
}

std::string WebPageDocument::Click(const Point& point, const Point& offset)
{
    if (!m_document)
        return "";
    const int x = Whole(point.x + offset.x);
    const int y = Whole(point.y + offset.y);
    litehtml::position::vector redraw;
    // litehtml reports a link when press and release meet on it; the container keeps the address
    // until it is taken below.
    m_document->on_lbutton_down(x, y, Whole(point.x), Whole(point.y), redraw);
    m_document->on_lbutton_up(x, y, Whole(point.x), Whole(point.y), redraw);
    return m_container->TakeClickedLink();
}

bool WebPageDocument::GivePicture(const std::string& url, const std::string& bytes)
{
    if (!m_images->Give(url, bytes))
        return false;
    m_needsLayout = true;
    return true;
}

} // namespace ui
} // namespace port
