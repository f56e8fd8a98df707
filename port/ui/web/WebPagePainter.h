#pragma once
// Paints a web view's page: parses it with litehtml (our default style sheet under the
// page's own styles), lays it out at the view's width, and paints the visible part into
// an RGBA picture at the screen scale. The page's images are fetched with the view's
// cookies and painted once they arrive; `changed` runs then, as the picture is out of
// date. Presses reach litehtml, which names a clicked link. Nothing runs scripts.
// Contract: main thread.

#include "port/ui/views/ViewTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace litehtml {
class document;
}

namespace port {
namespace ui {

class Image;
class WebImageCache;
class WebPageContainer;
struct WebPage;

class WebPagePainter {
  public:
    explicit WebPagePainter(std::function<void()> changed);
    ~WebPagePainter();
    WebPagePainter(const WebPagePainter&) = delete;
    WebPagePainter& operator=(const WebPagePainter&) = delete;

    void SetPage(const WebPage& page);
    // Lays the page out for a viewport of that size (points) when it is not laid out for
    // it yet; the document's size in points.
    Size Layout(const Size& viewport);
    // The viewport's picture, `offset` points into the document, `scale` pixels a point;
    // null without a page.
    std::shared_ptr<const Image> Paint(const Size& viewport, const Point& offset, double scale);
    // A press and release at a point of the viewport; the clicked link's absolute address,
    // or "".
    std::string Click(const Point& point, const Point& offset);
    // Changes whenever the picture would come out differently for the same viewport.
    uint64_t Version() const { return m_version; }

  private:
    void OnImageArrived();

    std::function<void()> m_changed;
    std::unique_ptr<WebImageCache> m_images;
    std::unique_ptr<WebPageContainer> m_container;
    // Destroyed before the container, which frees its fonts.
    std::shared_ptr<litehtml::document> m_document;
    Size m_laidOut;
    bool m_needsLayout = false;
    Size m_documentSize;
    uint64_t m_version = 0;
};

} // namespace ui
} // namespace port
