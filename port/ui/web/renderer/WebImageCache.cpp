/*
 * Keeps one entry per picture address and moves it from being fetched to either holding an image
 * or being empty. Request creates the entry and calls the hook, Give later fills it, and Find
 * reads it while a page is laid out or painted. StartPage raises the page number, which tells
 * MakeRoom which pictures may go when the pixel budget is short.
 */
#include "port/ui/web/renderer/WebImageCache.h"

#include "port/core/PlatformLog.h"
#include "port/graphics/PngHeader.h"
#include "port/graphics/PngReader.h"
#include "port/net/UrlText.h"
#include "port/ui/views/Image.h"

namespace port {
namespace ui {

WebImageCache::WebImageCache(std::function<void(const std::string& url)> wanted) : m_wanted(std::move(wanted)) {}

WebImageCache::~WebImageCache() = default;

void WebImageCache::StartPage()
{
    ++m_page;
    m_refusalLogged = false;
    // Only empty entries go, so they can be asked for again. An entry still being fetched stays:
    // Give would turn its bytes away without it, and a new Request would fetch the address twice.
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (!entry->second.fetching && !entry->second.image)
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
        // Marks the picture as this page's, which keeps MakeRoom from dropping it.
        found->second.page = m_page;
        return;
    }
    Entry& entry = m_entries[url];
    entry.page = m_page;
    // Set before the hook runs, so that bytes given from inside the hook are accepted.
    entry.fetching = true;
    if (m_wanted)
        m_wanted(url);
}

std::shared_ptr<const Image> WebImageCache::Find(const std::string& url) const
{
    auto found = m_entries.find(url);
    return found != m_entries.end() ? found->second.image : nullptr;
}

bool WebImageCache::MakeRoom(int64_t pixels)
{
    if (pixels > kMaxPixels)
        return false;
    // Pictures go in address order, and only until the new one fits. A 4096 by 4096 picture is
    // exactly kMaxPixels, so it fits only once nothing else is held.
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

bool WebImageCache::Give(const std::string& url, const std::string& bytes)
{
    auto found = m_entries.find(url);
    if (found == m_entries.end() || !found->second.fetching)
        return false;
    Entry& entry = found->second;
    entry.fetching = false;
    int width = 0;
    int height = 0;
    // The size is read from the header first, so a picture over the budget costs no decoding
    // memory. Empty bytes from a failed fetch are expected to end here, with the entry left empty
    // until the next page.
    if (!PngHeader::ReadSize(bytes.data(), bytes.size(), &width, &height))
        return false;
    const int64_t pixels = int64_t{width} * height;
    if (!MakeRoom(pixels)) {
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            const std::string line = "WebImageCache : [" + UrlText::WithoutQuery(url) +
                                     "] the page's pictures pass their budget of " + std::to_string(kMaxPixels) +
                                     " pixels; pictures past it are not decoded";
            PlatformLog::Write(line.c_str());
        }
        return false;
    }
    DecodedImage decoded;
    if (!PngReader::Decode(bytes.data(), bytes.size(), &decoded))
        return false;
    entry.pixels = int64_t{decoded.width} * decoded.height;
    m_held += entry.pixels;
    entry.image = Image::FromPixels(decoded.width, decoded.height, std::move(decoded.rgba));
    return true;
}

} // namespace ui
} // namespace port
