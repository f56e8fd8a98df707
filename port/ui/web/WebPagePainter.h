#pragma once
// Paints a web view's page through a page renderer process of its own (WebRendererProcess;
// a new page starts a fresh one), without ever waiting on it: each call asks for what the
// view needs and gives back what has arrived so far; a main-loop task reads the renderer's
// replies each turn while one is awaited, within a budget per turn (the rest waits in the
// socket). The page's pictures are fetched within a budget (WebPictureFetcher), with the
// view's cookies, and each is handed to the renderer to decode as it arrives; a page or
// picture is moved to the renderer's socket, never copied. Every reply is read as outside
// data; a renderer that sends what cannot be read or more than a call's worth, ends, takes
// more than a call's CPU time ("web_renderer_cpu_seconds", default 4) or passes the
// wall-clock backstop of a call ("web_renderer_call_seconds", default 30, counting the
// game's own stalls as one short turn; both times the renderer's slowdown under a
// sanitizer) is stopped and the painter fails for good, with one log line naming why.
// Contract: main thread. Handlers run inside a main-loop task of the painter; `failed` is
// the last thing it does there.

#include "port/ui/views/ViewTypes.h"
#include "port/ui/web/WebRendererCallBudget.h"
#include "port/ui/web/WebRendererMessageReader.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace port {
namespace ui {

class Image;
class WebPictureFetcher;
class WebRendererProcess;
struct WebPage;

class WebPagePainter {
  public:
    struct Handlers {
        // A layout or a picture arrived, or the page changed.
        std::function<void()> changed;
        // The clicked link's absolute address.
        std::function<void(const std::string& url)> linkClicked;
        // The renderer was stopped, or did not start (the painter wrote a line naming why).
        std::function<void()> failed;
    };
    explicit WebPagePainter(Handlers handlers);
    ~WebPagePainter();
    WebPagePainter(const WebPagePainter&) = delete;
    WebPagePainter& operator=(const WebPagePainter&) = delete;

    // Once per painter: starts the renderer and hands it the page.
    void SetPage(WebPage page);
    // Asks for a layout for the viewport (points); the document's size as last laid out.
    Size Layout(const Size& viewport);
    // True once a layout has arrived.
    bool IsLaidOut() const { return m_layoutArrived; }
    // True while a reply of the renderer is awaited.
    bool IsWorking() const { return m_awaited.has_value(); }
    // True while a picture of the page is fetched or waits to be handed to the renderer.
    bool IsFetching() const;
    // Asks for the viewport's picture, `offset` points into the document, `scale` pixels a
    // point; the newest picture that arrived (null before the first).
    std::shared_ptr<const Image> Paint(const Size& viewport, const Point& offset, double scale);
    // A press and release at a point of the viewport; a clicked link arrives later.
    void Click(const Point& point, const Point& offset);

  private:
    struct PaintRequest {
        Size viewport;
        Point offset;
        double scale = 0;
        uint64_t version = 0;
        bool operator==(const PaintRequest& other) const;
    };
    struct Press {
        Point point;
        Point offset;
    };

    void Send(WebRendererMessage&& message, WebRendererMessage::Kind reply);
    // Sends the next request the view needs when none is awaited.
    void Pump();
    void PollLater();
    void Poll();
    // False, once the painter failed, when the awaited call passed its limits.
    bool CheckCall();
    void Handle(const WebRendererMessage& message);
    void OnLaidOut(const WebRendererMessage& message);
    void OnPainted(const WebRendererMessage& message);
    void Fail(const std::string& why);

    Handlers m_handlers;
    std::shared_ptr<WebPagePainter*> m_alive;
    std::unique_ptr<WebRendererProcess> m_process;
    WebRendererMessageReader m_reader{WebRendererMessage::kMaxReplyBodyBytes};
    std::string m_url;
    bool m_failed = false;
    bool m_polling = false;
    std::optional<WebRendererMessage::Kind> m_awaited;
    WebRendererCallBudget m_call;
    std::optional<Size> m_wantedLayout;
    std::optional<Size> m_laidOut;
    bool m_layoutStale = false;
    bool m_layoutArrived = false;
    Size m_documentSize;
    std::optional<PaintRequest> m_wantedPaint;
    std::optional<PaintRequest> m_painting;
    std::optional<PaintRequest> m_painted;
    std::shared_ptr<const Image> m_picture;
    std::deque<Press> m_clicks;
    std::unique_ptr<WebPictureFetcher> m_pictures;
    // Changes whenever the picture would come out differently for the same viewport.
    uint64_t m_version = 0;
};

} // namespace ui
} // namespace port
