#pragma once
// One page through a web page painter of its own, as a web view hands it over, with a wait
// on the renderer's reply and the page's pictures after each call (main-loop turns,
// bounded): the document's size at
// a viewport, and the picture painted for a viewport at an offset and a scale.

#include "port/ui/views/ViewTypes.h"

#include <memory>
#include <string>

namespace port {
namespace ui {
class Image;
class WebPagePainter;
} // namespace ui
} // namespace port

namespace testsupport {

class WebPageRun {
  public:
    WebPageRun(const std::string& url, const std::string& content);
    ~WebPageRun();

    // The document's size (points) laid out for the viewport.
    port::ui::Size LayOut(const port::ui::Size& viewport);
    // The picture painted for exactly these, once the painter has nothing more to do for
    // them; null when the renderer failed.
    std::shared_ptr<const port::ui::Image> Paint(const port::ui::Size& viewport, const port::ui::Point& offset,
                                                 double scale);
    // A press and release at a point of the viewport.
    void Click(const port::ui::Point& point, const port::ui::Point& offset);
    // The renderer failed (and the page with it).
    bool Failed() const { return m_failed; }
    port::ui::WebPagePainter& Painter() { return *m_painter; }

  private:
    void Settle();

    bool m_failed = false;
    std::unique_ptr<port::ui::WebPagePainter> m_painter;
};

} // namespace testsupport
