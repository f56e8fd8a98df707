// The Facebook network over the Facebook bridge and the Facebook client stand-in: the
// sign-in and its event codes, the records it makes from profiles, guest identities, and
// app requests with their history.

#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/bridges/VtFacebook.h"
#include "game/social/bridges/VtFacebookFriend.h"
#include "game/social/networks/SocialFacebook.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "tests/game/social/GuestIdCases.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/MessageHistoryFileWriter.h"
#include "tests/support/text/TextTableWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::FacebookScript;

// Runs the Facebook network over the real bridge with a scripted client and checks its records,
// event codes and sent requests. Events reach the network either through a full sign-in, pumped
// until a state is reached, or by setting a profile on the bridge and delivering its event by
// hand. The tests share the bridge singleton, the user data and a clock that reads the fixture's
// own time, so cool-downs pass by adding seconds. The client has to be scripted before the step
// that uses it, and event codes stay queued until they are popped.
class FacebookNetwork : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        UserDataManager::Initialize();
        // The text table must be on disk before Load reads it below; the placeholder friends and
        // the name for nameless profiles come from it.
        testsupport::TextTableWriter()
            .Add("nicknameisnull", "Nameless")
            .Add("temp_friends_1", "Helper One")
            .Add("temp_friends_2", "Helper Two")
            .Write(m_roots.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        port::Clock::SetRealTimeSource([this] { return now; });
    }
    // The clock source captures the fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    // A network initialised with the bridge, its start-up turns run.
    std::unique_ptr<SocialFacebook> Start()
    {
        auto network = std::make_unique<SocialFacebook>();
        network->Initialize();
        PumpIdle();
        return network;
    }
    static void PumpIdle()
    {
        testsupport::ReplyPump::Until([] { return !port::MainThreadQueue::HasPending(); }, nullptr);
    }
    static std::vector<int> PopAll(Social& network)
    {
        std::vector<int> codes;
        // -1 marks an empty queue. Draining it means that a later call returns just the codes
        // queued since.
        for (int code = network.PopEventCode(); code != -1; code = network.PopEventCode())
            codes.push_back(code);
        return codes;
    }
    size_t CallsStartingWith(const std::string& prefix) const
    {
        // The calls are held in one local vector so that begin and end below belong to the same
        // container.
        const std::vector<std::string> calls = facebook.Calls();
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [&prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
    // The bridge's profile of the player, delivered as the bridge does.
    static void DeliverProfile(SocialFacebook& network, const char* uid, const char* name, const char* picture)
    {
        // The profile has to be set first: the event carries null data, so the network can find
        // the profile on the bridge alone.
        VtFacebook::GetInstance()->MyInfo_Set(uid, name, picture);
        network.OnEvent(VtFacebookEvent_MyInfo, 0, nullptr);
    }

    double now = 1.7e9;
    FacebookScript facebook;
};

TEST_F(FacebookNetwork, AProfileBecomesTheOwnRecordWithThePlaceholders)
{
    // The expected file name is the last part of the picture address, as in pic/me.jpg giving
    // me.jpg. An empty name is replaced by the nicknameisnull text. A gif picture, in upper or
    // lower case, leaves both address and file name empty.
    struct Case {
        const char* name;
        const char* uid;
        const char* nickname;
        const char* picture;
        const char* expectedNickname;
        const char* expectedUrl;
        const char* expectedFile;
    };
    const Case cases[] = {
        {"a named profile", "100077", "Player", "https://graph.example/pic/me.jpg", "Player",
         "https://graph.example/pic/me.jpg", "me.jpg"},
        {"a nameless profile", "100078", "", "https://graph.example/pic/me.png", "Nameless",
         "https://graph.example/pic/me.png", "me.png"},
        {"a gif picture", "100079", "Gif", "https://graph.example/pic.v2/me.gif", "Gif", "", ""},
        {"a GIF picture", "100080", "Gif", "https://graph.example/pic/me.GIF", "Gif", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new network for each case, so the check for a missing own record holds every time.
        SocialFacebook network;
        EXPECT_EQ(0, network.GetOldGuestId()) << "no own record yet";
        DeliverProfile(network, c.uid, c.nickname, c.picture);
        const SocialUser* me = network.GetMyUser();
        ASSERT_NE(nullptr, me);
        EXPECT_STREQ(c.uid, me->m_szId);
        EXPECT_EQ(std::stoll(c.uid), me->m_llId);
        EXPECT_EQ(std::stoll(c.uid), network.GetOldGuestId());
        EXPECT_STREQ(c.expectedNickname, me->m_szNickname);
        EXPECT_EQ(c.expectedUrl, me->m_pszImageUrl);
        EXPECT_STREQ(c.expectedFile, me->m_szImageFile);
        // The same object and not an equal copy: the record points at the profile the bridge
        // holds.
        EXPECT_EQ(VtFacebook::GetInstance()->MyInfo_Get(), me->m_pNetworkUser);
        EXPECT_EQ(1, me->m_bUnmatched);
        // These two are the placeholder friends; the profile alone brings no real ones.
        ASSERT_EQ(2, network.GetFriendCount());
        EXPECT_EQ(1, network.GetFriend(0)->m_byPlaceholder);
        EXPECT_FALSE(network.IsLoggedIn()) << "signed in once the friend list completes";
    }
}

TEST_F(FacebookNetwork, ASignInRunsProfileThenFriendsAndQueuesEveryCode)
{
    facebook.LoginOpens("fb-token");
    Json::Value me(Json::arrayValue);
    me.append(Json::Value(Json::objectValue));
    me[0]["uid"] = Json::Int64(100077);
    me[0]["name"] = "Player";
    me[0]["pic_square"] = "https://graph.example/pic/me.jpg";
    facebook.FqlRows(me);
    std::unique_ptr<SocialFacebook> network = Start();
    network->LogIn();
    // Being logged in is the last state of the sign-in, reached after profile and friends, so all
    // its codes are queued by then.
    ASSERT_TRUE(testsupport::ReplyPump::Until([&network] { return network->IsLoggedIn(); }, nullptr));

    EXPECT_TRUE(network->IsSessionOpen());
    // Has to be read before the queue is drained, as popping the codes sets the current one back
    // to -1.
    EXPECT_EQ(6, network->GetCurrentEvent()) << "the last code is also the current one";
    EXPECT_EQ((std::vector<int>{0, 10, 6}), PopAll(*network));
    EXPECT_EQ(-1, network->GetCurrentEvent());
    ASSERT_NE(nullptr, network->GetMyUser());
    EXPECT_STREQ("100077", network->GetMyUser()->m_szId);
    EXPECT_EQ(2, network->GetFriendCount()) << "the bridge's friends never become records";
    EXPECT_EQ(0, network->GetNonPlayingFriendCount());
    EXPECT_EQ(-1, network->TakeResultCode()) << "no result code";

    SocialMessageHistory* history = network->GetMessageHistory();
    ASSERT_NE(nullptr, history);
    // The entry is made at the current test time; the checks then look at it 59 and 61 seconds
    // later, on either side of the limit.
    history->Record("200", 2);
    now += 59;
    EXPECT_FALSE(history->CanSend("200", 2)) << "kind 2 waits 60 seconds once the friends arrived";
    now += 2;
    EXPECT_TRUE(history->CanSend("200", 2));

    network->LogOut();
    ASSERT_TRUE(testsupport::ReplyPump::Until([&network] { return !network->IsSessionOpen(); }, nullptr));
    // The sign-in codes were popped above, so the queue holds just the code of the log-out.
    EXPECT_EQ((std::vector<int>{8}), PopAll(*network));
    EXPECT_NE(nullptr, network->GetMyUser()) << "records stay after the session closed";
}

TEST_F(FacebookNetwork, OnlyAFailedSignInAllowsAnotherOne)
{
    facebook.LoginFails();
    std::unique_ptr<SocialFacebook> network = Start();
    // Counted after the start, so any session call made while initializing is not taken for a
    // sign-in.
    const size_t before = CallsStartingWith("openActiveSession");
    network->LogIn();
    // The second call comes while the first sign-in still runs and must not open another session.
    network->LogIn();
    ASSERT_TRUE(testsupport::ReplyPump::Until([&network] { return network->GetCurrentEvent() == 1; }, nullptr));
    // The failure code can arrive before other queued work has run; emptying the queue first lets
    // an unwanted second sign-in show up in the count.
    PumpIdle();
    EXPECT_EQ(before + 1, CallsStartingWith("openActiveSession"));
    EXPECT_EQ((std::vector<int>{1}), PopAll(*network));
    EXPECT_EQ(-1, network->TakeResultCode());

    // After the failure the network accepts a new attempt, which makes the second session call;
    // the LogIn after it adds none.
    facebook.LoginOpens("fb-token");
    network->LogIn();
    ASSERT_TRUE(testsupport::ReplyPump::Until([&network] { return network->IsSessionOpen(); }, nullptr));
    network->LogIn();
    PumpIdle();
    EXPECT_EQ(before + 2, CallsStartingWith("openActiveSession")) << "a signed-in network starts no other sign-in";
}

TEST_F(FacebookNetwork, GuestIdsComeFromTheLocalClockOrTheGuestAccount)
{
    guestids::ExpectGuestIds([] { return std::make_unique<SocialFacebook>(); });
    // The table run clears its clock source at the end, so this id is no fixed number. The test
    // compares the two ways of reading it instead.
    SocialFacebook network;
    network.LogInAsGuest();
    EXPECT_EQ(network.GetMyUser()->m_llId, network.GetOldGuestId());
}

TEST_F(FacebookNetwork, AppRequestsGoOnlyToFacebookUsers)
{
    facebook.StartOpen("fb-token");
    std::unique_ptr<SocialFacebook> network = Start();
    // Gives the network its own record, whose id 100077 later names the saved history file.
    DeliverProfile(*network, "100077", "Player", "");
    PumpIdle();
    VtFacebookFriend ann;
    ann.SetUid("200001");
    ann.SetName("Ann");
    network->AddFacebookUser(ann, SocialUser::kPlayingFriend);
    // Indexes 0 and 1 belong to the two placeholders made with the own record, so the added friend
    // is at 2.
    const SocialUser* annRecord = network->GetFriend(2);
    ASSERT_NE(nullptr, annRecord);
    const SocialUser* placeholder = network->GetFriend(0);

    // The answer and the number of dialogs are checked apart because they can differ: kind 12 to a
    // friend returns true without opening a dialog.
    struct Case {
        const char* name;
        int kind;
        const SocialUser* user;
        bool answer;
        size_t requests;
    };
    const Case cases[] = {
        {"kind 3 to a friend", 3, annRecord, true, 1},
        {"kind 12 to a friend", 12, annRecord, true, 0},
        {"a placeholder", 3, placeholder, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log keeps growing over the cases, so each one looks at the increase and not at the
        // total.
        const size_t before = CallsStartingWith("dialog apprequests");
        EXPECT_EQ(c.answer, network->SendMessage(c.kind, *c.user, "hello", -1));
        PumpIdle();
        EXPECT_EQ(before + c.requests, CallsStartingWith("dialog apprequests"));
    }
    // Over all three cases one request reached this uid, the one of kind 3.
    EXPECT_EQ(1u, FacebookScript::RequestsTo("200001"));

    // Kind 1 is recorded and saved under the player's id at once.
    EXPECT_TRUE(network->SendMessage(1, *annRecord, "a present", -1));
    EXPECT_DOUBLE_EQ(now, network->GetMessageHistory()->GetLastTime("200001", 1));
    EXPECT_TRUE(std::filesystem::exists(testsupport::MessageHistoryFileWriter::PathFor("100077")));
    EXPECT_DOUBLE_EQ(0.0, network->GetMessageHistory()->GetLastTime("200001", 3)) << "kind 3 is not recorded";

    // Replaces the own record with a guest one, which then serves as the receiver without a
    // Facebook identity.
    network->LogInAsGuest();
    EXPECT_FALSE(network->SendMessage(3, *network->GetMyUser(), "hello", -1)) << "a guest record";
}

TEST_F(FacebookNetwork, SignedOutNothingIsSent)
{
    // No session is scripted open and no profile delivered, so the refusal comes from being signed
    // out, although a friend with a uid exists.
    std::unique_ptr<SocialFacebook> network = Start();
    VtFacebookFriend ann;
    ann.SetUid("200001");
    network->AddFacebookUser(ann, SocialUser::kPlayingFriend);
    EXPECT_FALSE(network->SendMessage(3, *network->GetFriend(0), "hello", -1));
    PumpIdle();
    EXPECT_EQ(0u, CallsStartingWith("dialog"));
}

} // namespace
