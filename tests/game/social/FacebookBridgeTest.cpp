// The Facebook bridge over the Facebook client stand-in: the paged friend list with its
// exact queries, failures and refusals while a request runs, the feed and requests
// dialogs, the own profile, and calls before the bridge exists.

#include "engine/ios/VtFacebookIOS.h"
#include "game/social/bridges/VtFacebook.h"
#include "game/social/bridges/VtFacebookFriend.h"
#include "game/social/bridges/VtFacebookFriendManager.h"
#include "port/app/MainThreadQueue.h"
#include "tests/game/social/FacebookFriendQuery.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/net/ReplyPump.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::FacebookScript;

// Drives the Facebook bridge against a scripted client and checks which event comes out, what data
// it carries and whether the bridge is idle again. A test scripts the answers first, then makes a
// request, pumps the main queue until the recorder holds an event, and reads the recorder, the
// script's call log and the platform's current request. The bridge is a singleton that outlives
// each test, so the fixture attaches its recorder on set-up and detaches it on tear-down. Starting
// the bridge is a separate step after set-up, which lets a test look at the state before it.
struct Delivered {
    int event;
    int flag;
    void* data;
};

// Stores the bare data pointer, neither copying nor freeing what it points to, so a test may read
// it only while that object lives.
class EventRecorder : public VtFacebook::Listener {
  public:
    void OnEvent(VtFacebookEvent event, int flag, void* data) override { events.push_back({event, flag, data}); }
    std::vector<Delivered> events;
};

class FacebookBridge : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // The open session is scripted before Start() initializes the bridge, so it is already in
        // place when the bridge starts.
        script.StartOpen("fb-token");
        VtFacebook::GetInstance()->Listener_Set(&recorder);
    }
    void Start()
    {
        VtFacebook::GetInstance()->Initialize();
        Pump();
    }
    // The recorder is a member of the fixture and dies with it, while the bridge stays; a listener
    // left behind would dangle in the next test.
    void TearDown() override { VtFacebook::GetInstance()->Listener_Set(nullptr); }

    static VtFacebookIOS* Platform() { return VtFacebook::GetInstance()->Platform(); }
    void Pump()
    {
        // Ends when no main-thread work is pending. Called after an event has arrived, it gives a
        // late second event or query the chance to appear before the test counts them.
        testsupport::ReplyPump::Until([] { return !port::MainThreadQueue::HasPending(); }, nullptr);
    }
    bool WaitForEvent()
    {
        // True as soon as one event is stored. Old events must be cleared before the next request,
        // or this returns at once without waiting for the new one.
        return testsupport::ReplyPump::Until([this] { return !recorder.events.empty(); }, nullptr);
    }
    std::vector<std::string> Queries() const
    {
        std::vector<std::string> queries;
        // A search from position 0 that answers 0 is a prefix test, so dialogs and other calls in
        // the log are left out.
        for (const std::string& call : script.Calls())
            if (call.rfind("graph GET /fql", 0) == 0)
                queries.push_back(call);
        return queries;
    }

    FacebookScript script;
    EventRecorder recorder;
};

TEST_F(FacebookBridge, FriendPagesContinueAboveTheLastUidUntilAShortPage)
{
    Start();
    // Each page is asked for by the last uid of the page before: rows 1 to 1000 end at uid 101000,
    // rows 1001 to 1900 at 101900. The second page has 900 rows, fewer than the query's limit of
    // 1000, and still leads to a third, whose 899 rows end the list. A page of 900 rows therefore
    // still counts as full.
    script.FqlAnswer(FriendQuery(0), FacebookScript::FriendRows(1000, 1));
    script.FqlAnswer(FriendQuery(101000), FacebookScript::FriendRows(900, 1001));
    script.FqlAnswer(FriendQuery(101900), FacebookScript::FriendRows(899, 1901));
    VtFacebook::GetInstance()->FriendsUpdate();
    ASSERT_TRUE(WaitForEvent());
    Pump();

    const std::vector<std::string> queries = Queries();
    ASSERT_EQ(3u, queries.size());
    EXPECT_NE(std::string::npos, queries[1].find("uid2 > 101000 ORDER BY uid2 limit 1000"));
    EXPECT_NE(std::string::npos, queries[2].find("uid2 > 101900 ORDER BY uid2 limit 1000"));
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(VtFacebookEvent_Friends, recorder.events[0].event);
    EXPECT_EQ(1, recorder.events[0].flag);
    // The data arrives as a void pointer and the cast is unchecked, so the event code has to be
    // the friends event before it is read as a manager.
    const auto* friends = static_cast<const VtFacebookFriendManager*>(recorder.events[0].data);
    ASSERT_NE(nullptr, friends);
    // Every third friend plays: 933 of the 2799.
    EXPECT_EQ(933u, friends->List_Get(0)->size());
    // Friend 1 plays, 2 and 3 do not, 4 plays again and so on, so the other list begins with
    // Friend 2 and holds 2799 - 933 = 1866.
    EXPECT_EQ(1866u, friends->List_Get(1)->size());
    EXPECT_STREQ("100001", friends->List_Get(0)->front()->GetUid());
    EXPECT_STREQ("Friend 2", friends->List_Get(1)->front()->GetName());
    // List 0 holds the playing friends and list 1 the others; index 2 gives null instead of an
    // empty list.
    EXPECT_EQ(nullptr, friends->List_Get(2));
    EXPECT_EQ(VtFacebookIOS::kIdle, Platform()->CurrentRequest());
}

TEST_F(FacebookBridge, AFailedSecondPageEndsTheListWithAFailure)
{
    Start();
    // 950 rows are enough for a further page to be requested, above uid 100950, and that request
    // gets the error. The 950 friends already read are not handed over: the failure event carries
    // no data.
    script.FqlAnswer(FriendQuery(0), FacebookScript::FriendRows(950, 1));
    script.FqlQueryError(FriendQuery(100950), 190, "expired");
    VtFacebook::GetInstance()->FriendsUpdate();
    ASSERT_TRUE(WaitForEvent());
    EXPECT_EQ(VtFacebookEvent_Friends_Fail, recorder.events[0].event);
    EXPECT_EQ(nullptr, recorder.events[0].data);
    EXPECT_EQ(VtFacebookIOS::kIdle, Platform()->CurrentRequest());
}

TEST_F(FacebookBridge, ARequestWhileAnotherRunsIsRefusedWithItsLineAndEvent)
{
    Start();
    VtFacebookFriend ann;
    ann.SetUid("100001");
    // One refused request: the log line it must write, the number of its event and the call
    // itself. The four kinds of post share event 10 and the two kinds of app request share 12.
    struct Case {
        const char* line;
        int event;
        void (*request)(VtFacebookIOS*, const VtFacebookFriend&);
    };
    const Case cases[] = {
        {"cannot process getting Myuser info", 6,
         [](VtFacebookIOS* p, const VtFacebookFriend&) { p->FacebookMyInfoGet(); }},
        {"cannot process getting FriendsUpdate", 8,
         [](VtFacebookIOS* p, const VtFacebookFriend&) { p->friendsUpdate(); }},
        {"cannot process getting postToMe", 10, [](VtFacebookIOS* p, const VtFacebookFriend&) { p->postToMe(); }},
        {"cannot process getting PostToFriend", 10,
         [](VtFacebookIOS* p, const VtFacebookFriend& f) { p->postToFriend(f.GetUid()); }},
        {"cannot process getting PostToMeWithMessage", 10,
         [](VtFacebookIOS* p, const VtFacebookFriend&) { p->postToMeWithMessage("m", "", "d", "i", "l"); }},
        {"cannot process getting PostToFriendWithMessage", 10,
         [](VtFacebookIOS* p, const VtFacebookFriend& f) {
             p->postToFriendWithMessage("m", "", "d", "i", "l", f.GetUid());
         }},
        {"cannot process getting RequestToFriend", 12,
         [](VtFacebookIOS* p, const VtFacebookFriend& f) { p->requestToFriend("t", "m", f); }},
        {"cannot process getting RequestToFriends", 12,
         [](VtFacebookIOS* p, const VtFacebookFriend&) { p->requestToFriends("t", "m", VtFacebookFriendsList()); }},
    };
    // A feed dialog without an answer keeps postToMe the running request through all the cases, so
    // each of them meets a busy bridge.
    script.DialogPending("feed");
    Platform()->postToMe();
    ASSERT_EQ(VtFacebookIOS::kPostToMe, Platform()->CurrentRequest());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case, so the count of one cannot include a line logged by an
        // earlier case.
        testsupport::LogCapture log;
        recorder.events.clear();
        c.request(Platform(), ann);
        EXPECT_EQ(1u, log.Count(c.line));
        // Nothing is pumped between the request and this check: the refusal is delivered inside
        // the call.
        ASSERT_EQ(1u, recorder.events.size());
        EXPECT_EQ(c.event, recorder.events[0].event);
        // The refused request must not take the place of the running one, or the end of the dialog
        // would be credited to the wrong request.
        EXPECT_EQ(VtFacebookIOS::kPostToMe, Platform()->CurrentRequest());
    }
}

TEST_F(FacebookBridge, DialogsEndInTheirEventsAndLeaveTheBridgeIdle)
{
    Start();
    struct Case {
        const char* name;
        void (FacebookScript::*answer)(const std::string&, const std::string&);
        const char* url;
        int event;
    };
    VtFacebookFriend ann;
    ann.SetUid("100001");
    const Case cases[] = {
        {"feed posted", &FacebookScript::DialogCompleted, "fbconnect://success?post_id=1_2", VtFacebookEvent_Post},
        {"feed completed without a post", &FacebookScript::DialogCompleted, "fbconnect://success",
         VtFacebookEvent_Post_Fail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (script.*c.answer)("feed", c.url);
        // The event of the case before is still stored and would satisfy the wait below.
        recorder.events.clear();
        VtFacebook::GetInstance()->PostToMeWithMessage("Game", "", "text", "img", "link");
        ASSERT_TRUE(WaitForEvent());
        EXPECT_EQ(c.event, recorder.events[0].event);
        EXPECT_EQ(VtFacebookIOS::kIdle, Platform()->CurrentRequest());
    }

    script.DialogNotCompleted("feed");
    recorder.events.clear();
    // The null comes right after the name, so text, image and link are dropped although they are
    // given. The empty string in the cases above is a value and does not end the parameters.
    VtFacebook::GetInstance()->PostToMeWithMessage("Game", nullptr, "text", "img", "link");
    ASSERT_TRUE(WaitForEvent());
    EXPECT_EQ(VtFacebookEvent_Post_Fail, recorder.events[0].event) << "closed by the player";
    EXPECT_EQ(VtFacebookIOS::kIdle, Platform()->CurrentRequest());
    EXPECT_EQ(R"(dialog feed {"parameters":{"name":"Game"}})", script.Calls().back())
        << "the parameters end at the first missing value";

    // The number of friends is counted from the returned address and not from the addressee: it
    // names to[0] and to[1], percent-encoded, which gives 2 although the request went to ann
    // alone.
    script.DialogCompleted("apprequests", "fbconnect://success?request=123&to%5B0%5D=5&to%5B1%5D=6");
    recorder.events.clear();
    VtFacebook::GetInstance()->RequestToFriend("Game", "Join me", &ann);
    ASSERT_TRUE(WaitForEvent());
    EXPECT_EQ(VtFacebookEvent_Request, recorder.events[0].event);
    EXPECT_EQ(2, Platform()->LastRequestFriendNumber_Get());
    EXPECT_NE(std::string::npos, script.Calls().back().find(R"("parameters":{"to":"100001"})"));
}

TEST_F(FacebookBridge, AProfileWithoutRowsFailsAndFreesTheBridge)
{
    Start();
    // An empty row array is a successful answer, yet without a row there is no profile, so it ends
    // as a failure.
    script.FqlAnswer("SELECT uid, name, pic_square FROM user WHERE uid = me() ", Json::Value(Json::arrayValue));
    VtFacebook::GetInstance()->FacebookMyInfoGet();
    ASSERT_TRUE(WaitForEvent());
    EXPECT_EQ(VtFacebookEvent_MyInfo_Fail, recorder.events[0].event);
    EXPECT_EQ(nullptr, VtFacebook::GetInstance()->MyInfo_Get());
    EXPECT_EQ(VtFacebookIOS::kIdle, Platform()->CurrentRequest());
}

// Rows that are not objects are read as rows without fields; the well-formed ones keep theirs.
TEST_F(FacebookBridge, RowsOfAnotherShapeAreReadWithoutFields)
{
    // Three rows that are no objects, followed by one proper friend row, are used for both the
    // friend list and the profile.
    Json::Value rows(Json::arrayValue);
    rows.append(7);
    rows.append("text");
    rows.append(Json::Value(Json::arrayValue));
    rows.append(FacebookScript::FriendRows(1, 1)[0]);
    Start();
    script.FqlAnswer(FriendQuery(0), rows);

    VtFacebook::GetInstance()->FriendsUpdate();
    ASSERT_TRUE(WaitForEvent());
    ASSERT_EQ(VtFacebookEvent_Friends, recorder.events[0].event);
    const auto* friends = static_cast<const VtFacebookFriendManager*>(recorder.events[0].data);
    ASSERT_NE(nullptr, friends);
    EXPECT_EQ(1u, friends->List_Get(0)->size());
    EXPECT_STREQ("100001", friends->List_Get(0)->front()->GetUid());
    // The three odd rows lack the field that marks a player, so they land in the second list, with
    // an empty uid and not a null one.
    ASSERT_EQ(3u, friends->List_Get(1)->size());
    EXPECT_STREQ("", friends->List_Get(1)->front()->GetUid());

    recorder.events.clear();
    script.FqlAnswer("SELECT uid, name, pic_square FROM user WHERE uid = me() ", rows);
    VtFacebook::GetInstance()->FacebookMyInfoGet();
    ASSERT_TRUE(WaitForEvent());
    EXPECT_EQ(VtFacebookEvent_MyInfo, recorder.events[0].event);
    ASSERT_NE(nullptr, VtFacebook::GetInstance()->MyInfo_Get());
    // The name comes from the fourth row, so the fieldless rows ahead of it do not leave the
    // profile empty.
    EXPECT_STREQ("Friend 1", VtFacebook::GetInstance()->MyInfo_Get()->GetName());
}

TEST_F(FacebookBridge, URLParametersSkipPartsWithoutAValue)
{
    // The part without an equals sign is dropped. Values are percent-decoded, so A%20B becomes "A
    // B", while keys stay as they came: to%5B0%5D keeps its escapes.
    const std::map<std::string, std::string> parsed =
        VtFacebookIOS::parseURLParams("request=12&flag&to%5B0%5D=5&name=A%20B");
    // The outer parentheses keep the commas of the map's initializer from being read as separate
    // macro arguments.
    EXPECT_EQ((std::map<std::string, std::string>{{"request", "12"}, {"to%5B0%5D", "5"}, {"name", "A B"}}), parsed);
}

TEST_F(FacebookBridge, TheProfileRequestBeforeInitializeOnlyLogs)
{
    // Start() is left out on purpose, so the request meets a bridge without its platform object.
    testsupport::LogCapture log;
    VtFacebook::GetInstance()->FacebookMyInfoGet();
    EXPECT_EQ(1u, log.Count("Facebook object is not yet initialized!!"));
    EXPECT_FALSE(VtFacebook::GetInstance()->IsLogin());
}

} // namespace
