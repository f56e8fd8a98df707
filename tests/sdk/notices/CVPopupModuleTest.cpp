/*
 * Runs the notice board, the event popups and the preload from their parameters to what they show
 * or store, against a fake publisher. Most work ends in a later turn of the run loop, so tests
 * open something and wait for a code, a request, a file or a debug line before checking; some
 * failures are found inside the call itself. To the handler, a shown board gives 3 and a failed
 * one 5, shown popups give 2 and failed ones 4. The configuration and the security answer are kept
 * between calls, so tests that change them midway depend on the order of their steps.
 */
#include "app/VantrelViewController.h"
#include "game/social/bridges/VtCorvaPop.h"
#include "port/core/Paths.h"
#include "port/net/CookieStore.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVModalView.h"
#include "sdk/notices/CVModalViewDelegate.h"
#include "sdk/notices/CVPopup.h"
#include "sdk/notices/CVPopupView.h"
#include "sdk/notices/CVPopupViewDelegate.h"
#include "tests/sdk/notices/PopupBridgeListener.h"
#include "tests/sdk/notices/PopupModuleTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/publisher/FakePopupService.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using noticetest::PopupModuleTest;
using testsupport::FakePopupEvent;
using testsupport::FakePopupService;
using testsupport::FakePublisher;

// A parent that records the codes the module's views send it.
class RecordingParent : public port::ui::ViewController, public CVModalViewDelegate, public CVPopupViewDelegate {
  public:
    // The class takes on both delegate types so that one parent can serve boards and popups. Codes
    // are kept in the order they arrive.
    void callbackCorvaPop(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Records what reaches the notice bridge.
class CVPopupModule : public PopupModuleTest {
  protected:
    // Uses the form with a handler, whose codes the tests read through Codes(). The board need not
    // be up when this returns, so callers wait with AwaitCodes first.
    void OpenBoard(const Json::Value& parameters)
    {
        ::CVPopup::createModalViewWithConfig_parameters_popupHandler(std::string(kConfiguration), parameters,
                                                                     Handler());
    }
    void OpenPopups(const Json::Value& parameters)
    {
        ::CVPopup::createPopupViewWithConfig_parameters_popupHandler(std::string(kConfiguration), parameters,
                                                                     Handler());
    }

    // Makes one entry of the event list. Only events at the location asked for are used, and a
    // lower priority number comes first. In the preload tests type "0" marks a page that is stored
    // on the device and "1" one that is not.
    static FakePopupEvent Event(int seq, int location, int priority, const std::string& page,
                                const std::string& type = "1")
    {
        FakePopupEvent event;
        event.seq = seq;
        event.webViewLoc = location;
        event.priority = priority;
        event.fileUrl = FakePublisher::PageUrl(page);
        event.webViewTypeCd = type;
        return event;
    }

    // Counts the key requests that come with an account report; 0 is how the tests tell that no
    // report was made.
    size_t KeyRequests() const { return m_publisher.AccountReports().KeyRequestHosts().size(); }
    // compare() gives 0 on a match, so each request whose path starts with the prefix adds 1. A
    // path shorter than the prefix does not match.
    size_t RequestsTo(const std::string& pathPrefix) const
    {
        size_t count = 0;
        for (const testsupport::FakeRequestRecord& record : m_publisher.Requests())
            count += record.path.compare(0, pathPrefix.size(), pathPrefix) == 0;
        return count;
    }
    std::vector<std::string> Platforms() const
    {
        std::vector<std::string> platforms;
        // Keeps the order of the requests, so a test can compare the whole sequence of names.
        for (const testsupport::FakeEventListRequest& request : m_publisher.Popups().EventListRequests())
            platforms.push_back(request.values.at("platform"));
        return platforms;
    }
    // Overlays stay in the root until they are removed, so a test that opens several in a row
    // calls this between them.
    void RemoveOverlays()
    {
        for (const auto& board : Boards())
            board->RemoveFromSuperview();
        for (const auto& popups : PopupViews())
            popups->RemoveFromSuperview();
    }
};

// ---- The notice board ----

TEST_F(CVPopupModule, BoardWithoutLocTypeShowsAtOnceAfterTheAccountReport)
{
    // Parameters takes the channel and then, if wanted, the location. With no location the board
    // asks for no notice count, which the empty request list below shows.
    OpenBoard(Parameters(0));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{3}, Codes());
    ASSERT_EQ(1u, Boards().size());
    EXPECT_TRUE(m_publisher.Popups().NoticeCountRequests().empty());
    // The own-accounts channel reports the user key as the account number.
    EXPECT_EQ(1u, KeyRequests());
    // On this channel the user key goes in "c" and "d" stays empty. On the Kakao channel it is the
    // other way round.
    EXPECT_EQ(kUserKey, ReportValue("c"));
    EXPECT_EQ("", ReportValue("d"));
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CVPopupModule, BoardAtLocationOneFollowsTheNoticeCount)
{
    struct Case {
        int totalCount;
        int rtnCode;
        int code;
        bool shown;
        const char* debug;
    };
    // With no notices there is no board, and the code is 1, the same as for a closed one. With
    // three notices an rtnCode of 0 or -1 opens the board, while 2 gives code 5 and a debug line
    // that carries the number.
    const Case cases[] = {
        {0, 0, 1, false, nullptr},
        {3, -1, 3, true, nullptr},
        {3, 0, 3, true, nullptr},
        {3, 2, 5, false, "[Popup] getNoticeUrl network error : rtnCode(2)"},
    };
    for (const Case& c : cases) {
        // Clears what the last case left, so that AwaitCodes waits for a new code and the count of
        // boards starts from none.
        m_codes.clear();
        RemoveOverlays();
        m_publisher.Popups().SetNoticeCount(c.totalCount, c.rtnCode);
        OpenBoard(Parameters(0, 1));
        ASSERT_TRUE(AwaitCodes()) << c.totalCount << "/" << c.rtnCode;
        EXPECT_EQ(std::vector<int>{c.code}, Codes()) << c.totalCount << "/" << c.rtnCode;
        EXPECT_EQ(c.shown ? 1u : 0u, Boards().size()) << c.totalCount << "/" << c.rtnCode;
        if (c.debug) {
            EXPECT_EQ(1u, CountDebug(c.debug));
        }
    }
    // Four cases make four requests: the count is asked for again at each opening and is not kept
    // from the last one.
    EXPECT_EQ(std::vector<std::string>(4, kGameCode), m_publisher.Popups().NoticeCountRequests());
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CVPopupModule, BoardNoticeCountFailuresGiveFive)
{
    struct Case {
        const char* what;
        std::string body;
        testsupport::FakeReplyOptions options;
        const char* debug;
    };
    testsupport::FakeReplyOptions dropped;
    // The connection breaks after two bytes, so the body never arrives whole.
    dropped.resetAfterBytes = 2;
    // Both bodies carry a count of 3 and an rtnCode of 0, which would open the board if they could
    // be read. In the second, \xc3 begins a two-byte UTF-8 character and \x28 cannot continue it,
    // so the text as a whole is refused.
    const Case cases[] = {
        {"dropped", "{\"totalCount\":3,\"rtnCode\":0}", dropped, "[Popup] getNoticeUrl network error"},
        {"not UTF-8",
         "{\"totalCount\":3,\"rtnCode\":0,\"x\":\"\xc3\x28\"}",
         {},
         "[Popup] getNoticeUrl network error : response is nil"},
    };
    // The path must be the one the module asks for, with the game code between the prefix and the
    // suffix, for the queued reply to be used.
    const std::string path =
        std::string(FakePopupService::kNoticeCountPrefix) + kGameCode + FakePopupService::kNoticeCountSuffix;
    for (const Case& c : cases) {
        m_codes.clear();
        m_publisher.QueueReply("POST", path, c.body, c.options);
        OpenBoard(Parameters(0, 1));
        ASSERT_TRUE(AwaitCodes()) << c.what;
        EXPECT_EQ(std::vector<int>{5}, Codes()) << c.what;
        EXPECT_EQ(1u, CountDebug(c.debug)) << c.what;
    }
    EXPECT_TRUE(Boards().empty());
}

TEST_F(CVPopupModule, BoardWithoutRemoteConfigurationShowsOnlyAtLocationTwo)
{
    FailRemoteConfiguration();
    OpenBoard(Parameters(0, 2));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{3}, Codes());
    const auto boards = Boards();
    ASSERT_EQ(1u, boards.size());
    // The board's address does not contain the publisher's host, so it was not taken from the
    // publisher's configuration.
    EXPECT_EQ(std::string::npos, boards[0]->fullURL().find(FakePublisher::kHost)) << boards[0]->fullURL();
    // At location 2 a missing configuration is an accepted case and leaves no failure line.
    EXPECT_EQ(0u, CountDebug("Get CommonCs is Fail"));
}

TEST_F(CVPopupModule, BoardWithoutRemoteConfigurationFailsElsewhere)
{
    FailRemoteConfiguration();
    // Location 0 has no address to fall back on, unlike location 2, so the same failed
    // configuration ends in code 5.
    OpenBoard(Parameters(0, 0));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{5}, Codes());
    EXPECT_TRUE(Boards().empty());
    EXPECT_EQ(1u, CountDebug("Get CommonCs is Fail"));
}

TEST_F(CVPopupModule, BoardWithoutAnAddressOfItsOwnFails)
{
    // The configuration itself still arrives and lacks just this one key, so the opening fails at
    // the check of the address and not at the fetch.
    RemoveCommonCsKey("game_info_url");
    OpenBoard(Parameters(0));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{5}, Codes());
    EXPECT_TRUE(Boards().empty());
    EXPECT_EQ(1u, CountDebug("DIV2 Security fail : elements is nil"));
    // The board's line ends without a full stop, while the popups write the same words with one.
    // Zero here shows that the line came from the board's own check.
    EXPECT_EQ(0u, CountDebug("DIV2 Security fail : elements is nil."));
}

TEST_F(CVPopupModule, BoardSecurityFailuresGiveFive)
{
    struct Case {
        bool serviceFails;
        std::optional<std::string> key;
        std::optional<std::string> iv;
        const char* debug;
    };
    // An answer with a key is kept for the run, so the case without an iv comes last.
    const Case cases[] = {
        {true, std::nullopt, std::nullopt, "DIV2 Security fail."},
        {false, std::nullopt, std::string("00"), "DIV2 Security fail. Elements is nil."},
        {false, std::string("00"), std::nullopt, "DIV2 Security fail. Elements is nil."},
    };
    for (const Case& c : cases) {
        m_codes.clear();
        // SetSecurity only changes what a normal answer holds. For the service to fail, a 503
        // reply has to be queued as well.
        if (c.serviceFails) {
            testsupport::FakeReplyOptions unavailable;
            unavailable.status = 503;
            m_publisher.QueueConfigurationReply("security", "<html>unavailable</html>", unavailable);
        }
        m_publisher.SetSecurity(c.key, c.iv);
        // Two of the cases write the same line, so each is checked as one more than before: the
        // last case takes the count from 1 to 2.
        const size_t before = CountDebug(c.debug);
        OpenBoard(Parameters(0));
        ASSERT_TRUE(AwaitCodes()) << c.debug;
        EXPECT_EQ(std::vector<int>{5}, Codes()) << c.debug;
        EXPECT_EQ(before + 1, CountDebug(c.debug));
    }
    EXPECT_TRUE(Boards().empty());
}

TEST_F(CVPopupModule, BoardOnTheKakaoChannelChecksTheExtraDataBeforeAnyRequest)
{
    // An "appId" that is present but empty stops the opening before anything is sent, which is why
    // the request list must be empty. One that is absent does not stop it.
    Json::Value emptyAppId = ExtraData();
    emptyAppId["appId"] = "";
    OpenBoard(KakaoParameters(emptyAppId));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{5}, Codes());
    EXPECT_EQ(1u, CountDebug("appId or sdkVersion or accessToken is nil."));
    EXPECT_TRUE(m_publisher.Requests().empty());

    // Without "appId" at all the board opens; the user key is reported as the Kakao id.
    m_codes.clear();
    Json::Value noAppId = ExtraData();
    noAppId.removeMember("appId");
    OpenBoard(KakaoParameters(noAppId));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{3}, Codes());
    EXPECT_EQ(1u, Boards().size());
    EXPECT_EQ("", ReportValue("c"));
    EXPECT_EQ(kUserKey, ReportValue("d"));
}

TEST_F(CVPopupModule, BoardWithoutAConfigurationNameOrWithABrokenListFailsAndKeepsTheList)
{
    ::CVPopup::createModalViewWithConfig_parameters_popupHandler(std::string(""), Parameters(0), Handler());
    // An empty name is refused inside the call, so the code can be read without waiting.
    EXPECT_EQ(std::vector<int>{5}, Codes());
    EXPECT_EQ(1u, CountDebug("configuration fileName is nil."));

    m_codes.clear();
    const std::string list = port::Paths::Bundle() + "/broken_configuration.plist";
    // The text breaks off inside the dict, so it cannot be parsed as a property list.
    const std::string broken = "<?xml version=\"1.0\"?><plist><dict><key>gamecode</key>";
    testsupport::TestRoots::WriteFile(list, broken);
    ::CVPopup::createModalViewWithConfig_parameters_popupHandler(std::string("broken_configuration"), Parameters(0),
                                                                 Handler());
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{5}, Codes());
    // A list that cannot be read ends with the same debug line and code as a failed remote
    // configuration.
    EXPECT_EQ(1u, CountDebug("Get CommonCs is Fail"));
    // Reads the file back character by character, white space included, so that any rewriting of
    // the list after the failed load would show.
    std::ifstream in(list);
    EXPECT_EQ(broken, std::string(std::istreambuf_iterator<char>(in), {}));
}

// ---- The event popups ----

TEST_F(CVPopupModule, PopupsWithNothingLeftForTheLocationGiveFour)
{
    m_publisher.Popups().SetPage("a.html", "<p>a</p>");
    // The events are for locations 2 and 3 while the popups are opened at 1, so the choice by
    // location leaves none.
    m_publisher.Popups().SetEvents({Event(1, 2, 0, "a.html"), Event(2, 3, 0, "a.html")});
    OpenPopups(Parameters(0, 1));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{4}, Codes());
    EXPECT_EQ(1u, CountDebug("To show Webview is nil"));

    // Hidden for today counts as nothing left too.
    m_codes.clear();
    // An entry pairs a day with a page address. The event set next is for the right location, so
    // only this entry keeps it from showing.
    WriteHiddenList({{kToday, FakePublisher::PageUrl("a.html")}});
    m_publisher.Popups().SetEvents({Event(1, 1, 0, "a.html")});
    OpenPopups(Parameters(0, 1));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{4}, Codes());
    // Debug lines add up over the test: one from the first half and one from this opening.
    EXPECT_EQ(2u, CountDebug("To show Webview is nil"));
    EXPECT_TRUE(PopupViews().empty());
}

TEST_F(CVPopupModule, PopupsShowByPriorityWithEqualOnesInReverseReplyOrder)
{
    for (const char* page : {"a.html", "b.html", "c.html", "d.html"})
        m_publisher.Popups().SetPage(page, "<p>event</p>");
    // Priority 1 goes before 2, and within one priority the later event goes first. That gives
    // event 4 (d) and 2 (b), then 3 (c) and 1 (a).
    m_publisher.Popups().SetEvents(
        {Event(1, 1, 2, "a.html"), Event(2, 1, 1, "b.html"), Event(3, 1, 2, "c.html"), Event(4, 1, 1, "d.html")});
    OpenPopups(Parameters(0, 1));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{2}, Codes());
    const auto popups = PopupViews();
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ(m_root->RootView()->Frame().width, popups[0]->Frame().width);
    EXPECT_EQ(m_root->RootView()->Frame().height, popups[0]->Frame().height);
    std::vector<std::string> order;
    // An entry without a web view is written as "(none)", so it shows up as a difference in the
    // list and no null pointer is followed.
    for (const auto& webView : popups[0]->webViews_())
        order.push_back(webView ? webView->RequestUrl() : "(none)");
    EXPECT_EQ((std::vector<std::string>{FakePublisher::PageUrl("d.html"), FakePublisher::PageUrl("b.html"),
                                        FakePublisher::PageUrl("c.html"), FakePublisher::PageUrl("a.html")}),
              order);
}

TEST_F(CVPopupModule, PopupsOnChannelTwoMakeNoReportAndAskAsLine)
{
    m_publisher.Popups().SetPage("a.html", "<p>a</p>");
    m_publisher.Popups().SetEvents({Event(1, 1, 0, "a.html")});
    OpenPopups(Parameters(2, 1));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{2}, Codes());
    // Channel 2 goes straight to the event list without an account report, and the popups still
    // open.
    EXPECT_EQ(0u, KeyRequests());
    EXPECT_EQ(std::vector<std::string>{"line"}, Platforms());

    // The platform name of each channel.
    const std::pair<int, const char*> channels[] = {{0, "corvanes"}, {1, "kakao"}, {3, "wechat"}, {7, "corvanes"}};
    std::vector<std::string> expected = {"line"};
    for (const auto& channel : channels) {
        RemoveOverlays();
        // Channel 1 is opened with the Kakao extra data, because that is checked before any
        // request and a failed check would leave no platform to read.
        OpenPopups(channel.first == 1 ? KakaoParameters(ExtraData(), 1) : Parameters(channel.first, 1));
        expected.push_back(channel.second);
        // Waits for the request and not for a code, since codes from the earlier channels are
        // still in the list and would end the wait too soon.
        ASSERT_TRUE(Pump([&] { return Platforms().size() == expected.size(); }));
    }
    EXPECT_EQ(expected, Platforms());
}

TEST_F(CVPopupModule, PopupsFailureCodesGoToTheHandlerOrTheParentOrNowhere)
{
    // One failure serves all the forms of the call below; they differ only in where the code goes.
    FailRemoteConfiguration();
    auto parent = std::make_shared<RecordingParent>();
    // isCompletion without a handler: dropped.
    ::CVPopup::createPopupViewWithConfig_parameters_parent_isCompletion_popupHandler(
        std::string(kConfiguration), Parameters(0, 1), parent, true, nullptr);
    ::CVPopup::createPopupViewWithConfig_parameters_parent_isCompletion_popupHandler(std::nullopt, Parameters(0, 1),
                                                                                     parent, true, nullptr);
    // Only the call with a name gets as far as the configuration. The one without a name stops
    // earlier, with its own line.
    ASSERT_TRUE(Pump([this] { return CountDebug("Get CommonCs is Fail") == 1; }));
    // Extra turns let a late code arrive before its absence is checked.
    Turns(5);
    EXPECT_TRUE(parent->codes.empty());
    EXPECT_EQ(1u, CountDebug("configuration fileName is nil."));

    // The parent form: 4 through a bare view.
    ::CVPopup::createPopupViewWithConfig_parameters_parent(std::nullopt, Parameters(0, 1), parent);
    // The code reaches the parent before the call returns, so there is no wait.
    EXPECT_EQ(std::vector<int>{4}, parent->codes);
    Json::Value emptyToken = ExtraData();
    // An empty "accessToken" is refused in the same way as an empty "appId", and also inside the
    // call.
    emptyToken["accessToken"] = "";
    ::CVPopup::createPopupViewWithConfig_parameters_parent(std::string(kConfiguration), KakaoParameters(emptyToken, 1),
                                                           parent);
    EXPECT_EQ((std::vector<int>{4, 4}), parent->codes);
    EXPECT_TRUE(PopupViews().empty());
}

TEST_F(CVPopupModule, PopupsWithoutAnAddressOrKeyGiveFour)
{
    // The popups read their address from this key, where the board reads "game_info_url".
    RemoveCommonCsKey("corvapop_url");
    OpenPopups(Parameters(0, 1));
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(1u, CountDebug("DIV2 Security fail : elements is nil."));

    // Puts the full configuration back on the publisher. The copy held by DIV2Controller has to be
    // emptied as well, or the next opening would go on with the one that lacks the address.
    m_publisher.SetCommonCs(testsupport::SdkFixtures::kChannel, FakePublisher::NoticeCommonCs());
    ::DIV2Controller::commonCS() = Json::Value(Json::objectValue);
    // An answer with an iv but no key fails the opening after the address has been found.
    m_publisher.SetSecurity(std::nullopt, std::string("00"));
    OpenPopups(Parameters(0, 1));
    // The codes were not cleared, so this waits for two in all, one from each opening.
    ASSERT_TRUE(AwaitCodes(2));
    EXPECT_EQ((std::vector<int>{4, 4}), Codes());
    EXPECT_EQ(1u, CountDebug("DIV2 Security fail. elements is nil."));
    // Both failures come before the event list would be asked for.
    EXPECT_TRUE(m_publisher.Popups().EventListRequests().empty());
}

// ---- The preload ----

TEST_F(CVPopupModule, PreloadCachesUncachedWebPagesWithTheirImagesThenKeepsOnlyTheirNames)
{
    m_publisher.Popups().SetImage("one.png", PngBytes());
    m_publisher.Popups().SetImage("two.png", PngBytes());
    m_publisher.Popups().SetPage("p1.html", FakePopupService::PageDocument({FakePublisher::ImageUrl("one.png")}));
    m_publisher.Popups().SetPage("p3.html", FakePopupService::PageDocument({FakePublisher::ImageUrl("two.png")}));
    ::CVCPDataManager::createDB();
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("p2.html", "<p>cached</p>", "");
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("other.html", "<p>other place</p>", "");
    // Of the pages at location 1 with type "0", p2 is already stored, so only p1 and p3 have to be
    // fetched. web.html is left out for its type and other.html for its location, and the row that
    // other.html had at the start must be gone at the end.
    m_publisher.Popups().SetEvents({Event(1, 1, 1, "p1.html", "0"), Event(2, 1, 2, "p2.html", "0"),
                                    Event(3, 1, 3, "p3.html", "0"), Event(4, 1, 0, "web.html", "1"),
                                    Event(5, 2, 0, "other.html", "0")});
    auto parent = std::make_shared<RecordingParent>();
    ::CVPopup::preLoadData_parameters_parent(std::string(kConfiguration), Parameters(0, 1), parent);

    // Images and page rows are written at separate moments, so both are waited for. p3 has the
    // last place in the priority order, so its row comes after that of p1.
    ASSERT_TRUE(WaitForFiles({ImagePath("one.png"), ImagePath("two.png")}));
    ASSERT_TRUE(Pump([] { return ::CVCPDataManager::getFileData("p3.html").has_value(); }));
    // Sorted because the order of the rows in the table is not part of what is tested.
    std::vector<std::string> rows = RowNames();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ((std::vector<std::string>{"p1.html", "p2.html", "p3.html"}), rows);
    // The text put in before the preload is still there, so the stored page was not replaced.
    EXPECT_EQ("<p>cached</p>", ::CVCPDataManager::getFileData("p2.html").value_or(""));
    const std::string p1 = ::CVCPDataManager::getFileData("p1.html").value_or("");
    // The stored page has to name the image's place on the device, so that it can be shown from
    // the saved file.
    EXPECT_NE(std::string::npos, p1.find(::CVCPDataManager::localImageAddress("one.png"))) << p1;
    // The uncached pages only, in priority order; no report and no code.
    std::vector<std::string> pages;
    for (const testsupport::FakePageRequest& request : m_publisher.Popups().PageRequests())
        pages.push_back(request.path);
    EXPECT_EQ((std::vector<std::string>{std::string(FakePopupService::kPagePath) + "p1.html",
                                        std::string(FakePopupService::kPagePath) + "p3.html"}),
              pages);
    EXPECT_EQ(0u, KeyRequests());
    EXPECT_TRUE(parent->codes.empty());
}

TEST_F(CVPopupModule, PreloadListsAnImageNamedTwiceTwice)
{
    m_publisher.Popups().SetImage("x.png", PngBytes());
    const std::string image = FakePublisher::ImageUrl("x.png");
    // Both tags name the same file. The name is stored twice and the image is requested twice,
    // though only one file results.
    m_publisher.Popups().SetPage("p1.html", FakePopupService::PageDocument({image, image}));
    m_publisher.Popups().SetEvents({Event(1, 1, 0, "p1.html", "0")});
    ::CVPopup::preLoadData_parameters_parent(std::string(kConfiguration), Parameters(0, 1), nullptr);

    ASSERT_TRUE(WaitForFiles({ImagePath("x.png")}));
    ASSERT_TRUE(Pump([] { return ::CVCPDataManager::getImageData("p1.html").has_value(); }));
    EXPECT_EQ((std::vector<std::string>{"x.png", "x.png"}), ::CVCPDataManager::getImageData("p1.html").value());
    // The file is there after the first request, so the second one needs a wait of its own.
    ASSERT_TRUE(Pump([this] { return RequestsTo(FakePopupService::kImagePath) == 2; }));
}

TEST_F(CVPopupModule, PreloadFailuresSendNoCode)
{
    // The same parent is given to each call, so one check further down covers the three failures
    // together.
    auto parent = std::make_shared<RecordingParent>();
    ::CVPopup::preLoadData_parameters_parent(std::string(""), Parameters(0, 1), parent);
    EXPECT_EQ(1u, CountDebug("configuration fileName is nil."));

    FailRemoteConfiguration();
    ::CVPopup::preLoadData_parameters_parent(std::string(kConfiguration), Parameters(0, 1), parent);
    ASSERT_TRUE(Pump([this] { return CountDebug("Get CommonCs is Fail") == 1; }));

    // Goes one step further than the failure before: there is a configuration, but without the
    // address that the preload needs.
    RemoveCommonCsKey("corvapop_url");
    ::CVPopup::preLoadData_parameters_parent(std::string(kConfiguration), Parameters(0, 1), parent);
    // The preload has a line of its own, "DIV2 Popup fail", where the popups write "DIV2 Security
    // fail" for the same missing key.
    ASSERT_TRUE(Pump([this] { return CountDebug("DIV2 Popup fail : elements is nil.") == 1; }));
    Turns(5);
    EXPECT_TRUE(parent->codes.empty());
    EXPECT_EQ(0u, KeyRequests());

    // Nothing left to preload is the one case that reaches the parent.
    m_publisher.SetCommonCs(testsupport::SdkFixtures::kChannel, FakePublisher::NoticeCommonCs());
    ::DIV2Controller::commonCS() = Json::Value(Json::objectValue);
    // The only event is for location 2 and the preload is for 1, so the choice leaves nothing, as
    // it does for the popups.
    m_publisher.Popups().SetEvents({Event(1, 2, 0, "p1.html", "0")});
    ::CVPopup::preLoadData_parameters_parent(std::string(kConfiguration), Parameters(0, 1), parent);
    ASSERT_TRUE(Pump([&] { return !parent->codes.empty(); }));
    EXPECT_EQ(std::vector<int>{4}, parent->codes);
}

// ---- Cookies ----

TEST_F(CVPopupModule, CookiesOnePerEntryOnTheWebDomain)
{
    ::CVPopup::setCustomCookie(Json::Value(Json::objectValue));
    // An object with no entries stores no cookie.
    EXPECT_TRUE(port::CookieStore::All().empty());

    Json::Value cookies(Json::objectValue);
    cookies["lang"] = "ko";
    cookies["accessToken"] = "plain";
    ::CVPopup::setCustomCookie(cookies);
    // Each value is stored as it was given, under its own name.
    EXPECT_EQ((std::map<std::string, std::string>{{"accessToken", "plain"}, {"lang", "ko"}}), StoredCookies());

    // Setting the same names again replaces the old value, so there are still two cookies and not
    // three.
    cookies["lang"] = "en";
    ::CVPopup::setCustomCookie(cookies);
    EXPECT_EQ((std::map<std::string, std::string>{{"accessToken", "plain"}, {"lang", "en"}}), StoredCookies());
}

// ---- The engine's notice bridge ----

TEST_F(CVPopupModule, BridgeHearsShownThenClosedFromTheGamesRootController)
{
    // The game's own controller is the parent here, in place of a recording one, so the codes
    // travel on to the bridge as they do in the game.
    auto game = std::make_shared<VantrelViewController>(VtRect::Make(0, 0, 480, 320));
    m_root = game;
    // m_root and the window's root are changed together, so both refer to the same controller.
    port::ui::Window::SetRootViewController(m_root);
    // Made before the popup is opened, as it could not hear an event sent earlier.
    PopupBridgeListener bridge;
    m_publisher.Popups().SetPage("a.html", "<html><body><p>event</p></body></html>");
    m_publisher.Popups().SetEvents({Event(1, 1, 0, "a.html")});
    Json::Value parameters = Parameters(0, 1);
    parameters["isPopup"] = 1;

    ::CVPopup::createPopupViewWithConfig_parameters_parent(std::string(kConfiguration), parameters, game);
    // This form of the call has no handler, so the test waits for the view and not for a code.
    ASSERT_TRUE(Pump([this] { return PopupViews().size() == 1; }));
    const std::shared_ptr<::CVPopupView> view = PopupViews()[0];
    ASSERT_TRUE(PumpUntilLoaded(*view->webViews_()[0]));
    // The bridge hears 3 for a shown popup, where the handler in the tests above got 2.
    EXPECT_EQ(std::vector<int>{3}, bridge.events);
    ASSERT_TRUE(Press(*view->btnClose_()));
    // Closing adds 1 after the 3 and takes the view out of the root.
    EXPECT_EQ((std::vector<int>{3, 1}), bridge.events);
    EXPECT_TRUE(PopupViews().empty());
}

} // namespace
