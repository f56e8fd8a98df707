#pragma once
// The pages the world's event-popup and notice-board services serve: one event popup at
// the lobby's location, a web page whose banner image links to a second page, and a
// notice board whose list links to its one article, each page with its own image; the
// list is also the service notice the game server's player data names. Static HTML on a
// white page; every address is absolute (the client caches event pages with their images
// and follows their links from the cache), built from the services' root. Each banner is
// a PNG of one colour framed in white, so the pages can be told apart on screen. An event page is cached and later
// shown as its images alone, each as wide as the popup, so its banner carries its heading on a white strip above
// the colour and its link's words on one below (and says them in its alt text), and is at most half as high as wide.
// Every page is in English, French, German and Italian: the event list names the language's own event pages
// ("event_1_fr.html"; English's keep the plain names), the notice board's addresses answer in the language asked.
// Each page is short enough to show whole, its link included, in the game's web page popup of an 800 x 480 screen
// or a 1136 x 640 window, loaded live or from the cache.

#include <cstdint>
#include <string>
#include <vector>

namespace localworld {

class PopupService;

class PublisherPages {
  public:
    // The lobby asks for the event popups of this location.
    static constexpr int kLobbyLocation = 1;
    static constexpr const char* kFirstPage = "event_1.html";
    static constexpr const char* kSecondPage = "event_2.html";
    static constexpr int kBannerWidth = 320;
    static constexpr int kBannerHeight = 80;
    // The strips above and below an event banner's frame that carry the page's heading and its link's words.
    static constexpr int kCaptionHeight = 32;
    static constexpr int kEventBannerHeight = kCaptionHeight + kBannerHeight + kCaptionHeight;
    // The words of the event pages' links: the first page's to the second, the second's back.
    static constexpr const char* kFirstLink = "Next page";
    static constexpr const char* kSecondLink = "First page";

    struct Colour {
        uint8_t red, green, blue;
    };
    static constexpr Colour kFirstBanner = {232, 120, 32};
    static constexpr Colour kSecondBanner = {40, 160, 72};
    static constexpr Colour kNoticeBanner = {48, 96, 200};
    static constexpr Colour kArticleBanner = {168, 56, 184};
    // The service notice's index in the player data.
    static constexpr int kNoticeIndex = 1;

    // Gives `service` the event, the pages and the images, on `serviceRoot`
    // ("http://127.0.0.1:P/publisher"); false when an image cannot be made.
    static bool Fill(PopupService& service, const std::string& serviceRoot);
    // The words the event and notice pages show in the language ("en", "fr", "de", "it"): headings,
    // links and their banners' captions.
    static std::vector<std::string> Texts(const std::string& language);
    // The notice board's list page on `serviceRoot`.
    static std::string NoticeUrl(const std::string& serviceRoot);
    // A white page titled `title` around `body`.
    static std::string Document(const std::string& title, const std::string& body);
    // A banner of `colour` framed in white, below `caption` and above `link` when they are given, as PNG
    // bytes; empty when it cannot be made.
    static std::string Banner(const Colour& colour, const std::string& caption, const std::string& link);
};

} // namespace localworld
