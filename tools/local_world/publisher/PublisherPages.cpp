#include "tools/local_world/publisher/PublisherPages.h"

#include "port/graphics/PngWriter.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tools/local_world/publisher/PopupService.h"

#include <vector>

namespace localworld {
namespace {

constexpr int kFrame = 8;
constexpr const char* kFirstImage = "event_1.png";
constexpr const char* kSecondImage = "event_2.png";
constexpr const char* kNoticeImage = "notice_1.png";
constexpr const char* kArticleImage = "notice_2.png";
constexpr const char* kListPage = "/list";
// The notice board's article; the list links to it.
constexpr const char* kArticle = "1";

std::string Page(const std::string& heading, const std::string& imageUrl, const std::string& linkUrl,
                 const std::string& linkText)
{
    return "<html>\n<head><title>" + heading +
           "</title></head>\n<body style=\"margin:0;background:#ffffff;color:#202020\">\n<h1 style=\"margin:8px 0\">" +
           heading + "</h1>\n<a href=\"" + linkUrl + "\"><img src=\"" + imageUrl + "\" width=\"" +
           std::to_string(PublisherPages::kBannerWidth) + "\" height=\"" +
           std::to_string(PublisherPages::kBannerHeight) + "\"></a>\n<p style=\"margin:8px 0\"><a href=\"" + linkUrl +
           "\">" + linkText + "</a></p>\n</body>\n</html>\n";
}

// Each page's banner image; false when one cannot be made.
bool AddBanners(PopupService& service)
{
    const struct {
        const char* name;
        PublisherPages::Colour colour;
    } banners[] = {{kFirstImage, PublisherPages::kFirstBanner},
                   {kSecondImage, PublisherPages::kSecondBanner},
                   {kNoticeImage, PublisherPages::kNoticeBanner},
                   {kArticleImage, PublisherPages::kArticleBanner}};
    for (const auto& banner : banners) {
        const std::string png = PublisherPages::Banner(banner.colour);
        if (png.empty())
            return false;
        service.SetImage(banner.name, png);
    }
    return true;
}

} // namespace

bool PublisherPages::Fill(PopupService& service, const std::string& serviceRoot)
{
    const std::string pages = serviceRoot + PopupService::kPagePath;
    const std::string images = serviceRoot + PopupService::kImagePath;
    const std::string notices = serviceRoot + PopupService::kNoticePath;
    const std::string gameCode = testsupport::SdkConfigurationList::kGameCode;

    if (!AddBanners(service))
        return false;
    service.SetPage(kFirstPage, Page("Local world event", images + kFirstImage, pages + kSecondPage, "Next page"));
    service.SetPage(kSecondPage, Page("Event details", images + kSecondImage, pages + kFirstPage, "First page"));
    PopupEvent event;
    event.webViewLoc = kLobbyLocation;
    event.priority = 1;
    event.fileUrl = pages + kFirstPage;
    event.webViewTypeCd = "0";
    event.seq = 1;
    service.SetEvents({event});

    const std::string article = gameCode + "/" + kArticle;
    service.SetNoticePage(gameCode + kListPage,
                          Page("Notices", images + kNoticeImage, notices + article, "Local world notice"));
    service.SetNoticePage(article,
                          Page("Local world notice", images + kArticleImage, NoticeUrl(serviceRoot), "All notices"));
    service.SetNoticeCount(1, 0);
    return true;
}

std::string PublisherPages::NoticeUrl(const std::string& serviceRoot)
{
    return serviceRoot + PopupService::kNoticePath + testsupport::SdkConfigurationList::kGameCode + kListPage;
}

std::string PublisherPages::Banner(const Colour& colour)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(kBannerWidth) * kBannerHeight * 3, 255);
    for (int y = kFrame; y < kBannerHeight - kFrame; ++y) {
        for (int x = kFrame; x < kBannerWidth - kFrame; ++x) {
            uint8_t* pixel = &rgb[(static_cast<size_t>(y) * kBannerWidth + static_cast<size_t>(x)) * 3];
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
    std::vector<uint8_t> png;
    if (!port::PngWriter::Encode(kBannerWidth, kBannerHeight, 3, rgb, &png))
        return std::string();
    return std::string(png.begin(), png.end());
}

} // namespace localworld
