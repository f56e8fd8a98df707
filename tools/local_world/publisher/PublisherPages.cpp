#include "tools/local_world/publisher/PublisherPages.h"

#include "port/graphics/PngWriter.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tests/support/sprites/LabelFont.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tools/local_world/publisher/PopupService.h"

#include <vector>

namespace localworld {
namespace {

constexpr int kFrame = 8;
constexpr uint8_t kCaptionInk = 32;
constexpr const char* kFirstImage = "event_1.png";
constexpr const char* kSecondImage = "event_2.png";
constexpr const char* kNoticeImage = "notice_1.png";
constexpr const char* kArticleImage = "notice_2.png";
constexpr const char* kFirstHeading = "World event";
constexpr const char* kSecondHeading = "Event details";
constexpr const char* kListPage = "/list";
// The notice board's article; the list links to it.
constexpr const char* kArticle = "1";

std::string LinkedImage(const std::string& imageUrl, int height, const std::string& linkUrl)
{
    return "<a href=\"" + linkUrl + "\"><img src=\"" + imageUrl + "\" width=\"" +
           std::to_string(PublisherPages::kBannerWidth) + "\" height=\"" + std::to_string(height) + "\"></a>\n";
}

std::string TextLink(const std::string& linkUrl, const std::string& linkText)
{
    return "<p style=\"margin:8px 0\"><a href=\"" + linkUrl + "\">" + linkText + "</a></p>\n";
}

// A notice board page: its heading, its banner linking on, and the same link as text.
std::string NoticePage(const std::string& heading, const std::string& imageUrl, const std::string& linkUrl,
                       const std::string& linkText)
{
    return PublisherPages::Document(heading, "<h1 style=\"margin:8px 0\">" + heading + "</h1>\n" +
                                                 LinkedImage(imageUrl, PublisherPages::kBannerHeight, linkUrl) +
                                                 TextLink(linkUrl, linkText));
}

// An event page, which the client caches and later shows as its images alone: its banner, which
// links on, carries the page's heading and the link's words, so the page reads the same either way.
std::string EventPage(const std::string& heading, const std::string& imageUrl, const std::string& linkUrl)
{
    return PublisherPages::Document(heading, LinkedImage(imageUrl, PublisherPages::kEventBannerHeight, linkUrl));
}

// Each page's banner image, the event pages' with their heading; false when one cannot be made.
bool AddBanners(PopupService& service)
{
    const struct {
        const char* name;
        PublisherPages::Colour colour;
        const char* caption;
        const char* link;
    } banners[] = {{kFirstImage, PublisherPages::kFirstBanner, kFirstHeading, PublisherPages::kFirstLink},
                   {kSecondImage, PublisherPages::kSecondBanner, kSecondHeading, PublisherPages::kSecondLink},
                   {kNoticeImage, PublisherPages::kNoticeBanner, "", ""},
                   {kArticleImage, PublisherPages::kArticleBanner, "", ""}};
    for (const auto& banner : banners) {
        const std::string png = PublisherPages::Banner(banner.colour, banner.caption, banner.link);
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
    service.SetPage(kFirstPage, EventPage(kFirstHeading, images + kFirstImage, pages + kSecondPage));
    service.SetPage(kSecondPage, EventPage(kSecondHeading, images + kSecondImage, pages + kFirstPage));
    PopupEvent event;
    event.webViewLoc = kLobbyLocation;
    event.priority = 1;
    event.fileUrl = pages + kFirstPage;
    event.webViewTypeCd = "0";
    event.seq = 1;
    service.SetEvents({event});

    const std::string article = gameCode + "/" + kArticle;
    service.SetNoticePage(gameCode + kListPage,
                          NoticePage("Notices", images + kNoticeImage, notices + article, "Local world notice"));
    service.SetNoticePage(
        article, NoticePage("Local world notice", images + kArticleImage, NoticeUrl(serviceRoot), "All notices"));
    service.SetNoticeCount(1, 0);
    return true;
}

std::string PublisherPages::Document(const std::string& title, const std::string& body)
{
    return "<html>\n<head><title>" + title +
           "</title></head>\n<body style=\"margin:0;background:#ffffff;color:#202020\">\n" + body +
           "</body>\n</html>\n";
}

std::string PublisherPages::NoticeUrl(const std::string& serviceRoot)
{
    return serviceRoot + PopupService::kNoticePath + testsupport::SdkConfigurationList::kGameCode + kListPage;
}

std::string PublisherPages::Banner(const Colour& colour, const std::string& caption, const std::string& link)
{
    const int top = caption.empty() ? 0 : kCaptionHeight;
    const int bottom = link.empty() ? 0 : kCaptionHeight;
    testsupport::SpriteSheet picture;
    picture.width = kBannerWidth;
    picture.height = top + kBannerHeight + bottom;
    picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 255);
    for (int y = top + kFrame; y < top + kBannerHeight - kFrame; ++y) {
        for (int x = kFrame; x < kBannerWidth - kFrame; ++x) {
            uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * kBannerWidth + static_cast<size_t>(x)) * 4];
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
    const auto write = [&picture](const std::string& words, int y) {
        return words.empty() || testsupport::LabelFont::Draw(picture, {0, y, kBannerWidth, kCaptionHeight}, words,
                                                             kCaptionInk, kCaptionInk, kCaptionInk);
    };
    if (!write(caption, 0) || !write(link, top + kBannerHeight))
        return std::string();
    std::vector<uint8_t> png;
    if (!port::PngWriter::Encode(picture.width, picture.height, 4, picture.rgba, &png))
        return std::string();
    return std::string(png.begin(), png.end());
}

} // namespace localworld
