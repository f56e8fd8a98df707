// The Kakao bridge over the Kakao client stand-in: the token files and their mirror, the
// account flows and their failure events, the gated link messages with their execute
// address, the friend and user records, story posts and calls before the bridge exists.

#include "engine/ios/VtKakaoIOS.h"
#include "game/social/bridges/VtKakao.h"
#include "game/social/bridges/VtKakaoError.h"
#include "game/social/bridges/VtKakaoFriend.h"
#include "game/social/bridges/VtKakaoMessage.h"
#include "game/social/bridges/VtKakaoMessageHistory.h"
#include "game/social/bridges/VtKakaoPostStoryMessage.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/graphics/PngWriter.h"
#include "port/plist/UserDefaults.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/KakaoScript.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/KakaoFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::KakaoFiles;
using testsupport::KakaoScript;

// Exercises the Kakao bridge against a scripted client, from the account flows and their token
// files to friends, messages and stories. A test scripts an outcome, starts the bridge, makes a
// call and pumps the main queue until enough events are recorded; it then compares events, client
// requests, files and user defaults. The order matters: token files and a previous guest must be
// in place before the bridge starts, as it reads them then. The bridge singleton, the clock and
// the recorder are shared by the whole fixture, and the recorder takes over the data that events
// carry.
constexpr const char* kClientId = "12345678901234567";
constexpr double kBridgeNow = 5000.0;

// The error is a copy and stays empty when the event brought no data, so it can be read after the
// original has been freed.
struct KakaoDelivered {
    int event;
    int flag;
    std::optional<VtKakaoError> error;
};

// Keeps what the bridge hands over; owns the data as a receiver does.
class KakaoEventRecorder : public VtKakao::Listener {
  public:
    // The event code alone tells what the data pointer is: a user, the friends, or for other
    // events with data an error. A wrong pairing would free the object as the wrong type.
    void OnEvent(VtKakao_Event event, int flag, void* data) override
    {
        KakaoDelivered delivered{event, flag, std::nullopt};
        if (event == VtKakao_Event_UserInfo)
            user.reset(static_cast<VtKakaoUserInfo*>(data));
        else if (event == VtKakao_Event_FriendInfo)
            friends.reset(static_cast<VtKakaoFriend*>(data));
        else if (data) {
            // Takes over the error, so it is freed at the end of this block once its copy is
            // stored.
            std::unique_ptr<VtKakaoError> error(static_cast<VtKakaoError*>(data));
            delivered.error = *error;
        }
        // Stored last, so a test that waits for the number of events finds the user or friends
        // already in place.
        events.push_back(delivered);
    }
    std::vector<KakaoDelivered> events;
    std::unique_ptr<VtKakaoUserInfo> user;
    std::unique_ptr<VtKakaoFriend> friends;
};

// The id is passed as a JSON value because the tests use both numbers and strings for it.
Json::Value KakaoUser(const Json::Value& id, const char* nickname)
{
    Json::Value user(Json::objectValue);
    user["user_id"] = id;
    user["nickname"] = nickname;
    return user;
}

class KakaoBridge : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        port::Clock::SetRealTimeSource([this] { return now; });
        Bridge()->Listener_Set(&recorder);
    }
    void TearDown() override
    {
        // The recorder dies with the fixture and the clock source reads its time, so both are
        // detached from the shared objects here.
        Bridge()->Listener_Set(nullptr);
        port::Clock::SetRealTimeSource({});
    }

    static VtKakao* Bridge() { return VtKakao::GetInstance(); }
    static void Start() { Bridge()->Initialize(kClientId, "secret"); }
    // Counts all events since the recorder was last cleared, not just new ones: after a first
    // event the next wait has to ask for 2.
    bool AwaitEvents(size_t count)
    {
        return testsupport::ReplyPump::Until([this, count] { return recorder.events.size() >= count; }, nullptr);
    }
    static void PumpIdle()
    {
        testsupport::ReplyPump::Until([] { return !port::MainThreadQueue::HasPending(); }, nullptr);
    }
    std::vector<int> Events() const
    {
        std::vector<int> events;
        for (const KakaoDelivered& delivered : recorder.events)
            events.push_back(delivered.event);
        return events;
    }
    // The requests of one call, without their arguments.
    std::vector<std::string> CallsNamed(const std::string& name) const
    {
        std::vector<std::string> calls;
        // The name must be the whole call or be followed by a space. Otherwise "login" would also
        // match a longer call name that begins the same way.
        for (const std::string& call : script.Requests())
            if (call == name || call.rfind(name + " ", 0) == 0)
                calls.push_back(call);
        return calls;
    }
    Json::Value LastLinkMessage() const
    {
        // A logged call is its name, a space and the arguments as JSON, so the text after the
        // first space is parsed. Without a send the result stays a null value.
        const std::vector<std::string> sends = CallsNamed("sendLinkMessage");
        Json::Value request;
        if (!sends.empty())
            Json::Reader().parse(sends.back().substr(sends.back().find(' ') + 1), request);
        return request;
    }
    // The receiver is a local object and the message is returned by value, so each caller gets a
    // message of its own to change.
    static VtKakaoMessage Message(const char* receiverId, int type)
    {
        VtKakaoUserInfo receiver;
        receiver.UserID_Set(receiverId);
        VtKakaoMessage message;
        message.Receiver_Set(receiver);
        message.TypeAndText_Set(type, "come play");
        return message;
    }

    double now = kBridgeNow;
    KakaoScript script;
    KakaoEventRecorder recorder;
};

TEST_F(KakaoBridge, FirstStartRegistersAndTheNewTokensAreWrittenPrivately)
{
    // Opened before the start, so it covers the whole sign-in when the log is searched for tokens
    // below.
    testsupport::LogCapture log;
    Start();
    // Without token files both getters give the placeholder texts and not null.
    EXPECT_STREQ(VtKakaoIOS::kNoAccessToken, Bridge()->AccessToken_Get());
    EXPECT_STREQ(VtKakaoIOS::kNoRefreshToken, Bridge()->Platform()->RefreshToken_Get());
    // Built from the client id: "kakao", the id, then "://exec".
    EXPECT_STREQ("kakao12345678901234567://exec", Bridge()->Platform()->RedirectURL_Get());

    script.LoginSucceeds("k");
    Bridge()->Account_LogIn();
    ASSERT_TRUE(AwaitEvents(1));
    // The sign-in event may come before the rest of the queued work; files and user defaults are
    // read after that has run.
    PumpIdle();

    EXPECT_EQ(std::vector<int>{VtKakao_Event_LogIn}, Events());
    // An unauthenticated start cancels a login that may be open and then makes exactly one new
    // one.
    EXPECT_EQ(1u, CallsNamed("cancelLogin").size());
    EXPECT_EQ(1u, CallsNamed("login").size());
    // The fallback "none" tells a missing file from one with other contents.
    EXPECT_EQ("k-access", KakaoFiles::ReadToken(VtKakaoIOS::kAccessFile).value_or("none"));
    EXPECT_EQ("k-refresh", KakaoFiles::ReadToken(VtKakaoIOS::kRefreshFile).value_or("none"));
    // Octal modes: owner read and write for the files, and below that 0700 for their folder, so
    // other users can read neither.
    EXPECT_EQ(0600, KakaoFiles::Mode(KakaoFiles::TokenPath(VtKakaoIOS::kAccessFile)));
    EXPECT_EQ(0600, KakaoFiles::Mode(KakaoFiles::TokenPath(VtKakaoIOS::kRefreshFile)));
    EXPECT_EQ(0700, KakaoFiles::Mode(std::filesystem::path(KakaoFiles::TokenPath("x")).parent_path()));
    EXPECT_EQ("k-access", port::UserDefaults::Text("accessToken").value_or(""));
    EXPECT_EQ("k-refresh", port::UserDefaults::Text("refreshToken").value_or(""));
    EXPECT_STREQ("k-access", Bridge()->AccessToken_Get());
    // The client id may appear in the log, but neither token may.
    EXPECT_TRUE(log.Contains("login ID : k-client"));
    EXPECT_FALSE(log.Contains("k-access"));
    EXPECT_FALSE(log.Contains("k-refresh"));
}

TEST_F(KakaoBridge, StoredTokensOpenTheSessionAndBothFilesSignInAtOnce)
{
    script.StartAuthenticated("k");
    // Written before Start() because the bridge reads the files while it initializes.
    KakaoFiles::WriteToken(VtKakaoIOS::kAccessFile, "stored-access");
    KakaoFiles::WriteToken(VtKakaoIOS::kRefreshFile, "stored-refresh");
    Start();
    EXPECT_STREQ("stored-access", Bridge()->AccessToken_Get());
    EXPECT_STREQ("stored-refresh", Bridge()->Platform()->RefreshToken_Get());
    EXPECT_EQ("stored-access", port::UserDefaults::Text("accessToken").value_or(""));

    Bridge()->Account_LogIn();
    ASSERT_TRUE(AwaitEvents(1));
    EXPECT_EQ(std::vector<int>{VtKakao_Event_LogIn}, Events());
    // With the session authenticated and both files present, the sign-in succeeds without asking
    // the client to register or clear anything.
    EXPECT_TRUE(CallsNamed("login").empty());
    EXPECT_TRUE(CallsNamed("clearRegistration").empty());
}

TEST_F(KakaoBridge, AnAuthenticatedSessionMissingTokenDatClearsAndRegistersAgain)
{
    script.StartAuthenticated("old");
    // Just the access token is stored. One missing file is enough for the authenticated session to
    // be given up.
    KakaoFiles::WriteToken(VtKakaoIOS::kAccessFile, "old-access");
    Start();
    script.LoginSucceeds("new");
    Bridge()->Account_LogIn();
    ASSERT_TRUE(AwaitEvents(1));
    PumpIdle();

    const std::vector<std::string> requests = script.Requests();
    const auto cleared = std::find(requests.begin(), requests.end(), "clearRegistration");
    const auto login = std::find(requests.begin(), requests.end(), "login");
    ASSERT_NE(requests.end(), cleared);
    EXPECT_LT(cleared, login);
    // The session is cleared here instead of cancelling a login; cancelling belongs to the start
    // without a session.
    EXPECT_TRUE(CallsNamed("cancelLogin").empty());
    EXPECT_EQ(std::vector<int>{VtKakao_Event_LogIn}, Events());
    // The old access token has been overwritten by the new one, so the two files again belong to
    // the same session.
    EXPECT_EQ("new-access", KakaoFiles::ReadToken(VtKakaoIOS::kAccessFile).value_or("none"));
    EXPECT_EQ("new-refresh", KakaoFiles::ReadToken(VtKakaoIOS::kRefreshFile).value_or("none"));
}

TEST_F(KakaoBridge, TokenFilesFollowTheSessionAndDamagedOnesGiveThePlaceholders)
{
    Start();
    // A session with an access token and no refresh token. The notification is called directly, so
    // the files are updated without a sign-in.
    script.StartAuthenticatedWith(std::string("only-access"), std::nullopt);
    Bridge()->Platform()->kakaoAuthenticationDidChangeWithNotification();
    EXPECT_EQ("only-access", KakaoFiles::ReadToken(VtKakaoIOS::kAccessFile).value_or("none"));
    // The fallback is "none", so an empty text shows that the refresh file was written, although
    // the getter gives null for the missing token.
    EXPECT_EQ("", KakaoFiles::ReadToken(VtKakaoIOS::kRefreshFile).value_or("none"));
    EXPECT_EQ(nullptr, Bridge()->Platform()->RefreshToken_Get());

    // With neither token both files are removed and the mirrored value goes too, so a later start
    // cannot bring the old session back.
    script.StartAuthenticatedWith(std::nullopt, std::nullopt);
    Bridge()->Platform()->kakaoAuthenticationDidChangeWithNotification();
    EXPECT_FALSE(std::filesystem::exists(KakaoFiles::TokenPath(VtKakaoIOS::kAccessFile)));
    EXPECT_FALSE(std::filesystem::exists(KakaoFiles::TokenPath(VtKakaoIOS::kRefreshFile)));
    EXPECT_EQ(nullptr, Bridge()->AccessToken_Get());
    EXPECT_FALSE(port::UserDefaults::Text("accessToken"));

    // Overwrites the token file with plain text that lacks the packed form the bridge expects.
    testsupport::TestRoots::WriteFile(KakaoFiles::TokenPath(VtKakaoIOS::kAccessFile), "not packed at all");
    testsupport::LogCapture log;
    // A second platform object reads the files anew while it is built, without touching the
    // running bridge.
    VtKakaoIOS reloaded;
    EXPECT_STREQ(VtKakaoIOS::kNoAccessToken, reloaded.AccessToken_Get());
    EXPECT_STREQ(VtKakaoIOS::kNoRefreshToken, reloaded.RefreshToken_Get());
    // One line is logged for the damaged file and none for the missing one. The damaged file is
    // left where it is.
    EXPECT_EQ(1u, log.Count());
    EXPECT_TRUE(std::filesystem::exists(KakaoFiles::TokenPath(VtKakaoIOS::kAccessFile)));
}

TEST_F(KakaoBridge, AccountFailuresBecomeTheirEventsWithTheDescribedError)
{
    // The last field says whether the event brings an error. The sign-in that ends unauthenticated
    // is a failure without one.
    struct Case {
        const char* name;
        std::function<void(KakaoScript&)> arrange;
        std::function<void()> act;
        int event;
        bool described;
    };
    const Case cases[] = {
        {"sign-in fails", [](KakaoScript& s) { s.LoginFails(3, "denied"); }, [] { Bridge()->Account_LogIn(); },
         VtKakao_Event_LogIn_Fail, true},
        {"sign-in ends unauthenticated", [](KakaoScript& s) { s.LoginEndsUnauthenticated(); },
         [] { Bridge()->Account_LogIn(); }, VtKakao_Event_LogIn_Fail, false},
        {"guest sign-in fails", [](KakaoScript& s) { s.Fails("guestLogin", 3, "denied"); },
         [] { Bridge()->Account_LogIn_AsGuest(); }, VtKakao_Event_LogIn_AsGuest_Fail, true},
        {"log-out fails", [](KakaoScript& s) { s.Fails("logout", 3, "denied"); }, [] { Bridge()->Account_LogOut(); },
         VtKakao_Event_LogOut_Fail, true},
        {"unregistration fails", [](KakaoScript& s) { s.Fails("unregister", 3, "denied"); },
         [] { Bridge()->Account_Unregister(); }, VtKakao_Event_Unregister_Fail, true},
        {"the user fails", [](KakaoScript& s) { s.UserFails(3, "denied"); }, [] { Bridge()->Account_GetUserInfo(); },
         VtKakao_Event_UserInfo_Fail, true},
        {"the friends fail", [](KakaoScript& s) { s.FriendsFail(3, "denied"); }, [] { Bridge()->Friend_GetInfo(); },
         VtKakao_Event_FriendInfo_Fail, true},
    };
    // One bridge serves all the cases, so each failure must also leave it able to take the next
    // call.
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        c.arrange(script);
        c.act();
        ASSERT_TRUE(AwaitEvents(1));
        // Runs what is left in the queue, so that a second event for the same failure would break
        // the count below.
        PumpIdle();
        ASSERT_EQ(1u, recorder.events.size());
        EXPECT_EQ(c.event, recorder.events[0].event);
        // The flag tells a receiver whether error data comes along: 1 with an error, 0 without.
        EXPECT_EQ(c.described ? 1 : 0, recorder.events[0].flag);
        EXPECT_EQ(c.described, recorder.events[0].error.has_value());
        // The optional is empty in the undescribed case and must not be dereferenced there.
        if (c.described) {
            EXPECT_EQ(3, recorder.events[0].error->code);
            EXPECT_EQ("denied", recorder.events[0].error->message);
        }
    }
}

TEST_F(KakaoBridge, GuestSignInAndLogOutReportTheirEndsAndLogOutClearsTheTokenFiles)
{
    // Set before the start, so the old guest's id can be asked for without signing in.
    script.PreviousGuest("88123");
    Start();
    EXPECT_STREQ("88123", Bridge()->Account_OldGuestID());
    script.GuestLoginSucceeds("g");
    Bridge()->Account_LogIn_AsGuest();
    ASSERT_TRUE(AwaitEvents(1));
    PumpIdle();
    EXPECT_TRUE(Bridge()->Account_IsValid());
    EXPECT_EQ("g-access", KakaoFiles::ReadToken(VtKakaoIOS::kAccessFile).value_or("none"));

    Bridge()->Account_LogOut();
    // Two in total: the guest sign-in is still in the recorder.
    ASSERT_TRUE(AwaitEvents(2));
    PumpIdle();
    EXPECT_EQ((std::vector<int>{VtKakao_Event_LogIn_AsGuest, VtKakao_Event_LogOut}), Events());
    EXPECT_FALSE(Bridge()->Account_IsValid());
    EXPECT_FALSE(std::filesystem::exists(KakaoFiles::TokenPath(VtKakaoIOS::kAccessFile)));
    EXPECT_FALSE(std::filesystem::exists(KakaoFiles::TokenPath(VtKakaoIOS::kRefreshFile)));
    // Logging out also clears the registration at the client, besides removing both files.
    EXPECT_FALSE(CallsNamed("clearRegistration").empty());
}

TEST_F(KakaoBridge, UserAndFriendRecordsTakeTheirFieldsAndAppFriendsAreAlwaysSupported)
{
    // A 17-digit odd number above 2 to the power of 53. Passing it through a double would change
    // its last digit, so the match below shows that the id stays an integer until it becomes text.
    Json::Value user = KakaoUser(Json::Int64(12345678901234567LL), "Player");
    user["profile_image_url"] = "https://kakao.example/p/me.png";
    user["message_blocked"] = true;
    user["hashed_talk_user_id"] = "";
    script.User(user);
    Json::Value appFriend = KakaoUser("111", "Ann");
    // Contradicts the expected result on purpose: being in the app list outweighs this field,
    // while the same value is kept for a friend outside it.
    appFriend["supported_device"] = false;
    appFriend["friend_nickname"] = "Annie";
    Json::Value otherFriend = KakaoUser("222", "");
    otherFriend["supported_device"] = false;
    Json::Value supportedFriend = KakaoUser("333", "Cid");
    supportedFriend["supported_device"] = true;
    Json::Value others(Json::arrayValue);
    others.append(otherFriend);
    others.append(supportedFriend);
    Json::Value appFriends(Json::arrayValue);
    appFriends.append(appFriend);
    // The other friends come first and the app friends second; swapping them would put the records
    // into the wrong lists.
    script.Friends(others, appFriends);
    Start();

    Bridge()->Account_GetUserInfo();
    // Both requests run together. The recorder keeps user and friends apart, so the order of the
    // two events does not matter.
    Bridge()->Friend_GetInfo();
    ASSERT_TRUE(AwaitEvents(2));
    ASSERT_TRUE(recorder.user);
    EXPECT_STREQ("12345678901234567", recorder.user->UserID_Get());
    EXPECT_STREQ("Player", recorder.user->Nickname_Get());
    EXPECT_STREQ("https://kakao.example/p/me.png", recorder.user->ProfileImageURL_Get());
    EXPECT_TRUE(recorder.user->MessageBlocked_Get());
    EXPECT_STREQ("", recorder.user->HashedTalkUserID_Get());

    ASSERT_TRUE(recorder.friends);
    const VtKakaoFriendList& app = *recorder.friends->List_Get(VtKakaoFriend::kAppFriends);
    const VtKakaoFriendList& rest = *recorder.friends->List_Get(VtKakaoFriend::kOtherFriends);
    ASSERT_EQ(1u, app.size());
    ASSERT_EQ(2u, rest.size());
    EXPECT_TRUE(app[0]->SupportedDevice_Get());
    EXPECT_STREQ("Annie", app[0]->FriendNickname_Get());
    EXPECT_FALSE(rest[0]->SupportedDevice_Get());
    // An empty nickname stays an empty text and does not become null.
    EXPECT_STREQ("", rest[0]->Nickname_Get());
    EXPECT_TRUE(rest[1]->SupportedDevice_Get());
    EXPECT_STREQ("333", rest[1]->UserID_Get());
    EXPECT_EQ(nullptr, recorder.friends->List_Get(2));
}

TEST_F(KakaoBridge, ParametersBecomeTheExecuteAddressOfTheLinkMessage)
{
    Start();
    // Type 0 gets a wait of 5 seconds between messages to the same receiver.
    Bridge()->MessageType_Add(0, 5.0);
    VtKakaoMessage message = Message("111", 0);
    message.Parameter_Add("a", "1");
    message.Parameter_Add("b", "2");
    Bridge()->Message_Send(&message);
    ASSERT_TRUE(AwaitEvents(1));
    Json::Value request = LastLinkMessage();
    EXPECT_EQ("111", request["receiverId"].asString());
    EXPECT_EQ("come play", request["message"].asString());
    // Each parameter becomes key+value and the pairs are joined by an ampersand, in the order they
    // were added.
    EXPECT_EQ("a+1&b+2", request["executeUrl"].asString());
    // The bridge writes the time of sending into the caller's own message.
    EXPECT_DOUBLE_EQ(kBridgeNow, message.Time_Get());

    // Exactly the wait of 5 seconds: 5005 - 5000 = 5 is already enough for the next message.
    now += 5;
    VtKakaoMessage plain = Message("111", 0);
    Bridge()->Message_Send(&plain);
    ASSERT_TRUE(AwaitEvents(2));
    EXPECT_TRUE(LastLinkMessage()["executeUrl"].isNull());
    EXPECT_EQ((std::vector<int>{VtKakao_Event_Message, VtKakao_Event_Message}), Events());
}

TEST_F(KakaoBridge, ASecondMessageBeforeTheFirstOutcomeIsRefusedAtOnce)
{
    Start();
    Bridge()->MessageType_Add(0, 5.0);
    VtKakaoMessage first = Message("111", 0);
    // Another receiver, so the refusal below cannot come from the wait of the first one.
    VtKakaoMessage second = Message("222", 0);
    Bridge()->Message_Send(&first);
    Bridge()->Message_Send(&second);

    // Checked without pumping: the refusal is reported inside Message_Send, ahead of the first
    // message's own outcome.
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(VtKakao_Event_Message_Pending, recorder.events[0].event);
    EXPECT_EQ(1, recorder.events[0].flag);
    ASSERT_TRUE(recorder.events[0].error);
    EXPECT_EQ(-10321, recorder.events[0].error->code);
    EXPECT_EQ("Message Can not send( send after message callback )", recorder.events[0].error->message);
    ASSERT_TRUE(AwaitEvents(2));
    EXPECT_EQ(1u, CallsNamed("sendLinkMessage").size());

    // The first message has now succeeded and was recorded at the same clock time, so 0 of 5
    // seconds have passed. This time the refusal is the time limit, again reported at once.
    VtKakaoMessage again = Message("111", 0);
    Bridge()->Message_Send(&again);
    ASSERT_EQ(3u, recorder.events.size());
    EXPECT_EQ(VtKakao_Event_Message_TimeLimit, recorder.events[2].event);
    EXPECT_EQ(-10320, recorder.events[2].error->code);
}

TEST_F(KakaoBridge, AFailedSendLeavesNoRecordSoTheMessageGoesAgainAtOnce)
{
    Start();
    // A wait of a whole day, so with the clock standing still a recorded attempt would surely
    // block the second send.
    Bridge()->MessageType_Add(0, 86400.0);
    script.Fails("linkMessage", 7, "no route");
    VtKakaoMessage message = Message("111", 0);
    Bridge()->Message_Send(&message);
    ASSERT_TRUE(AwaitEvents(1));
    PumpIdle();
    EXPECT_EQ(VtKakao_Event_Message_Fail, recorder.events[0].event);
    EXPECT_EQ("no route", recorder.events[0].error->message);

    VtKakaoUserInfo receiver;
    receiver.UserID_Set("111");
    // 0 is the time given when the history has no entry for this receiver and type.
    EXPECT_EQ(0.0, Bridge()->MessageHistory_Get()->LastSendTime_Get(receiver, 0));
    // The same message object is sent again, which shows that a failed attempt leaves it usable.
    Bridge()->Message_Send(&message);
    ASSERT_TRUE(AwaitEvents(2));
    // Two requests reached the client, so the second send was stopped neither by the wait nor by
    // the pending check.
    EXPECT_EQ(2u, CallsNamed("sendLinkMessage").size());
}

TEST_F(KakaoBridge, AnUnregisteredTypeWithoutRecordIsSentAndNotRecorded)
{
    Start();
    // Type 9 has not been added, so there is no wait to apply to it. The message goes out, and the
    // history still answers 0 afterwards.
    VtKakaoMessage message = Message("111", 9);
    Bridge()->Message_Send(&message);
    ASSERT_TRUE(AwaitEvents(1));
    EXPECT_EQ(VtKakao_Event_Message, recorder.events[0].event);
    EXPECT_EQ(1u, CallsNamed("sendLinkMessage").size());
    VtKakaoUserInfo receiver;
    receiver.UserID_Set("111");
    EXPECT_EQ(0.0, Bridge()->MessageHistory_Get()->LastSendTime_Get(receiver, 9));
}

TEST_F(KakaoBridge, TemplateMessagesCarryTheirMetaInformation)
{
    Start();
    std::vector<uint8_t> png;
    // 3 by 2 pixels with 4 channels are 3 * 2 * 4 = 24 bytes.
    ASSERT_TRUE(port::PngWriter::Encode(3, 2, 4, std::vector<uint8_t>(24, 200), &png));
    VtKakaoMessage invite = Message("111", 0);
    // Each template call gets a heap copy of its own, so the local message can be extended and
    // used for the second call.
    Bridge()->Platform()->Message_SendInviteMessage_TemplateID_ConnectMessage(new VtKakaoMessage(invite), "t1", "join");
    ASSERT_TRUE(AwaitEvents(1));
    Json::Value request = LastLinkMessage();
    EXPECT_EQ("t1", request["templateId"].asString());
    // With a template the text travels in the meta information, next to the connect text.
    EXPECT_EQ("come play", request["metaInfo"]["message"].asString());
    EXPECT_EQ("join", request["metaInfo"]["connect"].asString());
    // The message has no parameters yet, so no execute address is sent; adding one pair below
    // gives "k+v".
    EXPECT_TRUE(request["executeUrl"].isNull());

    invite.Parameter_Add("k", "v");
    Bridge()->Platform()->Message_SendLinkMessage_TemplateID_ConnectMessage_ImageBuffer_LengthOfImageBuffer(
        new VtKakaoMessage(invite), "t2", "join", png.data(), png.size());
    ASSERT_TRUE(AwaitEvents(2));
    request = LastLinkMessage();
    // The width shows that the PNG bytes were decoded into an image of 3 by 2 and not just passed
    // on.
    EXPECT_EQ(3, request["metaInfo"]["image"]["width"].asInt());
    EXPECT_EQ("k+v", request["executeUrl"].asString());
}

TEST_F(KakaoBridge, AStoryNeedsItsImageFile)
{
    Start();
    testsupport::LogCapture log;
    VtKakaoPostStoryMessage story{"my story", m_roots.Home(), "missing.png", {}};
    Bridge()->Platform()->PostStory(story);
    // Lets anything queued run first, so that the missing event and the missing call below mean
    // something.
    PumpIdle();
    EXPECT_TRUE(log.Contains("VtKakaoIOS::PostStory() Error! ImageFile is not Exist."));
    // A missing image is reported in the log alone; a caller waiting for an event would get none.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(CallsNamed("showStory").empty());

    // 4 by 2 pixels with 4 channels make 32 bytes. The name is then corrected in the same story,
    // so the image is the one thing that changed.
    ASSERT_TRUE(port::PngWriter::Write(m_roots.Home() + "/story.png", 4, 2, std::vector<uint8_t>(32, 90)));
    story.imageFileName = "story.png";
    Bridge()->Platform()->PostStory(story);
    ASSERT_TRUE(AwaitEvents(1));
    EXPECT_EQ(VtKakao_Event_PostStory, recorder.events[0].event);
    Json::Value shown;
    const std::string call = CallsNamed("showStory").at(0);
    Json::Reader().parse(call.substr(call.find(' ') + 1), shown);
    EXPECT_EQ(4, shown["image"]["width"].asInt());
    EXPECT_EQ("my story", shown["text"].asString());
    // The key is in lower case here, unlike the executeUrl of link messages, and the value is
    // compared exactly as it is sent.
    EXPECT_EQ("custum_var=2", shown["metaInfo"][1]["executeurl"].asString());
    // The story view is closed once after posting.
    EXPECT_EQ(1u, CallsNamed("closeStory").size());
}

TEST_F(KakaoBridge, BeforeInitializeNothingIsReachedAndEventsGoToTheCallbackWithoutListener)
{
    EXPECT_FALSE(Bridge()->HandleOpenUrl("kakao12345678901234567://exec"));
    // Null and not the placeholder text, which appears once the bridge has started.
    EXPECT_EQ(nullptr, Bridge()->AccessToken_Get());
    EXPECT_EQ(nullptr, Bridge()->Account_OldGuestID());
    EXPECT_FALSE(Bridge()->Account_IsValid());
    Start();
    // The address is accepted when it begins with the app's own redirect address, whatever query
    // follows; another scheme is turned down.
    EXPECT_TRUE(Bridge()->HandleOpenUrl("kakao12345678901234567://exec?code=1"));
    EXPECT_FALSE(Bridge()->HandleOpenUrl("other://exec"));

    // The callback is a plain function, so its lambda cannot capture and needs a static vector. It
    // is cleared because it would keep its contents if the test ran again in the same process.
    static std::vector<int> received;
    received.clear();
    Bridge()->Callback_Set([](int event, int, void*) { received.push_back(event); });
    // The recorder is still attached and takes the event, so the callback gets nothing.
    Bridge()->SystemCallback(VtKakao_Event_Message, 0, nullptr);
    EXPECT_TRUE(received.empty());
    Bridge()->Listener_Set(nullptr);
    Bridge()->Callback_Set([](int event, int, void*) { received.push_back(event); });
    Bridge()->SystemCallback(VtKakao_Event_Message, 0, nullptr);
    EXPECT_EQ(std::vector<int>{VtKakao_Event_Message}, received);
    // Just the first of the two events reached the recorder; the second went to the callback after
    // the listener was removed.
    EXPECT_EQ(1u, recorder.events.size());
}

} // namespace
