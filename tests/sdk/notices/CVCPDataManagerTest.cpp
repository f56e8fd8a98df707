/*
 * Tests the event-list request from the query it sends to the events it keeps and the cache it
 * leaves behind. A test usually fills the cache, sets the events or queues a raw reply, then calls
 * Request, which waits for the completion. After that it reads webViews_ for the events to show
 * and RowNames or CachesTree for the cached pages that survived. The two results follow different
 * rules: an event can be dropped from the display while its page stays cached.
 */
#include "sdk/notices/CVCPDataManager.h"

#include "port/core/Settings.h"
#include "tests/sdk/notices/PopupDataTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/ReplyPump.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using noticetest::PopupDataTest;
using testsupport::FakePopupEvent;
using testsupport::FakePublisher;

// The location Request asks for by default. Events with another webViewLoc are not shown.
constexpr uint32_t kLocation = 1;

// Builds an event whose fields follow from its number, so a test can tell which one it got back:
// number 6 has priority 0 and a link ending in 6.
FakePopupEvent Event(int seq, int location, const std::string& type, const std::string& page)
{
    FakePopupEvent event;
    event.seq = seq;
    event.webViewLoc = location;
    event.priority = seq % 3;
    event.webViewTypeCd = type;
    event.fileUrl = FakePublisher::PageUrl(page);
    event.link = "http://link.test/" + std::to_string(seq);
    return event;
}

class DataManagerTest : public PopupDataTest {
  protected:
    // Runs one event-list request and waits for its completion.
    std::shared_ptr<::CVCPDataManager> Request(const std::optional<std::string>& url,
                                               const std::string& clientId = "U100", uint32_t location = kLocation)
    {
        std::shared_ptr<::CVCPDataManager> manager = ::CVCPDataManager::init();
        // Reset first, because a count left by an earlier request in the same test would end the
        // wait below at once.
        m_completions = 0;
        // The callback holds the manager as well, so it outlives the request even if nothing else
        // refers to it. The completion must hand back the very same object.
        manager->responseEventData_gameCode_clientId_platform_location_completion(
            url, "GFK01", clientId, "ios", location, [this, manager](const std::shared_ptr<::CVCPDataManager>& given) {
                EXPECT_EQ(manager, given);
                ++m_completions;
            });
        EXPECT_TRUE(testsupport::ReplyPump::Until([this] { return m_completions > 0; }, nullptr));
        return manager;
    }

    // Keeps the order of webViews_, so comparisons also check the sorting.
    static std::vector<int> Seqs(const ::CVCPDataManager& manager)
    {
        std::vector<int> seqs;
        for (const CVCorvaPopData& event : manager.webViews_())
            seqs.push_back(event.seq);
        return seqs;
    }

    // Three cached pages with an image each.
    static void FillCache()
    {
        ::CVCPDataManager::createDB();
        for (const char* name : {"a.html", "b.html", "c.html"}) {
            // Takes the first letter of the page name: "a.html" gets the image a.png and the list
            // "a.png/".
            const std::string image = std::string(name, 1) + ".png";
            ::CVCPDataManager::insertHtmlToDB_fileData_imageName(name, "<p>cached</p>", image + "/");
            PlantImage(image);
        }
    }

    // Counts completions instead of just noting one, so a test can also tell that a request did
    // not complete twice.
    int m_completions = 0;
};
using CVCPDataManagerTest = DataManagerTest;

TEST_F(CVCPDataManagerTest, TheRequestCarriesTheEventListQueryAndTheVersionHeader)
{
    // This setting supplies the query's version value. The version header checked below is a
    // different, fixed one.
    port::Settings::Set("app_short_version", "2.4.1");
    struct Case {
        std::string clientId;
        std::string sentAs;
    };
    // The client id has to stay one value. Its "&" and "#" are escaped, so "u&platform=evil#x"
    // cannot add a second platform or cut the query short, while "=" may stay as it is. A plus
    // becomes %2B because a bare one may be read as a space.
    for (const Case& c : {Case{"U100", "clientId=U100"}, Case{"a.b_c-d~e", "clientId=a.b_c-d~e"},
                          Case{"u&platform=evil#x", "clientId=u%26platform=evil%23x"},
                          Case{"50% off+more", "clientId=50%25%20off%2Bmore"}}) {
        // The fake publisher keeps the requests of earlier rounds, so each round checks that
        // exactly one was added.
        const size_t before = m_publisher.Popups().EventListRequests().size();
        Request(FakePublisher::EventListUrl(), c.clientId);
        const std::vector<testsupport::FakeEventListRequest> requests = m_publisher.Popups().EventListRequests();
        ASSERT_EQ(before + 1, requests.size()) << c.clientId;
        const testsupport::FakeEventListRequest& sent = requests.back();
        EXPECT_EQ("osType=ios&market=ios&gameCode=GFK01&version=2.4.1&" + c.sentAs + "&platform=ios", sent.query);
        // The names as parsed by the receiver prove that no client id added or removed a
        // parameter.
        EXPECT_EQ((std::vector<std::string>{"osType", "market", "gameCode", "version", "clientId", "platform"}),
                  sent.names);
        // Decoding has to give back the id as the caller passed it.
        EXPECT_EQ(c.clientId, sent.values.at("clientId"));
        EXPECT_EQ("1.6.3_r2", sent.version);
    }
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CVCPDataManagerTest, KeepsTheLocationsEventsLastFirstAndTheCacheOfEveryWebPageOfTheReply)
{
    FillCache();
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("d.html", "<p>other place</p>", "d.png/");
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("h.html", "<p>hidden</p>", "h.png/");
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("w.html", "<p>web view</p>", "w.png/");
    for (const char* image : {"d.png", "h.png", "w.png"})
        PlantImage(image);
    WriteHiddenList({{kToday, FakePublisher::PageUrl("h.html")}});
    m_publisher.Popups().SetEvents({
        Event(1, 1, "0", "a.html"),
        Event(2, 1, "0", "b.html"),
        Event(3, 2, "0", "d.html"), // another location: dropped, page kept
        Event(4, 1, "0", "h.html"), // hidden today: dropped, page kept
        Event(5, 1, "1", "w.html"), // shown, but its page is not the cache's
        Event(6, 1, "0", "c.html"),
    });

    std::shared_ptr<::CVCPDataManager> manager = Request(FakePublisher::EventListUrl());
    // Last in the reply comes first. Number 3 belongs to another location and number 4 is hidden
    // today, so 6, 5, 2 and 1 remain.
    EXPECT_EQ((std::vector<int>{6, 5, 2, 1}), Seqs(*manager));
    const CVCorvaPopData& last = manager->webViews_().front();
    EXPECT_EQ(1, last.webViewLoc);
    // 6 modulo 3, as Event computes it.
    EXPECT_EQ(0, last.priority);
    EXPECT_EQ("Y", last.todayFlag);
    EXPECT_EQ(FakePublisher::PageUrl("c.html"), last.fileUrl);
    EXPECT_EQ("http://link.test/6", last.link);
    EXPECT_EQ("0", last.webViewTypeCd);

    // Pages in use are those of type "0" in the whole reply, counted before the location and
    // hidden filters. Taken from the shown events instead, d.html and h.html would be lost here
    // and have to be fetched again.
    EXPECT_EQ((std::vector<std::string>{"a.html", "b.html", "c.html", "d.html", "h.html"}), RowNames());
    for (const char* image : {"a.png", "b.png", "c.png", "d.png", "h.png"})
        EXPECT_TRUE(Exists(ImagePath(image))) << image;
    // w.html is shown, but its type is "1", so its cached row counts as stale and takes its image
    // along.
    EXPECT_FALSE(Exists(ImagePath("w.png")));
}

TEST_F(CVCPDataManagerTest, OnlyAMarkOfTheDevicesTodayHidesAnEvent)
{
    // The clock reads the 14th in UTC, the 15th on the device.
    WriteHiddenList({{kYesterday, FakePublisher::PageUrl("a.html")},
                     {"", FakePublisher::PageUrl("c.html")},
                     {kToday, FakePublisher::PageUrl("b.html") + "?other"},
                     {kToday, FakePublisher::PageUrl("d.html")}});
    m_publisher.Popups().SetEvents({Event(1, 1, "1", "a.html"), Event(2, 1, "1", "b.html"), Event(3, 1, "1", "c.html"),
                                    Event(4, 1, "1", "d.html")});
    std::shared_ptr<::CVCPDataManager> manager = Request(FakePublisher::EventListUrl());
    // The date follows the device's time zone. Taken in UTC, yesterday's mark would count as
    // today's and hide a.html.
    EXPECT_EQ(kToday, manager->getTodayDate());
    EXPECT_EQ((std::vector<int>{3, 2, 1}), Seqs(*manager));
}

TEST_F(CVCPDataManagerTest, AnUnreadableHiddenListHidesNothingAndStaysAsItWas)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The third list contains the event's exact address, but as a bare string. An entry counts
    // just when it is a dictionary, so the event is still shown.
    for (const Case& c :
         {Case{"not a property list", "<plist><array><dict>"},
          Case{"a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>url</key>"
                               "<string>x</string></dict></plist>"},
          Case{"entries that are not dictionaries", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>" +
                                                        FakePublisher::PageUrl("a.html") +
                                                        "</string><integer>3</integer></array></plist>"}}) {
        const std::string path = CachesFolder() + "/corvapopinfo.plist";
        testsupport::TestRoots::WriteFile(path, c.bytes);
        m_publisher.Popups().SetEvents({Event(1, 1, "1", "a.html")});
        std::shared_ptr<::CVCPDataManager> manager = Request(FakePublisher::EventListUrl());
        EXPECT_EQ(std::vector<int>{1}, Seqs(*manager)) << c.what;
        // True means the page may be shown, so an unreadable list has to lead to true.
        EXPECT_TRUE(manager->checkTodayShow(FakePublisher::PageUrl("a.html"))) << c.what;
        std::string after;
        ASSERT_TRUE(testsupport::TestRoots::ReadFile(path, &after));
        // Reading must not rewrite or remove a file it could not understand.
        EXPECT_EQ(c.bytes, after) << c.what;
    }
}

TEST_F(CVCPDataManagerTest, AFailedOrUnreadableReplyKeepsNothingAndEmptiesTheCacheAndItsImages)
{
    // A valid reply with one cached page. The cases that cut it or wrap it in a list would keep an
    // event if their damage went unnoticed.
    const std::string events = "{\"webView\":{\"webViews\":[{\"webViewLoc\":1,\"webViewTypeCd\":\"0\",\"fileUrl\":"
                               "\"http://x/a.html\"}]}}";
    struct Case {
        const char* what;
        std::string body;
        testsupport::FakeReplyOptions options;
    };
    testsupport::FakeReplyOptions cut;
    // Ends the transfer after 10 bytes, in the middle of the JSON.
    cut.resetAfterBytes = 10;
    const Case cases[] = {
        {"a transfer cut short", events, cut},
        {"not JSON", "<html>busy</html>", {}},
        {"a JSON list", "[" + events + "]", {}},
        {"no webViews", "{\"webView\":{}}", {}},
        {"webViews not a list", "{\"webView\":{\"webViews\":{\"0\":{}}}}", {}},
        {"an empty list", "{\"webView\":{\"webViews\":[]}}", {}},
        {"not UTF-8", "{\"webView\":{\"webViews\":[{\"link\":\"\xff\xfe\"}]}}", {}},
    };
    // Two files that share the caches folder but do not belong to the popup cache, so emptying it
    // must leave them alone.
    testsupport::TestRoots::WriteFile(CachesFolder() + "/GFK01.save", "kept");
    PlantSaveFile("7_rx_data.sav");
    for (const Case& c : cases) {
        // The previous round emptied the cache, so it has to be filled again for this round to
        // prove anything.
        FillCache();
        m_publisher.QueueReply("GET", testsupport::FakePopupService::kEventListPath, c.body, c.options);
        std::shared_ptr<::CVCPDataManager> manager = Request(FakePublisher::EventListUrl());
        // The completion runs on failure too, and just once; otherwise the caller would wait
        // forever or act twice.
        EXPECT_EQ(1, m_completions) << c.what;
        EXPECT_TRUE(manager->webViews_().empty()) << c.what;
        EXPECT_TRUE(RowNames().empty()) << c.what;
        // The three images are gone, while the database file and the empty images folder remain.
        EXPECT_EQ((std::vector<std::string>{"GFK01.save", "corvapop.db", "corvapop_images/", "glimmerfolk/",
                                            "glimmerfolk/7_rx_data.sav"}),
                  CachesTree())
            << c.what;
    }

    FillCache();
    // Without an address the completion still runs, and the cache is emptied as after a failed
    // reply.
    std::shared_ptr<::CVCPDataManager> manager = Request(std::nullopt);
    EXPECT_TRUE(manager->webViews_().empty());
    EXPECT_TRUE(RowNames().empty());
}

TEST_F(CVCPDataManagerTest, OddEntriesAreSkippedOrReadAsThePlatformReadsThem)
{
    // The number, the text and the null are skipped. In the first object the strings "1" and "4"
    // read as numbers and 2.9 is cut to 2, but a number where text is expected reads as empty. Its
    // type is therefore not "0", so it keeps no page in the cache; the nameless page is kept by
    // the second object.
    m_publisher.QueueReply("GET", testsupport::FakePopupService::kEventListPath,
                           "{\"webView\":{\"webViews\":[7,\"text\",null,"
                           "{\"webViewLoc\":\"1\",\"priority\":\"4\",\"seq\":2.9,\"fileUrl\":5,\"webViewTypeCd\":0},"
                           "{\"webViewLoc\":1,\"seq\":1,\"todayEnableFlag\":\"N\",\"webViewTypeCd\":\"0\","
                           "\"fileUrl\":\"http://x/p/\"}]}}");
    ::CVCPDataManager::createDB();
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("", "<p>nameless</p>", "");
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("q.html", "<p>stale</p>", "");
    std::shared_ptr<::CVCPDataManager> manager = Request(FakePublisher::EventListUrl());
    ASSERT_EQ(2u, manager->webViews_().size());
    // The events are in reverse order, so the first object of the reply stands at index 1.
    const CVCorvaPopData& numeric = manager->webViews_()[1];
    EXPECT_EQ(1, numeric.webViewLoc);
    EXPECT_EQ(4, numeric.priority);
    EXPECT_EQ(2, numeric.seq);
    EXPECT_EQ("", numeric.fileUrl);
    EXPECT_EQ("", numeric.webViewTypeCd);
    EXPECT_EQ("N", manager->webViews_()[0].todayFlag);
    // The page of an address ending in "/" is the empty name, and it stays in use.
    EXPECT_EQ(std::vector<std::string>{""}, RowNames());
}

} // namespace
