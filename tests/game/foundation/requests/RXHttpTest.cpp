/*
 * Runs the RXHttp singleton against a local fake server. A test queues replies by script name,
 * sends requests, and pumps until the downloads have ended; the client's records are then taken in
 * order or by id. The record statuses seen here are 2 for finished, 3 for a failed reply, 4 for
 * cancelled and 5 for a late header. Failures also feed a repeat count, which CheckFailures turns
 * into a banner and, past 50, into the offline state. Game time and the popup list are shared with
 * other singletons.
 */
#include "game/foundation/requests/RXHttp.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/ui/TimeManager.h"
#include "port/core/Settings.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/SaveDataExpectation.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using testsupport::ReplyPump;

class RXHttpTest : public testing::Test {
  protected:
    static RXHttp* Client() { return RXHttp::GetInstance(); }
    std::string Url(const std::string& script) const { return server.GameBase() + script + ".php"; }
    // Gives null while the client is offline, so do not hand an unchecked result to
    // WaitUntilFinished in that state.
    VtHttpDownload* Send(int id, const std::string& script, const char* params = "?seq=1")
    {
        return Client()->Request(id, Url(script).c_str(), params);
    }
    // True once each download has ended in whatever way; success, error, cancel and time-out all
    // count. The pointers must not be null and are borrowed, as the client's record holds the
    // download.
    static bool WaitUntilFinished(const std::vector<VtHttpDownload*>& downloads)
    {
        return ReplyPump::Until(
            [&downloads] {
                for (VtHttpDownload* download : downloads)
                    if (!download->ObjectCanBedeletedByOwner())
                        return false;
                return true;
            },
            nullptr);
    }
    // Sends `count` requests of one id to a script the fake does not know (404) and waits.
    void FailTimes(int count, int id = HP_PLAYER_DATA)
    {
        std::vector<VtHttpDownload*> downloads;
        for (int i = 0; i < count; ++i)
            downloads.push_back(Send(id, "missing"));
        // A failed ASSERT here leaves just this helper, and the calling test goes on. The count
        // checks that follow in the tests catch that case.
        ASSERT_TRUE(WaitUntilFinished(downloads));
    }
    // Declared before the server, so it is destroyed after it.
    testsupport::TestRoots roots;
    testsupport::FakeServer server;
};

// The client adds the language itself. The text query already carries language=1 and must arrive
// with a single 5, while the built parameters carry none and must gain it.
TEST_F(RXHttpTest, LanguageIsTheOptionIndexAndReplacesTheSendersOwn)
{
    UserDataManager::GetInstance()->GetOptions()->languageIndex = 5;
    server.QueueReply("player_data_req", testsupport::XmlReply().Int("ret", 1));
    server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 1));
    VtHttpDownload* text = Send(HP_PLAYER_DATA, "player_data_req", "?seq=3&language=1");
    RequestParams params;
    // The separators inside the value must come back as part of one parameter, not as a second
    // parameter named b.
    params.SetInt("seq", 4).Set("note", "a&b=c");
    VtHttpDownload* built = Client()->Request(HP_EVENT_DATA, Url("event_info").c_str(), params);
    ASSERT_TRUE(WaitUntilFinished({text, built}));

    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("player_data_req", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ((std::map<std::string, std::string>{{"seq", "3"}, {"language", "5"}}), request.params);
    ASSERT_TRUE(server.WaitFor("event_info", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ((std::map<std::string, std::string>{{"seq", "4"}, {"note", "a&b=c"}, {"language", "5"}}), request.params);
}

// Age goes by sending, not by finishing. The first request is answered a second late, so the
// second one ends before it, yet the first is still handed out first.
TEST_F(RXHttpTest, FinishedRecordsComeOutOldestFirstOnce)
{
    EXPECT_EQ(nullptr, Client()->TakeResponse());
    // Long enough for the other reply to finish first on a slow (sanitizer) build, and
    // within the header time-out.
    port::Settings::Set("http_header_timeout", "5");
    testsupport::FakeReplyOptions slow;
    slow.headerDelayMs = 1000;
    server.QueueReply("gochadata", testsupport::XmlReply().Int("ret", 1), slow);
    server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 2));
    VtHttpDownload* older = Send(HP_LOTTERY_ITEMLIST, "gochadata");
    VtHttpDownload* newer = Send(HP_EVENT_DATA, "event_info");
    ASSERT_TRUE(WaitUntilFinished({newer}));
    // The older request is still waiting for its header, so asking for it by id gives nothing.
    EXPECT_EQ(nullptr, Client()->TakeResponseById(HP_LOTTERY_ITEMLIST));
    ASSERT_TRUE(WaitUntilFinished({older}));

    RXHttpRequest* first = Client()->TakeResponse();
    RXHttpRequest* second = Client()->TakeResponse();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(HP_LOTTERY_ITEMLIST, first->id);
    EXPECT_EQ(older, first->download.get());
    EXPECT_EQ(HP_EVENT_DATA, second->id);
    EXPECT_EQ(2, first->status);
    // Both records have been handed out, and a record is not given twice.
    EXPECT_EQ(nullptr, Client()->TakeResponse());
}

// A record stays in memory for a while after it is taken, so the caller can go on reading it. The
// clock steps in tenths of a second: 29 frames make 2.9 s, just under the limit.
TEST_F(RXHttpTest, TakenRecordLivesThreeGameSecondsAndWhilePaused)
{
    testsupport::FrameClock clock;
    server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 1));
    server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 1));
    ASSERT_TRUE(WaitUntilFinished({Send(HP_EVENT_DATA, "event_info"), Send(HP_EVENT_DATA, "event_info")}));
    RXHttpRequest* taken = Client()->TakeResponse();
    ASSERT_NE(nullptr, taken);

    clock.Frames(29, 0.1);
    // The second record is taken 2.9 s after the first, so their lifetimes end at different
    // moments.
    ASSERT_NE(nullptr, Client()->TakeResponseById(HP_EVENT_DATA));
    EXPECT_EQ(2u, Client()->GetRecordCount());
    EXPECT_EQ(2, taken->status);

    TimeManager::GetInstance()->Pause();
    // Ten seconds of frames pass, but game time stands still and neither record ages.
    clock.Frames(100, 0.1);
    EXPECT_EQ(nullptr, Client()->TakeResponse());
    EXPECT_EQ(2u, Client()->GetRecordCount());

    TimeManager::GetInstance()->Resume();
    // The first record is now 2.9 + 0.2 = 3.1 s old and goes, so the pointer in taken must not be
    // used from here on. The second is 0.2 s old and stays until the next 30 frames bring it to
    // 3.2 s.
    clock.Frames(2, 0.1);
    EXPECT_EQ(nullptr, Client()->TakeResponse());
    EXPECT_EQ(1u, Client()->GetRecordCount());
    clock.Frames(30, 0.1);
    EXPECT_EQ(nullptr, Client()->TakeResponse());
    EXPECT_EQ(0u, Client()->GetRecordCount());
}

// A record may be taken once its transfer has ended, whatever the outcome. Bytes that have arrived
// are not enough: the first reply stops for 400 ms after 4 bytes, and in that gap TakeResponse
// must give null.
TEST_F(RXHttpTest, OnlyTerminalStatusesMakeARecordReady)
{
    // Only here is a header late on purpose; elsewhere a busy machine may take longer.
    port::Settings::Set("http_header_timeout", "1");
    testsupport::FakeReplyOptions stalled;
    stalled.pauseAfterBytes = 4;
    stalled.bodyPauseMs = 400;
    server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 1), stalled);
    testsupport::FakeReplyOptions late;
    // 1.8 s is past the 1 s limit set above, so this transfer ends as timed out.
    late.headerDelayMs = 1800;
    server.QueueReply("gochadata", testsupport::XmlReply().Int("ret", 1), late);

    VtHttpDownload* streaming = Send(HP_EVENT_DATA, "event_info");
    ASSERT_TRUE(ReplyPump::Until([&] { return streaming->Buffer_GetReceivedBytes() > 0; }, nullptr));
    EXPECT_EQ(nullptr, Client()->TakeResponse());
    ASSERT_TRUE(WaitUntilFinished({streaming}));
    RXHttpRequest* finished = Client()->TakeResponse();
    ASSERT_NE(nullptr, finished);
    EXPECT_EQ(2, finished->status);

    struct Case {
        const char* name;
        int id;
        int expectedStatus;
    };
    VtHttpDownload* notFound = Send(HP_STAGE_RANK, "missing");
    VtHttpDownload* cancelled = Send(HP_POST_LIST, "missing");
    // Cancelled straight after sending, before the pump runs, so that the 404 cannot settle the
    // status first.
    cancelled->Download_Cancel();
    VtHttpDownload* timedOut = Send(HP_LOTTERY_ITEMLIST, "gochadata");
    ASSERT_TRUE(WaitUntilFinished({notFound, cancelled, timedOut}));
    for (const Case& c : {Case{"404", HP_STAGE_RANK, 3}, Case{"cancel", HP_POST_LIST, 4},
                          Case{"header later than 1 s", HP_LOTTERY_ITEMLIST, 5}}) {
        SCOPED_TRACE(c.name);
        // Each case has an id of its own, so the order in which the three transfers end does not
        // matter.
        RXHttpRequest* record = Client()->TakeResponseById(c.id);
        ASSERT_NE(nullptr, record);
        EXPECT_TRUE(record->done);
        EXPECT_EQ(c.expectedStatus, record->status);
    }
}

// The "server" element is read only from a transfer that finished, and only when it has one.
TEST_F(RXHttpTest, TheServerElementComesOnlyFromAFinishedReplyThatCarriesIt)
{
    // The 500 reply still has a body with a server element. It must be held back because the
    // transfer failed, not because the element is missing.
    testsupport::FakeReplyOptions failed;
    failed.status = 500;
    server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 7));
    server.QueueRawReply("gochadata", testsupport::SaveDataExpectation::ReplyWithoutServer());
    server.QueueReply("stagerank", testsupport::XmlReply().Int("ret", 7), failed);
    ASSERT_TRUE(WaitUntilFinished(
        {Send(HP_EVENT_DATA, "event_info"), Send(HP_LOTTERY_ITEMLIST, "gochadata"), Send(HP_STAGE_RANK, "stagerank")}));
    const struct {
        const char* name;
        int id;
        bool hasServer;
    } cases[] = {{"answer", HP_EVENT_DATA, true},
                 {"no server element", HP_LOTTERY_ITEMLIST, false},
                 {"failed transfer", HP_STAGE_RANK, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RXHttpRequest* record = Client()->TakeResponseById(c.id);
        ASSERT_NE(nullptr, record);
        // The document owns the parsed nodes, so it has to outlive the element pointer.
        TiXmlDocument document;
        const TiXmlElement* element = record->ServerElement(&document);
        ASSERT_EQ(c.hasServer, element != nullptr);
        if (element) {
            EXPECT_STREQ("7", element->FirstChildElement("ret")->GetText());
        }
    }
}

// Four failures give a count of 3, as the first one is not yet a repeat. CheckFailures can be
// called each frame: 30 calls at the same count leave a single banner.
TEST_F(RXHttpTest, RepeatedFailuresRaiseOneBannerPerNewCount)
{
    FailTimes(4);
    EXPECT_EQ(3, Client()->GetRepeatCount());
    PopupManager::GetInstance()->OpenPopup(1, 20, "other");
    for (int frame = 0; frame < 30; ++frame)
        Client()->CheckFailures();
    std::vector<testsupport::PopupListing> open = testsupport::PopupInspector::List();
    // The unrelated popup opened above is gone too, so the banner took its place.
    ASSERT_EQ(1u, open.size());
    EXPECT_EQ(19, open[0].type);
    EXPECT_NE(std::string::npos, open[0].text.find("serv_msg_101"));
    const int banner = open[0].handle;

    FailTimes(1);
    for (int frame = 0; frame < 30; ++frame)
        Client()->CheckFailures();
    EXPECT_EQ(4, Client()->GetRepeatCount());
    open = testsupport::PopupInspector::List();
    ASSERT_EQ(1u, open.size());
    EXPECT_EQ(19, open[0].type);
    // The count went from 3 to 4, so a new popup with a new handle has replaced the old banner.
    EXPECT_NE(banner, open[0].handle);

    server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 1));
    // One success under the same id clears the count, even though it came from a different script.
    ASSERT_TRUE(WaitUntilFinished({Send(HP_PLAYER_DATA, "event_info")}));
    EXPECT_EQ(0, Client()->GetRepeatCount());
}

// Five requests of one id are under way together. Sharing an id is not a repeat in itself;
// failures make the count grow.
TEST_F(RXHttpTest, OverlappingSuccessesNeverCount)
{
    for (int i = 0; i < 5; ++i)
        server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 1));
    std::vector<VtHttpDownload*> downloads;
    for (int i = 0; i < 5; ++i)
        downloads.push_back(Send(HP_EVENT_DATA, "event_info"));
    ASSERT_TRUE(WaitUntilFinished(downloads));
    EXPECT_EQ(0, Client()->GetRepeatCount());
}

TEST_F(RXHttpTest, HeaderTimeOutIsFifteenSecondsUnlessSet)
{
    const struct {
        const char* setting;
        int seconds;
    } cases[] = {{nullptr, 15}, {"30", 30}};
    for (const auto& c : cases) {
        // Clears the setting first, so the case without a value sees the built-in limit.
        port::Settings::Reset();
        if (c.setting)
            port::Settings::Set("http_header_timeout", c.setting);
        VtHttpDownload* download = Send(HP_EVENT_DATA, "event_info");
        ASSERT_NE(nullptr, download);
        EXPECT_EQ(c.seconds, download->TimeoutInterval_Get()) << (c.setting ? c.setting : "built in");
        // Lets the transfer end before the next case. How it ends is not checked.
        WaitUntilFinished({download});
    }
}

// The limit is exact: 51 failures make 50 repeats and the client stays online, and one more makes
// 51. CheckFailures is called before each look at the state.
TEST_F(RXHttpTest, FiftyRepeatedFailuresKeepTheClientOnlineAndTheNextTakesItOffline)
{
    FailTimes(51);
    ASSERT_EQ(50, Client()->GetRepeatCount());
    Client()->CheckFailures();
    EXPECT_FALSE(Client()->IsOffline());
    FailTimes(1);
    ASSERT_EQ(51, Client()->GetRepeatCount());
    Client()->CheckFailures();
    EXPECT_TRUE(Client()->IsOffline());
}

TEST_F(RXHttpTest, OfflineAfterFiftyRepeatsKeepsOnlyTheLastRequest)
{
    FailTimes(52);
    ASSERT_EQ(51, Client()->GetRepeatCount());
    Client()->CheckFailures();
    ASSERT_TRUE(Client()->IsOffline());
    const std::vector<testsupport::PopupListing> open = testsupport::PopupInspector::List();
    ASSERT_EQ(1u, open.size());
    const testsupport::PopupListing& message = open[0];
    EXPECT_EQ(1, message.type);
    EXPECT_EQ(24, message.param);
    EXPECT_NE(std::string::npos, message.text.find("serv_msg_101"));
    EXPECT_EQ((std::vector<int>{RXHttp::kOfflineButton}), message.ButtonIds());

    // While offline nothing is sent and the caller gets null. The second request replaces the
    // first as the one to be resent.
    EXPECT_EQ(nullptr, Send(HP_STAGE_RANK, "worldstagerank", "?seq=1"));
    EXPECT_EQ(nullptr, Send(HP_EVENT_DATA, "event_info", "?seq=2&language=9"));
    // Frames alone do not end the offline state; it takes the click on the message's button.
    for (int frame = 0; frame < 5; ++frame)
        Client()->CheckFailures();
    EXPECT_TRUE(Client()->IsOffline());

    server.QueueReply("event_info", testsupport::XmlReply().Int("ret", 1));
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(message.handle, RXHttp::kOfflineButton));
    // Read before CheckFailures acts on the click, so that the resent request is the one counted
    // on top.
    const size_t before = server.Requests().size();
    Client()->CheckFailures();
    // The second call must not send the request again.
    Client()->CheckFailures();
    EXPECT_FALSE(Client()->IsOffline());
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    ASSERT_TRUE(server.WaitForRequests(before + 1, testsupport::kWaitLimitSeconds));
    // The condition never holds, so this pumps for the full 0.2 s and gives a surplus request time
    // to show up.
    ReplyPump::Until([] { return false; }, nullptr, 0.2);
    const std::vector<testsupport::FakeRequestRecord> requests = server.Requests();
    ASSERT_EQ(before + 1, requests.size());
    EXPECT_EQ("event_info", requests.back().script);
    // The language of 9 given by the sender was replaced by the option index, which is 0 here, so
    // the resent request goes through the same step as a normal one.
    EXPECT_EQ((std::map<std::string, std::string>{{"seq", "2"}, {"language", "0"}}), requests.back().params);
}

} // namespace
