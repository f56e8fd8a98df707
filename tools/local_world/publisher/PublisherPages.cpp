/*
 * Fills a PopupService with the event and notice pages and draws their banners as PNG images. The
 * table kWords drives it: Fill draws the banners first, then walks the languages and stores each
 * one's event and notice pages. A page and its image meet only through a name, so both sides build
 * that name with the same helper or constant. English content is stored twice, once under no
 * language and once under its own code.
 */
#include "tools/local_world/publisher/PublisherPages.h"

#include "port/graphics/PngWriter.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tests/support/sprites/LabelFont.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tools/local_world/publisher/PageLanguage.h"
#include "tools/local_world/publisher/PopupService.h"

#include <vector>

namespace localworld {
namespace {

// The white border on each side in pixels, which leaves 304 x 64 of colour in a 320 x 80 banner.
constexpr int kFrame = 8;
constexpr uint8_t kCaptionInk = 32;
constexpr const char* kFirstImage = "event_1.png";
constexpr const char* kSecondImage = "event_2.png";
constexpr const char* kNoticeImage = "notice_1.png";
constexpr const char* kArticleImage = "notice_2.png";
// Starts with its own slash because it is joined straight to the game code, both when the page is
// stored and in NoticeUrl.
constexpr const char* kListPage = "/list";
// The notice board's article; the list links to it.
constexpr const char* kArticle = "1";

// A banner linking on; `words` are what the banner says, for a reader that does not see it.
std::string LinkedImage(const std::string& imageUrl, int height, const std::string& linkUrl,
                        const std::string& words = std::string())
{
    // The arguments enter the markup as they are, so they must hold no double quotes or angle
    // brackets. Width and height should match the picture Banner draws, or the client scales it.
    return "<a href=\"" + linkUrl + "\"><img src=\"" + imageUrl + "\" alt=\"" + words + "\" width=\"" +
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
std::string EventPage(const std::string& heading, const std::string& linkText, const std::string& imageUrl,
                      const std::string& linkUrl)
{
    // The height given is 32 + 80 + 32 = 144, which is what Banner produces when both caption and
    // link are set. The alt text joins the same two strings that are drawn into the image.
    return PublisherPages::Document(
        heading, LinkedImage(imageUrl, PublisherPages::kEventBannerHeight, linkUrl, heading + " - " + linkText));
}

// The words of the event and notice pages in one language.
struct PageWords {
    const char* language;
    const char* firstHeading;
    const char* secondHeading;
    const char* firstLink;
    const char* secondLink;
    const char* noticesTitle;
    const char* noticeTitle;
    const char* allNotices;
};

// Fill and Texts both walk these rows. The headings and links of the event pages are also drawn
// into images, so LabelFont must be able to draw them: one failure makes Fill return false.
const PageWords kWords[] = {
    {"en", "World event", "Event details", PublisherPages::kFirstLink, PublisherPages::kSecondLink, "Notices",
     "Local world notice", "All notices"},
    {"fr", "Événement du monde", "Plus de détails", "Page suivante", "Première page", "Annonces",
     "Annonce du monde local", "Toutes les annonces"},
    {"de", "Weltereignis", "Mehr Details", "Nächste Seite", "Erste Seite", "Mitteilungen",
     "Mitteilung der lokalen Welt", "Alle Mitteilungen"},
    {"it", "Evento del mondo", "Più dettagli", "Pagina successiva", "Prima pagina", "Avvisi", "Avviso del mondo locale",
     "Tutti gli avvisi"},
};

// A file of the event pages in the language: English's by its own name, another's with the language
// added ("event_1_fr.png"), so the client's page cache keeps each language apart.
std::string InLanguage(const std::string& name, const std::string& language)
{
    if (language == PageLanguage::kEnglish)
        return name;
    // With "fr", "event_1.html" splits at its last dot into "event_1" and ".html" and becomes
    // "event_1_fr.html". The name must have a dot, since without one the last substr would throw.
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_" + language + name.substr(dot);
}

// Each page's banner image, the event pages' in each language with their heading; false when one cannot be made.
bool AddBanners(PopupService& service)
{
    for (const PageWords& words : kWords) {
        // Caption and link come from the same row that AddEventPages uses, so the image and its
        // page's alt text agree in each language.
        const struct {
            const char* name;
            PublisherPages::Colour colour;
            const char* caption;
            const char* link;
        } banners[] = {{kFirstImage, PublisherPages::kFirstBanner, words.firstHeading, words.firstLink},
                       {kSecondImage, PublisherPages::kSecondBanner, words.secondHeading, words.secondLink}};
        for (const auto& banner : banners) {
            const std::string png = PublisherPages::Banner(banner.colour, banner.caption, banner.link);
            // Stops at the first failure; images set before it stay in the service.
            if (png.empty())
                return false;
            service.SetImage(InLanguage(banner.name, words.language), png);
        }
    }
    for (const auto& banner : {std::make_pair(kNoticeImage, PublisherPages::kNoticeBanner),
                               std::make_pair(kArticleImage, PublisherPages::kArticleBanner)}) {
        // Notice pages show their heading and link as text, so their banners carry no words and
        // one 320 x 80 image serves all languages.
        const std::string png = PublisherPages::Banner(banner.second, "", "");
        if (png.empty())
            return false;
        service.SetImage(banner.first, png);
    }
    return true;
}

// The two event pages in the language, linking to each other, and the lobby's event showing the first.
void AddEventPages(PopupService& service, const std::string& serviceRoot, const PageWords& words)
{
    const std::string pages = serviceRoot + PopupService::kPagePath;
    const std::string images = serviceRoot + PopupService::kImagePath;
    const std::string first = InLanguage(PublisherPages::kFirstPage, words.language);
    const std::string second = InLanguage(PublisherPages::kSecondPage, words.language);
    // Each page links to the other by its name in the same language, so a reader who starts in
    // French stays in French.
    service.SetPage(first, EventPage(words.firstHeading, words.firstLink,
                                     images + InLanguage(kFirstImage, words.language), pages + second));
    service.SetPage(second, EventPage(words.secondHeading, words.secondLink,
                                      images + InLanguage(kSecondImage, words.language), pages + first));
    PopupEvent event;
    event.webViewLoc = PublisherPages::kLobbyLocation;
    event.priority = 1;
    event.fileUrl = pages + first;
    event.webViewTypeCd = "0";
    event.seq = 1;
    // The constant is wrapped in a string so that the text is compared; two plain char pointers
    // would compare addresses. English is stored here without a language as well as under its own
    // code below.
    if (words.language == std::string(PageLanguage::kEnglish))
        service.SetEvents({event});
    service.SetEventsIn(words.language, {event});
}

// The notice board's list and its article in the language.
void AddNoticePages(PopupService& service, const std::string& serviceRoot, const PageWords& words)
{
    const std::string images = serviceRoot + PopupService::kImagePath;
    const std::string notices = serviceRoot + PopupService::kNoticePath;
    const std::string gameCode = testsupport::SdkConfigurationList::kGameCode;
    // The article's path is the game code, a slash and "1". The list links to it under kNoticePath
    // and it is stored under the same string, so the two must change together.
    const std::string article = gameCode + "/" + kArticle;
    const std::string list =
        NoticePage(words.noticesTitle, images + kNoticeImage, notices + article, words.noticeTitle);
    const std::string articlePage =
        NoticePage(words.noticeTitle, images + kArticleImage, PublisherPages::NoticeUrl(serviceRoot), words.allNotices);
    // As with the events, English fills the addresses that have no language too.
    if (words.language == std::string(PageLanguage::kEnglish)) {
        service.SetNoticePage(gameCode + kListPage, list);
        service.SetNoticePage(article, articlePage);
    }
    service.SetNoticePageIn(words.language, gameCode + kListPage, list);
    service.SetNoticePageIn(words.language, article, articlePage);
}

} // namespace

// Banners come first because they are the only step that can fail, so a false return leaves no
// page or event pointing at a missing image. `serviceRoot` ends without a slash, as paths are
// appended directly.
bool PublisherPages::Fill(PopupService& service, const std::string& serviceRoot)
{
    if (!AddBanners(service))
        return false;
    for (const PageWords& words : kWords) {
        AddEventPages(service, serviceRoot, words);
        AddNoticePages(service, serviceRoot, words);
    }
    service.SetNoticeCount(1, 0);
    return true;
}

std::vector<std::string> PublisherPages::Texts(const std::string& language)
{
    // A language without a row gives an empty list rather than falling back to English.
    for (const PageWords& words : kWords) {
        if (language == words.language)
            return {words.firstHeading, words.secondHeading, words.firstLink, words.secondLink,
                    words.noticesTitle, words.noticeTitle,   words.allNotices};
    }
    return {};
}

// Title and body are inserted unescaped, so `body` may carry markup and must close its own tags.
// The zero margin lets a banner start at the edge of the page.
std::string PublisherPages::Document(const std::string& title, const std::string& body)
{
    return "<html>\n<head><title>" + title +
           "</title></head>\n<body style=\"margin:0;background:#ffffff;color:#202020\">\n" + body +
           "</body>\n</html>\n";
}

std::string PublisherPages::NoticeUrl(const std::string& serviceRoot)
{
    // Must name the page AddNoticePages stores as the game code plus kListPage, because the
    // article links back here.
    return serviceRoot + PopupService::kNoticePath + testsupport::SdkConfigurationList::kGameCode + kListPage;
}

std::string PublisherPages::Banner(const Colour& colour, const std::string& caption, const std::string& link)
{
    // A strip takes room only when it has words: with both the picture is 144 high, with neither
    // 80.
    const int top = caption.empty() ? 0 : kCaptionHeight;
    const int bottom = link.empty() ? 0 : kCaptionHeight;
    testsupport::SpriteSheet picture;
    picture.width = kBannerWidth;
    picture.height = top + kBannerHeight + bottom;
    // Four bytes a pixel, all 255, make the picture opaque white. The frame and strips are simply
    // what the colour loop leaves alone, and alpha is never written again.
    picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 255);
    // With a caption, top is 32 and the coloured rows run from 40 to 103; without one they run
    // from 8 to 71. Columns run from 8 to 311 in both cases.
    for (int y = top + kFrame; y < top + kBannerHeight - kFrame; ++y) {
        for (int x = kFrame; x < kBannerWidth - kFrame; ++x) {
            // Rows follow each other without padding, so pixel (8, 8) starts at byte (8 * 320 + 8)
            // * 4 = 10272. The widening to size_t comes before the multiplication.
            uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * kBannerWidth + static_cast<size_t>(x)) * 4];
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
    const auto write = [&picture](const std::string& words, int y) {
        // Empty words count as success and draw nothing, so only a failed Draw makes the banner
        // fail.
        return words.empty() || testsupport::LabelFont::Draw(picture, {0, y, kBannerWidth, kCaptionHeight}, words,
                                                             kCaptionInk, kCaptionInk, kCaptionInk);
    };
    // The link's strip begins right under the coloured part, at row 112 when there is a caption.
    if (!write(caption, 0) || !write(link, top + kBannerHeight))
        return std::string();
    std::vector<uint8_t> png;
    if (!port::PngWriter::Encode(picture.width, picture.height, 4, picture.rgba, &png))
        return std::string();
    // Built from a range, so zero bytes inside the PNG are kept and do not end the string.
    return std::string(png.begin(), png.end());
}

} // namespace localworld
