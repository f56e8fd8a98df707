#pragma once
// The images of a page renderer's pages by absolute address. Each is asked for once
// (`wanted`: the game fetches it) and decoded when its bytes are given (PNG). An image that
// fails or does not decode stays missing.
// The pictures held share kMaxPixels pixels (their RGBA takes four bytes a pixel): a
// picture that would pass that, once the pictures only earlier pages asked for are let go,
// is not decoded (its header tells its size), with one line for the page. A later page asks
// again for what failed or was refused.
// Contract: the renderer's thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace port {
namespace ui {

class Image;

class WebImageCache {
  public:
    static constexpr int64_t kMaxPixels = int64_t{1} << 24;

    explicit WebImageCache(std::function<void(const std::string& url)> wanted);
    ~WebImageCache();
    WebImageCache(const WebImageCache&) = delete;
    WebImageCache& operator=(const WebImageCache&) = delete;

    // From now on pictures are asked for a new page.
    void StartPage();
    // Asks for the image unless it was asked for before.
    void Request(const std::string& url);
    // Decodes the bytes fetched for an image asked for ("" when the fetch failed); true
    // when the image arrived.
    bool Give(const std::string& url, const std::string& bytes);
    // Null while the image is fetched, and when it failed or was refused.
    std::shared_ptr<const Image> Find(const std::string& url) const;

  private:
    struct Entry {
        bool fetching = false;
        std::shared_ptr<const Image> image;
        // The page that asked for it last, and the pixels it holds.
        uint64_t page = 0;
        int64_t pixels = 0;
    };

    // Whether `pixels` more fit, letting go of pictures earlier pages asked for.
    bool MakeRoom(int64_t pixels);

    std::function<void(const std::string& url)> m_wanted;
    std::map<std::string, Entry> m_entries;
    uint64_t m_page = 0;
    int64_t m_held = 0;
    bool m_refusalLogged = false;
};

} // namespace ui
} // namespace port
