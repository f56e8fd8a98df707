#pragma once
// The images of one web view's pages by absolute address. Each is fetched once through the
// page loader, with the shared cookies, and decoded when it arrives (PNG); `arrived` runs
// after each image that decoded. An image that fails or does not decode stays missing.
// Contract: main thread.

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
    explicit WebImageCache(std::function<void()> arrived);
    ~WebImageCache();
    WebImageCache(const WebImageCache&) = delete;
    WebImageCache& operator=(const WebImageCache&) = delete;

    // Starts the fetch unless the address was asked for before.
    void Request(const std::string& url);
    // Null while the image is fetched, and when it failed.
    std::shared_ptr<const Image> Find(const std::string& url) const;

  private:
    struct Entry {
        std::shared_ptr<WebPageLoader> loader;
        std::shared_ptr<const Image> image;
    };

    void OnFetched(const std::string& url, const WebPage& page);

    std::function<void()> m_arrived;
    std::map<std::string, Entry> m_entries;
};

} // namespace ui
} // namespace port
