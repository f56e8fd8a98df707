#pragma once
// The images of one web view's pages by absolute address. Each is fetched once through the
// page loader, with the shared cookies, and decoded when it arrives (PNG); `arrived` runs
// after each image that decoded. An image that fails or does not decode stays missing.
// The pictures held share kMaxPixels pixels (their RGBA takes four bytes a pixel): a
// picture that would pass that, once the pictures only earlier pages asked for are let go,
// is not decoded (its header tells its size), with one line for the page. A later page asks
// again for what failed or was refused.
// Contract: main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace port {
namespace ui {

class Image;
class WebPageLoader;
struct WebPage;

class WebImageCache {
  public:
    static constexpr int64_t kMaxPixels = int64_t{1} << 24;

    explicit WebImageCache(std::function<void()> arrived);
    ~WebImageCache();
    WebImageCache(const WebImageCache&) = delete;
    WebImageCache& operator=(const WebImageCache&) = delete;

    // From now on pictures are asked for a new page.
    void StartPage();
    // Starts the fetch unless the address was asked for before.
    void Request(const std::string& url);
    // Null while the image is fetched, and when it failed or was refused.
    std::shared_ptr<const Image> Find(const std::string& url) const;

  private:
    struct Entry {
        std::shared_ptr<WebPageLoader> loader;
        std::shared_ptr<const Image> image;
        // The page that asked for it last, and the pixels it holds.
        uint64_t page = 0;
        int64_t pixels = 0;
    };

    void OnFetched(const std::string& url, const WebPage& page);
    // Whether `pixels` more fit, letting go of pictures earlier pages asked for.
    bool MakeRoom(int64_t pixels);

    std::function<void()> m_arrived;
    std::map<std::string, Entry> m_entries;
    uint64_t m_page = 0;
    int64_t m_held = 0;
    bool m_refusalLogged = false;
};

} // namespace ui
} // namespace port
