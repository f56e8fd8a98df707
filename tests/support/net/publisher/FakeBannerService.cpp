/*
 * Serves a banner list and banner images from what the test stored, and logs the requests for
 * both. Take accepts GET only, hands the list path to TakeList and looks up other names under the
 * image path. A Taken carries the reply body and a refusal text, which is empty on success. One
 * mutex covers contents and logs; Take holds it while TakeList runs, so TakeList must not lock.
 */
#include "tests/support/net/publisher/FakeBannerService.h"

#include "tests/support/net/XmlReply.h"
#include "tests/support/net/publisher/RequestText.h"

namespace testsupport {
namespace {

bool HasQueryPair(const std::string& query, const std::string& pair)
{
    // The added ampersands make only whole pairs match: "osType=ios" is not found in
    // "osType=ios2&market=ios".
    return ("&" + query + "&").find("&" + pair + "&") != std::string::npos;
}

} // namespace

void FakeBannerService::SetBanners(std::vector<FakeBanner> banners)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_banners = std::move(banners);
}

void FakeBannerService::SetImage(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_images[name] = bytes;
}

std::string FakeBannerService::ListDocument(const std::vector<FakeBanner>& banners)
{
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>";
    for (const FakeBanner& banner : banners) {
        document += "<banner>";
        // Only the text is escaped; element names go out as given, so they must be valid XML
        // names.
        for (const auto& element : banner)
            document += "<" + element.first + ">" + XmlReply::Escape(element.second) + "</" + element.first + ">";
        document += "</banner>";
    }
    return document + "</list>";
}

std::optional<FakeBannerService::Taken> FakeBannerService::Take(const FakeRequestRecord& record)
{
    if (record.method != "GET")
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (record.path == kListPath)
        return TakeList(record);
    if (!RequestText::StartsWith(record.path, kImagePath))
        return std::nullopt;
    const std::string name = record.path.substr(std::string(kImagePath).size());
    // Logged before the lookup, so names without an image are listed as well.
    m_imageRequests.push_back(name);
    auto found = m_images.find(name);
    if (found == m_images.end())
        return std::nullopt;
    return Taken{found->second, ""};
}

FakeBannerService::Taken FakeBannerService::TakeList(const FakeRequestRecord& record)
{
    // Logged before the checks, so refused list requests appear in ListQueries too.
    m_listQueries.push_back(record.query);
    if (!HasQueryPair(record.query, "osType=ios") || !HasQueryPair(record.query, "market=ios"))
        return Taken{"", "banner list without osType=ios and market=ios"};
    // The whole header value is compared, so a longer list of accepted types is refused.
    if (record.Header("Accept") != "application/xml")
        return Taken{"", "banner list without Accept: application/xml"};
    return Taken{ListDocument(m_banners), ""};
}

std::vector<std::string> FakeBannerService::ListQueries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listQueries;
}

std::vector<std::string> FakeBannerService::ImageRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_imageRequests;
}

} // namespace testsupport
