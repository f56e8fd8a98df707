// The Kakao network over the Kakao bridge and its stand-in: own and guest records, the
// friend lists with their placeholders, link messages under the resend limits (also after
// a log-out), the bridge events as social codes with their fixed messages, a sign-in that
// can be repeated, and records that have no Kakao user.

#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/bridges/VtKakao.h"
#include "game/social/bridges/VtKakaoError.h"
#include "game/social/bridges/VtKakaoFriend.h"
#include "game/social/networks/SocialKakao.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/standins/KakaoScript.h"
#include "tests/support/net/ReplyPump.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::KakaoScript;

// Drives one SocialKakao in two ways: by handing it bridge events directly through OnEvent or
// TranslateEvent, and by logging in and sending against the replies set in KakaoScript. Scripted
// replies arrive through the main-thread queue, so those tests pump until a state or an event code
// shows, then drain the rest with PumpIdle before they count requests. A test that sends to a
// friend first needs SignIn for the friend records and then LoadMessageHistory for the resend
// limits. The clock stands still unless a test moves it.
constexpr const char* kPlayerId = "12345678901234567";
constexpr double kNetworkNow = 7000.0;

Json::Value KakaoNetworkUser(const std::string& id, const char* nickname)
{
    Json::Value user(Json::objectValue);
    user["user_id"] = id;
    user["nickname"] = nickname;
    return user;
}

// Raw because OnEvent takes its payload as a plain pointer; the tests hand it over and never
// delete it. A null nickname or picture reaches the setter as null.
VtKakaoUserInfo* NewUser(const char* id, const char* nickname, const char* pictureUrl = nullptr)
{
    auto* user = new VtKakaoUserInfo();
    user->UserID_Set(id);
    user->Nickname_Set(nickname);
    user->ProfileImageURL_Set(pictureUrl);
    return user;
}

std::unique_ptr<VtKakaoFriendInfo> NewFriend(const char* id, const char* nickname)
{
    auto kakaoFriend = std::make_unique<VtKakaoFriendInfo>();
    kakaoFriend->UserID_Set(id);
    kakaoFriend->Nickname_Set(nickname);
    return kakaoFriend;
}

class KakaoNetwork : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        port::Clock::SetRealTimeSource([this] { return now; });
        port::Settings::Set("kakao_client_id", kPlayerId);
        port::Settings::Set("kakao_client_secret", "secret");
        network.Initialize();
    }
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    // Drains the work that a reply has put on the main-thread queue, so that request counts and
    // event codes read afterwards are complete.
    static void PumpIdle()
    {
        testsupport::ReplyPump::Until([] { return !port::MainThreadQueue::HasPending(); }, nullptr);
    }
    bool PumpUntilLoggedIn()
    {
        return testsupport::ReplyPump::Until([this] { return network.IsLoggedIn(); }, nullptr);
    }
    // The stand-in's user and friends: app friends 111 and 222, other friend 333.
    void ScriptPlayer()
    {
        script.User(KakaoNetworkUser(kPlayerId, "Player"));
        Json::Value app(Json::arrayValue);
        app.append(KakaoNetworkUser("111", "Ann"));
        app.append(KakaoNetworkUser("222", "Bob"));
        Json::Value others(Json::arrayValue);
        others.append(KakaoNetworkUser("333", "Cid"));
        // The other friends go first. Both arguments are Json::Value, so a swap would compile and
        // put 333 among the playing friends.
        script.Friends(others, app);
    }
    void SignIn()
    {
        ScriptPlayer();
        script.LoginSucceeds("k");
        network.LogIn();
        // An ASSERT in a helper returns from the helper only, so after a failed sign-in the
        // calling test still runs on.
        ASSERT_TRUE(PumpUntilLoggedIn());
        PumpIdle();
    }
    // Searches the list of app friends and placeholders, so 333 gives null here; that one is
    // reached through GetNonPlayingFriend.
    SocialUser* FriendWithId(int64_t id) const
    {
        for (int i = 0; i < network.GetFriendCount(); ++i)
            if (network.GetFriend(i)->m_llId == id)
                return network.GetFriend(i);
        return nullptr;
    }
    std::vector<int> PopAll()
    {
        std::vector<int> codes;
        // -1 marks the empty queue, so it cannot be a code itself.
        for (int code = network.PopEventCode(); code != -1; code = network.PopEventCode())
            codes.push_back(code);
        return codes;
    }
    size_t Sends() const
    {
        const std::vector<std::string> requests = script.Requests();
        // Compares the start only, since a send is listed with its arguments behind the name,
        // unlike the bare "login" and "loadFriends".
        return std::count_if(requests.begin(), requests.end(),
                             [](const std::string& call) { return call.rfind("sendLinkMessage", 0) == 0; });
    }

    double now = kNetworkNow;
    // Declared before the network, so the script exists when the network is built and is destroyed
    // after it.
    KakaoScript script;
    SocialKakao network;
};

TEST_F(KakaoNetwork, AKakaoAccountIdGivesAnOwnRecordAShorterOneAGuestAtOnce)
{
    network.OnEvent(VtKakao_Event_UserInfo, 1, NewUser(kPlayerId, "Player", "https://kakao.example/p/me.png"));
    const SocialUser* me = network.GetMyUser();
    ASSERT_NE(nullptr, me);
    EXPECT_STREQ(kPlayerId, me->m_szId);
    EXPECT_EQ(12345678901234567LL, me->m_llId);
    EXPECT_STREQ("Player", me->m_szNickname);
    EXPECT_STREQ("me.png", me->m_szImageFile);
    EXPECT_EQ("https://kakao.example/p/me.png", me->m_pszImageUrl);
    EXPECT_EQ(1, me->m_bUnmatched);
    EXPECT_EQ(1, me->m_byLevel);
    EXPECT_EQ(0, me->m_bGuest);
    EXPECT_NE(nullptr, me->m_pNetworkUser);
    // The own record alone is no log-in: the friends have been asked for, but nothing has been
    // pumped yet.
    EXPECT_FALSE(network.IsLoggedIn());
    EXPECT_EQ(0, network.GetFriendCount());

    network.OnEvent(VtKakao_Event_UserInfo, 1, NewUser("88123", ""));
    me = network.GetMyUser();
    ASSERT_NE(nullptr, me);
    EXPECT_EQ(1, me->m_bGuest);
    EXPECT_STREQ("GUEST", me->m_szNickname);
    EXPECT_STREQ("88123", me->m_szId);
    EXPECT_EQ(88123, me->m_llId);
    EXPECT_EQ(nullptr, me->m_pNetworkUser);
    EXPECT_EQ(0, me->m_bUnmatched);
    EXPECT_EQ(0, me->m_byLevel);
    // A guest counts as logged in without any pumping, and the two friends are the placeholders.
    EXPECT_TRUE(network.IsLoggedIn());
    EXPECT_EQ(2, network.GetFriendCount());

    network.OnEvent(VtKakao_Event_UserInfo, 1, NewUser(kPlayerId, nullptr));
    EXPECT_STREQ(TextScript::GetInstance()->GetText("nicknameisnull"), network.GetMyUser()->m_szNickname);
    PumpIdle();
    const std::vector<std::string> requests = script.Requests();
    // One request for each of the three user events, the guest's among them.
    EXPECT_EQ(3, std::count(requests.begin(), requests.end(), "loadFriends"));
}

TEST_F(KakaoNetwork, AFriendEventReplacesTheFriendsWithThePlaceholdersAfterTheAppFriends)
{
    // The second round differs from the first in one id. Had the lists been merged, 900 would
    // still be there and the count would be over 4.
    for (const char* id : {"900", "111"}) {
        auto friends = new VtKakaoFriend();
        friends->Friend_Add(VtKakaoFriend::kAppFriends, NewFriend(id, "Ann"));
        friends->Friend_Add(VtKakaoFriend::kAppFriends, NewFriend("222", ""));
        friends->Friend_Add(VtKakaoFriend::kOtherFriends, NewFriend("333", "Cid"));
        network.OnEvent(VtKakao_Event_FriendInfo, 1, friends);
    }
    ASSERT_EQ(4, network.GetFriendCount());
    const int64_t expected[] = {111, 222, -1, -2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], network.GetFriend(i)->m_llId) << i;
    EXPECT_EQ(SocialUser::kPlayingFriend, network.GetFriend(0)->m_nKind);
    EXPECT_STREQ(TextScript::GetInstance()->GetText("nicknameisnull"), network.GetFriend(1)->m_szNickname);
    ASSERT_EQ(1, network.GetNonPlayingFriendCount());
    EXPECT_EQ(333, network.GetNonPlayingFriend(0)->m_llId);
    EXPECT_EQ(SocialUser::kOtherFriend, network.GetNonPlayingFriend(0)->m_nKind);
    EXPECT_TRUE(network.IsLoggedIn());
    EXPECT_TRUE(network.IsSupportedDevice(*network.GetFriend(0)));

    network.SetLoggedIn(false);
    // An event without a payload keeps the four records and still sets the logged-in flag again.
    network.OnEvent(VtKakao_Event_FriendInfo, 0, nullptr);
    EXPECT_EQ(4, network.GetFriendCount());
    EXPECT_TRUE(network.IsLoggedIn());
}

TEST_F(KakaoNetwork, ANewFriendListEmptiesTheSelectedFriendSlots)
{
    SignIn();
    SocialManager* manager = SocialManager::GetInstance();
    manager->SetSelectedFriend(0, FriendWithId(111));
    manager->SetSelectedFriend(1, network.GetNonPlayingFriend(0));
    auto friends = new VtKakaoFriend();
    // 111 is in the new list too, yet its slot is emptied: the slots hold pointers to records, and
    // a selection is not carried over by id.
    friends->Friend_Add(VtKakaoFriend::kAppFriends, NewFriend("111", "Ann"));
    network.OnEvent(VtKakao_Event_FriendInfo, 1, friends);
    EXPECT_EQ(nullptr, manager->GetSelectedFriend(0));
    EXPECT_EQ(nullptr, manager->GetSelectedFriend(1));
}

TEST_F(KakaoNetwork, TheSameKindToAFriendAgainAtOnceIsRefused)
{
    SignIn();
    network.LoadMessageHistory();
    SocialUser* ann = FriendWithId(111);
    ASSERT_NE(nullptr, ann);
    // Drops the codes left by the sign-in, so that the 2 found after the send is the send's own.
    PopAll();
    EXPECT_TRUE(network.SendMessage(0, *ann, "hi", -1));
    ASSERT_TRUE(testsupport::ReplyPump::Until([this] { return network.GetCurrentEvent() == 2; }, nullptr));
    EXPECT_EQ(std::vector<int>{2}, PopAll());
    EXPECT_FALSE(network.SendMessage(0, *ann, "hi", -1));
    EXPECT_FALSE(network.CanSendMessage(*ann, 0));
    // Records count per kind, so kind 3 is open while kind 0 waits. The clock has not moved since
    // the send, which makes the age of the kind 0 record 0.
    EXPECT_TRUE(network.CanSendMessage(*ann, 3));
    EXPECT_DOUBLE_EQ(kNetworkNow, network.GetLastMessageTime(*ann, 0));
    EXPECT_EQ(1u, Sends());
    EXPECT_NE(std::string::npos, script.Requests().back().find("\"message\":\"hi\""));
}

TEST_F(KakaoNetwork, AfterLogOutAndBeforeTheLimitsAreLoadedOnlyFriendsWithoutRecordGetMessages)
{
    SignIn();
    network.LoadMessageHistory();
    ASSERT_TRUE(network.SendMessage(0, *FriendWithId(111), "hi", -1));
    PumpIdle();

    network.LogOut();
    EXPECT_FALSE(network.IsLoggedIn());
    // The log-out clears the user at once, but its code 8 comes only through the queue.
    EXPECT_EQ(nullptr, network.GetMyUser());
    ASSERT_TRUE(testsupport::ReplyPump::Until([this] { return network.GetCurrentEvent() == 8; }, nullptr));
    PumpIdle();

    script.GuestLoginSucceeds("g");
    network.LogInAsGuest();
    ASSERT_TRUE(PumpUntilLoggedIn());
    PumpIdle();
    // Two days pass, so that the refusal of 111 comes from the missing limit and not from a fresh
    // record. 222 has no record, and that is answered before the limit is looked at.
    now += 86400 * 2;
    EXPECT_FALSE(network.SendMessage(0, *FriendWithId(111), "hi", -1));
    EXPECT_TRUE(network.SendMessage(0, *FriendWithId(222), "", -1));
    PumpIdle();
    EXPECT_EQ(2u, Sends());
    // The send went out but left no record, because a kind without a limit is not recorded.
    EXPECT_EQ(0.0, network.GetLastMessageTime(*FriendWithId(222), 0));
}

TEST_F(KakaoNetwork, BridgeEventsBecomeSocialCodesOnTheQueue)
{
    struct Case {
        int event;
        int code;
        bool result;
        bool endsLogIn;
    };
    // The result column marks the codes that are also kept for TakeResultCode, here the failures.
    // VtKakao_Event_LogOut leaves the logging-in flag set because only TranslateEvent runs;
    // through OnEvent the same event clears it.
    const Case cases[] = {
        {VtKakao_Event_LogIn_Fail, 1, true, true},   {VtKakao_Event_LogIn_AsGuest_Fail, 15, true, true},
        {VtKakao_Event_LogOut, 8, false, false},     {VtKakao_Event_LogOut_Fail, 9, true, false},
        {VtKakao_Event_UserInfo, 10, false, false},  {VtKakao_Event_UserInfo_Fail, 11, true, false},
        {VtKakao_Event_FriendInfo, 6, false, false}, {VtKakao_Event_FriendInfo_Fail, 7, true, false},
        {VtKakao_Event_Message, 2, false, false},    {VtKakao_Event_Message_Fail, 3, true, false},
        {VtKakao_Event_PostStory, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        PopAll();
        network.TakeResultCode();
        network.SetLoggingIn(true);
        network.TranslateEvent(c.event);
        // The story row has no code: the current event must read -1, not the 3 of the row before,
        // and nothing may be queued.
        EXPECT_EQ(c.code, network.GetCurrentEvent());
        EXPECT_EQ(c.result ? c.code : -1, network.TakeResultCode());
        EXPECT_EQ(!c.endsLogIn, network.IsLoggingIn());
        EXPECT_EQ(c.code == -1 ? std::vector<int>{} : std::vector<int>{c.code}, PopAll());
    }
}

TEST_F(KakaoNetwork, FailuresWithADescribedErrorSetTheirFixedMessages)
{
    struct Case {
        int event;
        const char* message;
    };
    const Case cases[] = {
        {VtKakao_Event_LogIn_Fail, "카카오 계정 로그인에 실패하였습니다."},
        {VtKakao_Event_LogIn_AsGuest_Fail, "카카오 게스트 계정 로그인에 실패하였습니다."},
        {VtKakao_Event_LogOut_Fail, "카카오 계정 로그인이 취소되었습니다."},
        {VtKakao_Event_Unregister_Fail, "카카오 계정 삭제가 취소되었습니다."},
        {VtKakao_Event_UserInfo_Fail, "카카오 계정 정보를 얻어오지 못했습니다."},
        {VtKakao_Event_FriendInfo_Fail, "카카오 친구 리스트를 얻어오지 못했습니다."},
        {VtKakao_Event_Message_Fail, "카카오 메시지 전송에 실패하였습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        network.OnEvent(static_cast<VtKakao_Event>(c.event), 1, new VtKakaoError{4, "described"});
        EXPECT_EQ(c.message, network.GetResultMessage());
        // Neither a missing error nor one with an empty description touches the message set before
        // it.
        network.OnEvent(VtKakao_Event_Message_Fail, 0, nullptr);
        network.OnEvent(VtKakao_Event_Message_Fail, 1, new VtKakaoError{4, ""});
        EXPECT_EQ(c.message, network.GetResultMessage());
    }
}

TEST_F(KakaoNetwork, SignInSetsTheLoggedInFlagAndASecondLogInWaitsForTheFirst)
{
    // The flag is static and so outlives each test's network; the reset makes the check after the
    // failure independent of earlier tests.
    SocialKakao::LoggedInFlag.store(false);
    script.LoginFails(3, "denied");
    network.LogIn();
    // The first log-in is still waiting for its reply, so this one sends no request: one "login"
    // is counted after the failure, and the later SignIn brings it to two.
    network.LogIn();
    ASSERT_TRUE(testsupport::ReplyPump::Until([this] { return network.GetCurrentEvent() == 1; }, nullptr));
    PumpIdle();
    EXPECT_FALSE(SocialKakao::LoggedInFlag.load());
    const std::vector<std::string> afterFailure = script.Requests();
    EXPECT_EQ(1, std::count(afterFailure.begin(), afterFailure.end(), "login"));

    SignIn();
    EXPECT_TRUE(SocialKakao::LoggedInFlag.load());
    EXPECT_NE(nullptr, network.GetMyUser());
    EXPECT_EQ(4, network.GetFriendCount());
    EXPECT_EQ(1, network.GetNonPlayingFriendCount());
    const std::vector<std::string> requests = script.Requests();
    EXPECT_EQ(2, std::count(requests.begin(), requests.end(), "login"));
}

TEST_F(KakaoNetwork, ASignInOrALogOutThatEndsLetsTheNextLogInThrough)
{
    for (VtKakao_Event event : {VtKakao_Event_LogIn, VtKakao_Event_LogIn_AsGuest, VtKakao_Event_LogOut}) {
        SCOPED_TRACE(event);
        // Each ending is tried alone, with the flag set by hand. A flag left set would swallow the
        // next LogIn, and the count of two at the end would stay at one.
        network.SetLoggingIn(true);
        network.OnEvent(event, 0, nullptr);
        PumpIdle();
        EXPECT_FALSE(network.IsLoggingIn());
    }

    SignIn();
    network.LogOut();
    ASSERT_TRUE(testsupport::ReplyPump::Until([this] { return network.GetCurrentEvent() == 8; }, nullptr));
    PumpIdle();
    SignIn();
    const std::vector<std::string> requests = script.Requests();
    EXPECT_EQ(2, std::count(requests.begin(), requests.end(), "login"));
}

TEST_F(KakaoNetwork, RecordsWithoutAKakaoFriendGetNoMessages)
{
    SignIn();
    network.LoadMessageHistory();
    network.OnEvent(VtKakao_Event_UserInfo, 1, NewUser("88123", ""));
    const SocialUser* guest = network.GetMyUser();
    const SocialUser* placeholder = FriendWithId(-1);
    ASSERT_NE(nullptr, placeholder);
    for (const SocialUser* user : {guest, placeholder}) {
        EXPECT_FALSE(network.SendMessage(0, *user, "hi", -1));
        EXPECT_FALSE(network.CanSendMessage(*user, 0));
        EXPECT_FALSE(network.IsSupportedDevice(*user));
        EXPECT_FALSE(network.IsMessageBlocked(*user));
        EXPECT_EQ(0.0, network.GetLastMessageTime(*user, 0));
    }
    // The own record does carry a Kakao user but is not a friend, so it is refused as well.
    network.OnEvent(VtKakao_Event_UserInfo, 1, NewUser(kPlayerId, "Player"));
    EXPECT_FALSE(network.IsSupportedDevice(*network.GetMyUser()));
    EXPECT_EQ(0u, Sends());
}

TEST_F(KakaoNetwork, TheOldGuestIdIsTheSessionsPreviousGuest)
{
    EXPECT_EQ(0, network.GetOldGuestId());
    script.PreviousGuest("88123");
    // Asked again after a first answer of 0, so that answer is not remembered. The id comes as
    // text and is returned as a number.
    EXPECT_EQ(88123, network.GetOldGuestId());
}

} // namespace
