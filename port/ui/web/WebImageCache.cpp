/*
 * Keeps one entry per address through fetch, size check and decoding, and shares one pixel budget
 * among the decoded pictures. An entry with neither loader nor picture marks an address that
 * failed or was refused, which stops further requests until the next page starts. The page number
 * stored at each request decides which pictures may be dropped for new ones.
 */
#include "port/ui/web/WebImageCache.h"

#include "port/core/PlatformLog.h"
#include "port/graphics/PngHeader.h"
#include "port/graphics/PngReader.h"
#include "port/net/UrlText.h"
#include "port/ui/views/Image.h"
#include "port/ui/web/WebPageLoader.h"

namespace port {
namespace ui {

WebImageCache::WebImageCache(std::function<void()> arrived) : m_arrived(std::move(arrived)) {}

WebImageCache::~WebImageCache() = default;

void WebImageCache::StartPage()
{
    ++m_page;
    m_refusalLogged = false;
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // Forgetting failed and refused addresses lets the new page request them again; running
        // fetches and decoded pictures are kept.
        if (!entry->second.loader && !entry->second.image)
            entry = m_entries.erase(entry);
        else
            ++entry;
    }
}

void WebImageCache::Request(const std::string& url)
{
    if (url.empty())
        return;
    auto found = m_entries.find(url);
    if (found != m_entries.end()) {
        // Marks a picture from an earlier page as used by this one, so MakeRoom no longer drops
        // it.
        found->second.page = m_page;
        return;
    }
    WebPageLoader::Handlers handlers;
    handlers.finished = [this, url](const WebPage& page) { OnFetched(url, page); };
    handlers.failed = [this, url](int) { m_entries[url].loader.reset(); };
    Entry& entry = m_entries[url];
    entry.page = m_page;
    entry.loader = WebPageLoader::Start(url, std::move(handlers));
}

std::shared_ptr<const Image> WebImageCache::Find(const std::string& url) const
{
    auto found = m_entries.find(url);
    return found != m_entries.end() ? found->second.image : nullptr;
}

bool WebImageCache::MakeRoom(int64_t pixels)
{
    // A picture larger than the whole budget is refused before anything is dropped for it.
    if (pixels > kMaxPixels)
        return false;
    // Goes in address order, not by age, and stops once the picture fits. With 16,000,000 pixels
    // held and 1,000,000 wanted, the sum passes 16,777,216; dropping an old picture of 4,000,000
    // leaves 13,000,000, which fits.
    for (auto entry = m_entries.begin(); entry != m_entries.end() && m_held + pixels > kMaxPixels;) {
        if (entry->second.image && entry->second.page != m_page) {
            m_held -= entry->second.pixels;
            entry = m_entries.erase(entry);
        } else {
            ++entry;
        }
    }
    return m_held + pixels <= kMaxPixels;
}

void WebImageCache::OnFetched(const std::string& url, const WebPage& page)
{
    Entry& entry = m_entries[url];
    entry.loader.reset();
    int width = 0;
    int height = 0;
    if (page.status != 200 || !PngHeader::ReadSize(page.content.data(), page.content.size(), &width, &height))
        return;
    // Widened before multiplying, since 65536 by 65536 does not fit in an int.
    const int64_t pixels = int64_t{width} * height;
    // The reference to this entry survives the call: MakeRoom erases just entries that have a
    // picture, and this one has none yet.
    if (!MakeRoom(pixels)) {
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            const std::string line = "WebImageCache : [" + UrlText::WithoutQuery(url) +
                                     "] the page's pictures pass their budget of " + std::to_string(kMaxPixels) +
                                     " pixels; pictures past it are not decoded";
            PlatformLog::Write(line.c_str());
        }
        return;
    }
    DecodedImage decoded;
    if (!PngReader::Decode(page.content.data(), page.content.size(), &decoded))
        return;
    // MakeRoom later subtracts this same number, so it must equal what is added to the total.
    entry.pixels = int64_t{decoded.width} * decoded.height;
    m_held += entry.pixels;
    entry.image = Image::FromPixels(decoded.width, decoded.height, std::move(decoded.rgba));
    if (m_arrived)
        m_arrived();
}

} // namespace ui
} // namespace port
