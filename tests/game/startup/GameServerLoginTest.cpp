/*
 * Plays log-ins against a fake game server, as a guest through the on-screen buttons or as a
 * platform account through a scripted publisher, and checks both sides of the exchange. The
 * server's record shows which scripts were asked, in what order and with which parameters; the
 * managers, the popups and the start-up step show what the game made of the answers. Tests queue
 * special replies before signing in and then run frames until a given request or message turns up.
 * A request for the player data marks a log-in that went through, and its absence one that was
 * refused or given up.
 */
#include "engine/platform/device/VtNotificationManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/bridges/VtCorvaneSUser.h"
#include "game/social/hub/PopupSocial.h"
#include "game/startup/SceneUpdate.h"
#include "port/core/Clock.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/PublisherScript.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::FakeRequestRecord;
using testsupport::GameServerFake;
using testsupport::MinimumGameData;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::PublisherScript;
using testsupport::StartupDriver;
using testsupport::StartupServers;
using testsupport::TestRoots;
using testsupport::XmlReply;

// The limit for one wait; a test that waits several times can run for longer.
constexpr int kLoginFrames = 900;
// Turns game seconds into frames for the checks on the time between attempts.
constexpr int kFramesPerSecond = 60;

// Gives a number and not a yes or no, so that a message shown twice can be told from one shown
// once. Type and text must both match.
int MessageBoxesWithText(const std::string& text)
{
    int count = 0;
    for (const PopupListing& popup : PopupInspector::List())
        count += popup.type == kPopupMessageBox && popup.text == text ? 1 : 0;
    return count;
}

class GameServerLogin : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(driver.SkipPatching(&error)) << error;
        servers.ListArchives({});
        // The replies carry these keys in "szMessage", and the tests look for the texts on the
        // right: "maintenance" is shown as "Down for maintenance."
        driver.UseTexts({{"login_refused", "You may not sign in."},
                         {"withdraw_question", "Cancel the withdrawal?"},
                         {"maintenance", "Down for maintenance."}});
    }

    // The time source is global and would outlast the fixture, so the fixed clock one test
    // installs is taken out after each test.
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    void SignInAsGuest()
    {
        ASSERT_TRUE(driver.StartToLoginButtons(kLoginFrames));
        // Button 1 is the guest's. It is tapped in the middle, and the two frames give its message
        // box time to open before that box's button is clicked.
        const VtRect guest = driver.StartupScene()->GetLoginButtonRect(1);
        driver.Host().Tap(guest.x + guest.width / 2, guest.y + guest.height / 2);
        driver.Frames(2);
        ASSERT_TRUE(driver.ClickPopupButton(driver.FindPopup(kPopupMessageBox), PopupWindow::kMessageButton));
    }

    void SignInWithPlatform(const PublisherScript::Account& account)
    {
        // The publisher's answer is played once the log-in buttons are up, so the flow is at the
        // step that waits for it.
        ASSERT_TRUE(driver.StartToLoginButtons(kLoginFrames));
        PublisherScript::SignIn(account);
    }

    // Returns copies in order of arrival, so a caller can hold on to them while further requests
    // are recorded.
    std::vector<FakeRequestRecord> RequestsOf(const std::string& script) const
    {
        std::vector<FakeRequestRecord> found;
        for (const FakeRequestRecord& request : servers.Server().Requests())
            if (request.script == script)
                found.push_back(request);
        return found;
    }

    // Game scripts in the order they arrived.
    std::vector<std::string> Scripts() const
    {
        // Requests without a script name and the patch information are left out, so a test can
        // compare the whole list with the log-in's own scripts.
        std::vector<std::string> scripts;
        for (const FakeRequestRecord& request : servers.Server().Requests())
            if (!request.script.empty() && request.script != "patch_information_real")
                scripts.push_back(request.script);
        return scripts;
    }

    // `count` is the total since the servers started, not the number of new requests; asking for 1
    // after one has arrived is met at once.
    bool RunUntilRequested(const std::string& script, size_t count = 1)
    {
        return driver.RunUntil([&] { return RequestsOf(script).size() >= count; }, kLoginFrames);
    }

    // Three failed attempts of `script` (each answered by `answerFailure`) end with the
    // message, two seconds apart and without a fourth attempt.
    void ExpectGivesUpAfterThreeAttempts(const std::string& script, bool platform,
                                         const std::function<void()>& answerFailure, const std::string& message)
    {
        // All three failures are queued before the sign-in, so no attempt can meet the fake's
        // usual answer first.
        for (int attempt = 0; attempt < 3; ++attempt)
            answerFailure();
        if (platform)
            SignInWithPlatform(PublisherScript::Account());
        else
            SignInAsGuest();
        ASSERT_TRUE(RunUntilRequested(script));
        const int first = driver.Host().FrameCount();
        ASSERT_TRUE(RunUntilRequested(script, 2));
        // Two seconds are 120 frames; two are allowed for the frames in which the requests are
        // noticed, so 118 is enough.
        EXPECT_GE(driver.Host().FrameCount() - first, 2 * kFramesPerSecond - 2) << "two game seconds apart";
        ASSERT_TRUE(driver.RunUntil([&] { return MessageBoxesWithText(message) == 1; }, kLoginFrames));

        // Twice the gap between attempts, long enough for a fourth to arrive if the flow still
        // meant to send one.
        driver.Frames(4 * kFramesPerSecond);
        EXPECT_EQ(3u, RequestsOf(script).size());
        EXPECT_TRUE(RequestsOf("player_data_req").empty());
        EXPECT_FALSE(SocialManager::GetInstance()->IsLoggedIn());
        EXPECT_EQ(SceneUpdate::kStepLogin, driver.Step()) << "back to the log-in buttons";
        // The waiting indicator must have gone along with the attempt, leaving the log-in buttons
        // free to use.
        EXPECT_EQ(nullptr, PopupManager::GetInstance()->FindPopupByType(kPopupNetworkIndicator));
    }

    // Plants the twenty stage-rank files, logs in with the fake's e-mail while `stored` is
    // the account's e-mail, and tells whether the files are still there.
    bool StageRankFilesKeptFor(const std::string& stored)
    {
        const std::string folder = driver.SaveFolder() + "/stagerank/";
        for (int index = 0; index < SceneUpdate::kStageRankFiles; ++index) {
            char name[32];
            // Gives sr00.dat, sr01.dat and so on; the count further down goes by the "sr" prefix.
            std::snprintf(name, sizeof name, "sr%02d.dat", index);
            TestRoots::WriteFile(folder + name, "rank");
        }
        // Set after the files are written and before the log-in, whose reply brings the e-mail it
        // is compared with.
        UserDataManager::GetInstance()->SetEmail(stored.c_str());
        SignInAsGuest();
        // The player data is asked for after the log-in's answer has been handled, so by now the
        // files have been either deleted or spared.
        EXPECT_TRUE(RunUntilRequested("player_data_req"));
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            kept += entry.path().filename().string().rfind("sr", 0) == 0 ? 1 : 0;
        // The cache goes as a whole or stays as a whole; a part left behind fails here and would
        // otherwise be returned as "not kept".
        EXPECT_TRUE(kept == 0 || kept == SceneUpdate::kStageRankFiles) << kept;
        // Whichever way the files went, the account now holds the e-mail from the server.
        EXPECT_STREQ(servers.Game().Player().email.c_str(), UserDataManager::GetInstance()->GetEmail());
        return kept == SceneUpdate::kStageRankFiles;
    }

    StartupDriver driver;
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

TEST_F(GameServerLogin, AGuestSkipsThePlatformLoginAndSendsItsLoginTypeSavedFirst)
{
    SignInAsGuest();
    ASSERT_TRUE(RunUntilRequested("player_data_req"));
    // The whole list is compared, so a "cs_login" or "random_friends" request would fail the test.
    EXPECT_EQ((std::vector<std::string>{"login_kakao", "player_data_req"}), Scripts());
    const FakeRequestRecord login = RequestsOf("login_kakao")[0];
    EXPECT_EQ("1", login.params.at("byGuest"));
    EXPECT_EQ("30", login.params.at("byCarrierID"));
    EXPECT_EQ("70", login.params.at("byPlatformID"));
    EXPECT_EQ("v1.0.6", login.params.at("szAppVersion"));
    EXPECT_EQ("n1.0.1", login.params.at("szNetVersion"));
    EXPECT_EQ("iOS Unknown", login.params.at("szHandset"));
    // The guest's id serves as the e-mail, which lets the server find the same account at the next
    // log-in.
    EXPECT_EQ(SocialManager::GetInstance()->GetMyUser()->m_szId, login.params.at("szEmail"));
    EXPECT_EQ(login.params.at("szEmail"), login.params.at("szOldEmail")) << "the device's guest id";

    // Set up again before reading, so that the log-in type has to come from what was saved and not
    // from the manager used so far.
    UserDataManager::Initialize();
    EXPECT_EQ(1, UserDataManager::GetInstance()->GetLoginType()) << "saved with the account";
}

TEST_F(GameServerLogin, APlatformAccountLogsInWithItsTokenAndTopsUpItsFriends)
{
    // Brackets and blank are in the form the device hands over; the log-in must send "ab12cd34".
    VtNotificationManager::GetInstance()->DeviceToken_Set("<ab12 cd34>");
    PublisherScript::Account account;
    // Holds the two characters that part form fields. Sent unescaped, it would cut the nickname
    // short and bring in a second "szEmail".
    account.nickname = "x&szEmail=y";
    SignInWithPlatform(account);
    ASSERT_TRUE(RunUntilRequested("player_data_req"));

    EXPECT_EQ((std::vector<std::string>{"cs_login", "random_friends", "login_kakao", "player_data_req"}), Scripts());
    const FakeRequestRecord csLogin = RequestsOf("cs_login")[0];
    EXPECT_EQ("token-42", csLogin.params.at("UserToken"));
    EXPECT_EQ("qzat0000000042", csLogin.params.at("CN"));
    const FakeRequestRecord friends = RequestsOf("random_friends")[0];
    // The list is filled up to 22: with 2 placeholders there, 20 are asked for. The fake returns
    // two, which makes the 4 friends counted below.
    EXPECT_EQ("20", friends.params.at("needcount")) << "two placeholders are listed";
    EXPECT_EQ("100042", friends.params.at("email"));
    const FakeRequestRecord login = RequestsOf("login_kakao")[0];
    EXPECT_EQ("2", login.params.at("byGuest"));
    EXPECT_EQ("x&szEmail=y", login.params.at("szNickname")) << "one member, as given";
    EXPECT_EQ("100042", login.params.at("szEmail"));
    EXPECT_EQ("qzat0000000042", login.params.at("szCN"));
    EXPECT_EQ("ab12cd34", login.params.at("szToken"));

    SocialManager* social = SocialManager::GetInstance();
    ASSERT_EQ(4, social->GetFriendCount()) << "the two random players joined the placeholders";
    EXPECT_STREQ("Wren", social->GetFriend(2)->m_szNickname);
    EXPECT_EQ(SocialUser::kRandomUser, social->GetFriend(3)->m_nKind);
    // Too large for 32 bits, so the id has to stay a 64-bit number from the reply to the friend
    // list.
    EXPECT_EQ(7000000000002, social->GetFriend(3)->m_llId);
}

TEST_F(GameServerLogin, TwentyTwoListedFriendsAskForNoRandomPlayers)
{
    SignInWithPlatform(PublisherScript::Account());
    // Twenty friends and the two placeholders make 22, which leaves nothing to ask for. The ids
    // 501 to 520 are all different, so none is merged with another.
    for (int n = 1; n <= 20; ++n) {
        auto buddy = std::make_unique<SocialUser>();
        buddy->m_nKind = SocialUser::kPlayingFriend;
        buddy->m_llId = 500 + n;
        SocialManager::GetInstance()->AddOrMergeUser(std::move(buddy));
    }
    // The log-in comes after the random friends in the flow's order, so once it has arrived their
    // request can no longer be on its way.
    ASSERT_TRUE(RunUntilRequested("login_kakao"));
    EXPECT_TRUE(RequestsOf("random_friends").empty());
}

TEST_F(GameServerLogin, AGuestAccountHandsThePublisherBridgeAKeyMadeOfItsSequenceNumber)
{
    SignInAsGuest();
    ASSERT_TRUE(RunUntilRequested("player_data_req"));
    const VtCorvaneSUser* user = VtCorvaneS::GetInstance()->UserInfo_Get();
    ASSERT_NE(nullptr, user);
    // The sequence number 42 padded with zeros behind a fixed prefix, the same form a platform
    // account sends as its "CN".
    EXPECT_EQ("qzat0000000042", user->userKey);
    EXPECT_EQ("Tester", user->secondText);
    EXPECT_EQ(42, UserDataManager::GetInstance()->GetUserSeq());
}

// The reply's values for the social hub: ranking week and refresh, gift switch, the
// cross-promotion report and the attendance card, whose reward days stay as received.
TEST_F(GameServerLogin, ASuccessfulLoginKeepsTheSocialHubsValues)
{
    const double now = 1709640000.0;
    // Time stands still, so the refresh moment can be checked exactly: 1709640000 + 600 seconds,
    // however many frames the log-in takes.
    port::Clock::SetRealTimeSource([now] { return now; });
    XmlReply reply = XmlReply()
                         .Int("bySuccess", 1)
                         .Int("nSeq", 42)
                         .Int("bGuest", 1)
                         .Int("nWeekNum", 12)
                         .Int("nRankRefreshSec", 600)
                         .Int("byGiftEnable", 0)
                         .Int("byAttendanceCnt", 3);
    // The arguments are day, type and reward, as the checks below read them. The second row has
    // day 0 and type 0 and must still be kept, in second place.
    reply.Row("AttendanceInfo", GameServerFake::AttendanceRow(7, 2, 50))
        .Row("AttendanceInfo", GameServerFake::AttendanceRow(0, 0, 5));
    servers.Server().QueueReply("login_kakao", reply);
    SignInAsGuest();
    ASSERT_TRUE(RunUntilRequested("player_data_req"));

    EXPECT_EQ(12, rankWeekNumber);
    EXPECT_DOUBLE_EQ(now + 600, rankRefreshTime);
    UserDataManager* data = UserDataManager::GetInstance();
    EXPECT_FALSE(data->IsGiftEnabled());
    EXPECT_EQ(2, data->GetCrossPromotionState());
    const AttendanceRecord* attendance = data->GetAttendance();
    // The count is the reply's own "byAttendanceCnt", not the number of rows: 3 against 2.
    EXPECT_EQ(3, attendance->attendanceCount);
    ASSERT_EQ(2u, attendance->rewards.size());
    EXPECT_EQ(7, attendance->rewards[0].rewardDay);
    EXPECT_EQ(2, attendance->rewards[0].rewardType);
    EXPECT_EQ(50, attendance->rewards[0].reward);
    EXPECT_EQ(5, attendance->rewards[1].reward);
}

TEST_F(GameServerLogin, AWithdrawingAccountIsOfferedTheCancelAndSignedOut)
{
    // Result 2 stands for an account being withdrawn; the message is a question, not a plain
    // refusal.
    servers.Server().QueueReply("login_kakao", XmlReply().Int("bySuccess", 2).Text("szMessage", "withdraw_question"));
    SignInAsGuest();
    ASSERT_TRUE(driver.RunUntil([] { return MessageBoxesWithText("Cancel the withdrawal?") == 1; }, kLoginFrames));
    const int prompt = driver.FindPopup(kPopupMessageBox);
    // Two buttons, one to agree and one to close, in exactly this order.
    EXPECT_EQ((std::vector<int>{PopupWindow::kMessageButton, PopupWindow::kCloseButton}),
              PopupInspector::Find(prompt)->ButtonIds());
    EXPECT_FALSE(SocialManager::GetInstance()->IsLoggedIn());
    EXPECT_EQ(SceneUpdate::kStepLogin, driver.Step()) << "through step 22 back to the log-in buttons";
    EXPECT_TRUE(RequestsOf("player_data_req").empty());
}

TEST_F(GameServerLogin, TwoRefusalsInARowShowOneMessage)
{
    // The same refusal is queued twice, so that the second log-in is turned down while the first
    // message is still open.
    const XmlReply refusal = XmlReply().Int("bySuccess", 3).Text("szMessage", "login_refused");
    servers.Server().QueueReply("login_kakao", refusal);
    servers.Server().QueueReply("login_kakao", refusal);
    SignInAsGuest();
    ASSERT_TRUE(driver.RunUntil([] { return MessageBoxesWithText("You may not sign in.") == 1; }, kLoginFrames));
    EXPECT_FALSE(SocialManager::GetInstance()->IsLoggedIn());

    // The refusal has signed the player out. Setting the state back by hand makes the flow send
    // the second log-in.
    SocialManager::GetInstance()->SetLoggedIn(true);
    ASSERT_TRUE(RunUntilRequested("login_kakao", 2));
    // The wait above ends when the request arrives; these frames let its answer be read and a
    // second box open, if one were to.
    driver.Frames(30);
    EXPECT_EQ(1, MessageBoxesWithText("You may not sign in."));
    // Counts popups of every type, so a second one with another text would be noticed as well.
    EXPECT_EQ(1, PopupManager::GetInstance()->GetCount());
}

TEST_F(GameServerLogin, APlatformLoginAnsweredZeroThreeTimesGivesUp)
{
    // The reply carries no message of its own, so the text expected is the game's general one.
    ExpectGivesUpAfterThreeAttempts(
        "cs_login", true, [this] { servers.Server().QueueReply("cs_login", XmlReply().Int("ret", 0)); },
        "The network is unstable.");
    // The game server's log-in must not be tried once the platform's has failed.
    EXPECT_TRUE(RequestsOf("login_kakao").empty());
}

TEST_F(GameServerLogin, ALoginAnsweredWithoutServerThreeTimesGivesUp)
{
    // This is well-formed XML, but without the elements a log-in reply has; it counts as a failed
    // attempt and not as a refusal.
    ExpectGivesUpAfterThreeAttempts(
        "login_kakao", false, [this] { servers.Server().QueueRawReply("login_kakao", "<maintenance/>"); },
        "The network is unstable.");
}

TEST_F(GameServerLogin, ALoginAnsweredWithoutResultThreeTimesShowsTheServersMessage)
{
    // No "bySuccess" here, so the attempt is repeated like the others, but the message the server
    // did send takes the place of the general one.
    ExpectGivesUpAfterThreeAttempts(
        "login_kakao", false,
        [this] { servers.Server().QueueReply("login_kakao", XmlReply().Text("szMessage", "maintenance")); },
        "Down for maintenance.");
}

TEST_F(GameServerLogin, AnotherAccountsEmailDeletesTheStageRankCache)
{
    EXPECT_FALSE(StageRankFilesKeptFor("someone-else"));
}

TEST_F(GameServerLogin, TheSameEmailKeepsTheStageRankCache)
{
    // Takes the e-mail from the fake itself, so that the stored one and the one in the reply are
    // equal.
    EXPECT_TRUE(StageRankFilesKeptFor(servers.Game().Player().email));
}

TEST_F(GameServerLogin, ThePushTokenIsSavedWhenMissingOrChanged)
{
    struct Case {
        const char* name;
        // Null: no file, no token.
        const char* saved;
        const char* device;
        const char* after;
    };
    // A device token replaces a missing or different saved one, as "old1" becomes "abcd"; having
    // none on the device leaves "old1" alone.
    const Case cases[] = {
        {"NoneSaved", nullptr, "abcd", "abcd"},
        {"Same", "abcd", "abcd", "abcd"},
        {"Changed", "old1", "abcd", "abcd"},
        {"NoneConfigured", nullptr, nullptr, nullptr},
        {"NoneNowKeepsTheSaved", "old1", nullptr, "old1"},
    };
    // Starting is enough, with no sign-in: each case calls the token step directly.
    driver.Start();
    UserDataManager* data = UserDataManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one save folder, so each sets its own start. Null must also remove the
        // file: "NoneConfigured" comes after a case that left "abcd" saved, and expects no file.
        data->SavePushId(c.saved);
        VtNotificationManager::GetInstance()->DeviceToken_Set(c.device ? c.device : "");
        driver.StartupScene()->SyncPushToken();
        const std::unique_ptr<char[]> saved = data->LoadPushId();
        if (c.after) {
            ASSERT_NE(nullptr, saved);
            EXPECT_STREQ(c.after, saved.get());
        } else {
            EXPECT_EQ(nullptr, saved);
            EXPECT_FALSE(std::filesystem::exists(driver.SaveFolder() + "/rx_cvnGCM.dat"));
        }
    }
}

} // namespace
