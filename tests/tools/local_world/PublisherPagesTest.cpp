#include "tools/local_world/publisher/PublisherPages.h"

#include "port/graphics/PngHeader.h"
#include "port/graphics/PngReader.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/renderer/WebImageCache.h"
#include "tests/support/app/standins/WebPageRun.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/publisher/PageLanguage.h"
#include "tools/local_world/publisher/PopupService.h"
#include "tools/local_world/publisher/PublisherAddresses.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using localworld::PublisherAddresses;
using localworld::PublisherPages;
using localworldtest::LocalWorld;
using localworldtest::ParseJson;
using testsupport::SdkConfigurationList;

constexpr const char* kVersionHeader = "corvapop_version";

// Every match of the pattern's first group, in order.
std::vector<std::string> Matches(const std::string& text, const char* pattern)
{
    const std::regex expression(pattern, std::regex::icase);
    std::vector<std::string> found;
    for (std::sregex_iterator match(text.begin(), text.end(), expression), end; match != end; ++match)
        found.push_back((*match)[1]);
    return found;
}

class PublisherPagesWorld : public LocalWorld {
  protected:
    void SetUp() override
    {
        LocalWorld::SetUp();
        ASSERT_NE(nullptr, m_world) << m_error;
        m_addresses = RemoteConfiguration();
    }

    // The path of a configured address, with what follows it.
    std::string PathOf(const char* key, const std::string& rest = "") const
    {
        return m_addresses.at(key).substr(m_world->BaseUrl().size()) + rest;
    }

    httplib::Result GetWith(const std::string& path, const httplib::Headers& headers) const
    {
        httplib::Client client("127.0.0.1", m_world->Port());
        return client.Get(path.c_str(), headers);
    }

    // A page's address taken apart from the world's base; empty when it is elsewhere.
    std::string OwnPath(const std::string& address) const
    {
        const std::string base = m_world->BaseUrl();
        return address.rfind(base + "/", 0) == 0 ? address.substr(base.size()) : std::string();
    }

    // Every page reachable from the lobby's event page and the notice board's list, by address, and the
    // images they show, for a device in the language: the SDK sends its locale, the web view the language.
    void Crawl(std::map<std::string, std::string>* pages, std::set<std::string>* images,
               const std::string& language = "en") const
    {
        const std::string query = "?osType=ios&market=ios&gameCode=" + std::string(SdkConfigurationList::kGameCode) +
                                  "&version=1.0&clientId=&platform=corvanes";
        httplib::Result list =
            GetWith(PathOf("corvapop_url", query), {{kVersionHeader, "1.6.3_r2"}, {"locale", language + "_XX"}});
        ASSERT_TRUE(list);
        ASSERT_EQ(200, list->status);
        const Json::Value events = ParseJson(list->body)["webView"]["webViews"];
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(PublisherPages::kLobbyLocation, events[0]["webViewLoc"].asInt());
        EXPECT_EQ("0", events[0]["webViewTypeCd"].asString());

        std::deque<std::string> toVisit = {events[0]["fileUrl"].asString(), m_addresses.at("notice_url") + "/" +
                                                                                SdkConfigurationList::kGameCode +
                                                                                "/list"};
        while (!toVisit.empty()) {
            const std::string address = toVisit.front();
            toVisit.pop_front();
            if (pages->count(address))
                continue;
            const std::string path = OwnPath(address);
            ASSERT_FALSE(path.empty()) << address << " is not on the world";
            httplib::Result page = GetWith(path, {{"Accept-Language", language}});
            ASSERT_TRUE(page) << address;
            ASSERT_EQ(200, page->status) << address;
            EXPECT_EQ(0u, page->get_header_value("Content-Type").rfind("text/html", 0)) << address;
            (*pages)[address] = page->body;
            for (const std::string& link : Matches(page->body, "<a href=\"([^\"]*)\""))
                toVisit.push_back(link);
            for (const std::string& image : Matches(page->body, "<img src=\"([^\"]*)\""))
                images->insert(image);
        }
    }

    std::map<std::string, std::string> m_addresses;
};

// The event list names the lobby's event page, a web page the client caches; from it and
// from the notice board's list, every page, every image and every linked page is served:
// pages as HTML, images as PNG banners.
TEST_F(PublisherPagesWorld, EveryPageImageAndLinkIsServed)
{
    std::map<std::string, std::string> pages;
    std::set<std::string> images;
    ASSERT_NO_FATAL_FAILURE(Crawl(&pages, &images));
    for (const std::string& language : localworld::PageLanguage::All()) {
        std::map<std::string, std::string> translated;
        std::set<std::string> itsImages;
        ASSERT_NO_FATAL_FAILURE(Crawl(&translated, &itsImages, language));
        EXPECT_EQ(4u, translated.size()) << language;
        images.merge(itsImages);
    }
    EXPECT_EQ(4u, pages.size()) << "two event pages, the notice list and its article";
    EXPECT_EQ(2u + 2u * localworld::PageLanguage::All().size(), images.size())
        << "each page its own, each language its event banners";
    const std::string eventImages =
        m_world->BaseUrl() + PublisherAddresses::kServiceRoot + localworld::PopupService::kImagePath + "event_";
    for (const std::string& address : images) {
        httplib::Result image = Get(OwnPath(address));
        ASSERT_TRUE(image) << address;
        ASSERT_EQ(200, image->status) << address;
        port::DecodedImage decoded;
        ASSERT_TRUE(port::PngReader::Decode(image->body.data(), image->body.size(), &decoded)) << address;
        EXPECT_EQ(PublisherPages::kBannerWidth, decoded.width) << address;
        const bool event = address.rfind(eventImages, 0) == 0;
        EXPECT_EQ(event ? PublisherPages::kEventBannerHeight : PublisherPages::kBannerHeight, decoded.height)
            << address << ": an event banner carries its heading";
    }
}

// The web views' picture budget decodes all the world's pictures.
TEST_F(PublisherPagesWorld, EveryPictureIsWithinTheWebViewsBudget)
{
    std::map<std::string, std::string> pages;
    std::set<std::string> images;
    ASSERT_NO_FATAL_FAILURE(Crawl(&pages, &images));
    int64_t pixels = 0;
    for (const std::string& address : images) {
        httplib::Result image = Get(OwnPath(address));
        ASSERT_TRUE(image) << address;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(port::PngHeader::ReadSize(image->body.data(), image->body.size(), &width, &height)) << address;
        pixels += int64_t{width} * height;
    }
    EXPECT_LE(pixels, port::ui::WebImageCache::kMaxPixels) << "all the world's pictures on one page";
}

// Each page shows whole, its last link included, in the game's web page popup as a 1136 x 640 window shows it: 729 x
// 317 of the 800 x 450 screen, on 568 x 320 points.
TEST_F(PublisherPagesWorld, EveryPageFitsTheWebPagePopupsFrame)
{
    const port::ui::Size frame{std::round(729.0 * 568 / 800), std::round(317.0 * 320 / 450)};
    for (const std::string& language : localworld::PageLanguage::All()) {
        std::map<std::string, std::string> pages;
        std::set<std::string> images;
        ASSERT_NO_FATAL_FAILURE(Crawl(&pages, &images, language));
        for (const auto& [address, body] : pages) {
            testsupport::WebPageRun run(address, body);
            EXPECT_LE(run.LayOut(frame).height, frame.height) << language << " " << address;
            EXPECT_FALSE(run.Failed()) << language << " " << address;
        }
    }
}

// A device in French, German or Italian gets the event and notice pages in its language, each page's
// title in its words and no English one; any other language gets the English pages.
TEST_F(PublisherPagesWorld, EachLanguageGetsItsOwnPages)
{
    const struct {
        const char* language;
        std::set<std::string> titles;
    } cases[] = {
        {"en", {"World event", "Event details", "Notices", "Local world notice"}},
        {"fr", {"Événement du monde", "Plus de détails", "Annonces", "Annonce du monde local"}},
        {"de", {"Weltereignis", "Mehr Details", "Mitteilungen", "Mitteilung der lokalen Welt"}},
        {"it", {"Evento del mondo", "Più dettagli", "Avvisi", "Avviso del mondo locale"}},
        {"ko", {"World event", "Event details", "Notices", "Local world notice"}},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> pages;
        std::set<std::string> images;
        ASSERT_NO_FATAL_FAILURE(Crawl(&pages, &images, c.language));
        std::set<std::string> titles;
        for (const auto& page : pages)
            for (const std::string& title : Matches(page.second, "<title>([^<]*)</title>"))
                titles.insert(title);
        EXPECT_EQ(c.titles, titles) << c.language;
    }
}

// The player data names the notice board's list as the service notice, which the lobby's
// notice entry opens.
TEST_F(PublisherPagesWorld, ThePlayerDataNamesTheNoticeBoardAsTheServiceNotice)
{
    const localworldtest::ScriptReply data = PlayerData(Login("guest-0001").Int("nSeq"));
    ASSERT_EQ(1, data.Int("bySuccess")) << data.status;
    EXPECT_EQ(PublisherPages::kNoticeIndex, data.Int("nNoticeIDX"));
    EXPECT_EQ(m_addresses.at("notice_url") + "/" + SdkConfigurationList::kGameCode + "/list", data.Text("szNoticeURL"));
}

// The notice modules' other requests, and those the services refuse or do not know.
TEST_F(PublisherPagesWorld, RequestsGetTheirReplies)
{
    const std::string game = SdkConfigurationList::kGameCode;
    const std::string countPath = PathOf("webview_url", "/mobileNotice/" + game + "/getNoticeCount");
    const httplib::Headers version = {{kVersionHeader, "1.6.3_r2"}};
    struct Case {
        const char* what;
        httplib::Result result;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"the game info of an unknown game", Get(PathOf("game_info_url", "/extend?gameCode=XX1")), 200,
         R"({"games":[]})"},
        {"the notice count", Post(countPath, "marketType=AppStore"), 200, R"({"rtnCode":0,"totalCount":1})"},
        {"the notice count for another market", Post(countPath, "marketType=Google"), 400, nullptr},
        {"an event list for another system", GetWith(PathOf("corvapop_url", "?osType=aos&market=ios"), version), 400,
         nullptr},
        {"an event list without its version", Get(PathOf("corvapop_url", "?osType=ios&market=ios")), 400, nullptr},
        {"a page that does not exist", Get(OwnPath(m_addresses.at("notice_url")) + "/" + game + "/99"), 404, nullptr},
        {"an image that does not exist", Get(std::string(PublisherAddresses::kServiceRoot) + "/corvapop/images/x.png"),
         404, nullptr},
    };
    for (const Case& given : cases) {
        ASSERT_TRUE(given.result) << given.what;
        EXPECT_EQ(given.status, given.result->status) << given.what;
        if (given.body)
            EXPECT_EQ(ParseJson(given.body), ParseJson(given.result->body)) << given.what;
        else
            EXPECT_EQ(given.result->body.size() - 1, given.result->body.find('\n')) << given.what << ": one line";
    }
}

} // namespace
