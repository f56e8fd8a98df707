#include "port/ui/web/WebImageCache.h"

#include "port/graphics/PngReader.h"
#include "port/ui/views/Image.h"
#include "port/ui/web/WebPageLoader.h"

namespace port {
namespace ui {

WebImageCache::WebImageCache(std::function<void()> arrived) : m_arrived(std::move(arrived)) {}

WebImageCache::~WebImageCache() = default;

void WebImageCache::Request(const std::string& url)
{
    if (url.empty() || m_entries.count(url))
        return;
    WebPageLoader::Handlers handlers;
    handlers.finished = [this, url](const WebPage& page) { OnFetched(url, page); };
    handlers.failed = [this, url](int) { m_entries[url].loader.reset(); };
    Entry& entry = m_entries[url];
    entry.loader = WebPageLoader::Start(url, std::move(handlers));
}

std::shared_ptr<const Image> WebImageCache::Find(const std::string& url) const
{
    auto found = m_entries.find(url);
    return found != m_entries.end() ? found->second.image : nullptr;
}

void WebImageCache::OnFetched(const std::string& url, const WebPage& page)
{
    Entry& entry = m_entries[url];
    entry.loader.reset();
    DecodedImage decoded;
    if (page.status != 200 || !PngReader::Decode(page.content.data(), page.content.size(), &decoded))
        return;
    entry.image = Image::FromPixels(decoded.width, decoded.height, std::move(decoded.rgba));
    if (m_arrived)
        m_arrived();
}

} // namespace ui
} // namespace port
