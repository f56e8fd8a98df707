#pragma once
// One page as the page renderer holds it: parsed with litehtml (our default style sheet
// under the page's own styles), laid out at a viewport's width, and painted into an RGBA
// picture at a scale; a page larger than WebRendererMessage::kMaxDocumentPoints either way
// is cut to that, with one line. The page's images are asked for through `wanted` and decoded when
// their bytes are given; the page is laid out again then. Presses reach litehtml, which
// names a clicked link. Nothing runs scripts.
// Contract: the renderer's thread.

#include "port/ui/views/ViewTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace litehtml {
class document;
}

namespace port {
namespace ui {

class WebImageCache;
class WebPageContainer;

class WebPageDocument {
  public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    explicit WebPageDocument(std::function<void(const std::string& url)> wanted);
    ~WebPageDocument();
    WebPageDocument(const WebPageDocument&) = delete;
    WebPageDocument& operator=(const WebPageDocument&) = delete;

    void SetPage(const std::string& url, const std::string& content);
    // Lays the page out for a viewport of that size (points) when it is not laid out for
    // it yet; the document's size in points.
    Size Layout(const Size& viewport);
    // The viewport's picture, `offset` points into the document, `scale` pixels a point;
    // empty without a page.
    Picture Paint(const Size& viewport, const Point& offset, double scale);
    // A press and release at a point of the viewport; the clicked link's absolute address,
    // or "".
    std::string Click(const Point& point, const Point& offset);
    // The bytes fetched for an image the page asked for; true when the page changed.
    bool GivePicture(const std::string& url, const std::string& bytes);

  private:
    void CutToLimit();

    std::unique_ptr<WebImageCache> m_images;
    std::unique_ptr<WebPageContainer> m_container;
    // Destroyed before the container, which frees its fonts.
    std::shared_ptr<litehtml::document> m_document;
    Size m_laidOut;
    bool m_needsLayout = false;
    Size m_documentSize;
    bool m_cutLogged = false;
};

} // namespace ui
} // namespace port
