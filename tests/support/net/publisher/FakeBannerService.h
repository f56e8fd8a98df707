#pragma once
// The publisher's banner service inside FakePublisher, read on the wire's own terms:
// - GET kListPath?osType=ios&market=ios&gameCode=..&version=.. with the header
//   "Accept: application/xml": answers <list><banner>..</banner></list> with the test's
//   banners (an empty list element when there are none); a request without
//   "osType=ios", "market=ios" or that header is refused;
// - GET kImagePath + name: the image bytes the test set (an unknown one answers 404).
// Scripted replies of FakePublisher take the place of these answers. Thread-safe.

#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/publisher/FakeLogService.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One banner element: its child elements in order, as texts.
using FakeBanner = std::vector<std::pair<std::string, std::string>>;

class FakeBannerService {
  public:
    using Taken = FakeLogService::Taken;

    static constexpr const char* kListPath = "/banner/list";
    static constexpr const char* kImagePath = "/banner/images/";

    void SetBanners(std::vector<FakeBanner> banners);
    void SetImage(const std::string& name, const std::string& bytes);

    // The list document for the banners.
    static std::string ListDocument(const std::vector<FakeBanner>& banners);

    std::optional<Taken> Take(const FakeRequestRecord& record);

    // The list requests' queries, as sent, oldest first.
    std::vector<std::string> ListQueries() const;
    // The image names asked for, oldest first.
    std::vector<std::string> ImageRequests() const;

  private:
    Taken TakeList(const FakeRequestRecord& record);

    mutable std::mutex m_mutex;
    std::vector<FakeBanner> m_banners;
    std::map<std::string, std::string> m_images;
    std::vector<std::string> m_listQueries;
    std::vector<std::string> m_imageRequests;
};

} // namespace testsupport
