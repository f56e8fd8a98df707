#pragma once
// Fetches the pictures one page's renderer asks for, with the view's cookies, within a
// budget: at most kMaxPictures addresses a page, kMaxTransfers transfers at a time, and
// kMaxBodyBytes of bodies a page together. A body is refused as soon as its status is not
// 200 or its first bytes are not a PNG's, the only pictures the renderer decodes (one line
// for the first such picture of the page). Each
// picture, once it arrived, failed or was refused (then with no bytes), is taken once, moved
// out; it holds its transfer's place until then, so no more than kMaxTransfers bodies are
// ever held. Past a budget one line is written for the page and the rest are not fetched.
// Contract: main thread. `arrived` runs inside a main-loop task of the fetcher.

#include "port/ui/web/WebRendererMessage.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace port {
namespace ui {

class WebPageLoader;
struct WebPage;

class WebPictureFetcher {
  public:
    // The renderer asks for no more for its page.
    static constexpr size_t kMaxPictures = WebRendererMessage::kMaxPicturesAPage;
    static constexpr size_t kMaxTransfers = 4;
    // What the renderer's pictures can use together: the RGBA bytes of its 2^24 pixels (no
    // picture needs a body larger than its pixels).
    static constexpr size_t kMaxBodyBytes = size_t{4} << 24;

    // `page`: the page's address, for log lines; `arrived`: a picture can be taken.
    WebPictureFetcher(std::string page, std::function<void()> arrived);
    ~WebPictureFetcher();
    WebPictureFetcher(const WebPictureFetcher&) = delete;
    WebPictureFetcher& operator=(const WebPictureFetcher&) = delete;

    // Fetches the picture unless it was asked for before or a budget is spent.
    void Want(const std::string& url);
    // Moves out the next picture that ended ("" bytes when it failed or was refused); false
    // when none waits.
    bool Take(std::string* url, std::string* bytes);
    // True while a picture is fetched or waits to be taken.
    bool IsFetching() const { return !m_running.empty() || !m_ended.empty(); }

  private:
    void StartWaiting();
    bool Accepts(const WebPage& page, const std::string& piece);
    void OnEnded(const std::string& url, std::string bytes);
    // Writes the line, after the page's address, unless `logged`.
    void LogOnce(bool& logged, const std::string& what);

    std::string m_page;
    std::function<void()> m_arrived;
    std::set<std::string> m_asked;
    std::deque<std::string> m_waiting;
    std::map<std::string, std::shared_ptr<WebPageLoader>> m_running;
    std::deque<std::pair<std::string, std::string>> m_ended;
    size_t m_bodyBytes = 0;
    bool m_countLogged = false;
    bool m_bytesLogged = false;
    bool m_refusalLogged = false;
};

} // namespace ui
} // namespace port
