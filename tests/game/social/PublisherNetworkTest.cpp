// The publisher platform's network end to end: the platform sign-in against the publisher
// and Facebook fakes, the guest identity a later sign-in takes over, the platform-failure
// alert and its restart, and messages with their history.

#include "engine/platform/device/VtAdtrace.h"
#include "game/foundation/managers/Social.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/bridges/VtFacebook.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/AdAttributionClient.h"
#include "port/core/Clock.h"
#include "tests/game/social/FacebookFriendQuery.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/player/LocalSaveFiles.h"
#include "tests/support/player/MessageHistoryFileWriter.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/sdk/SdkEnvironment.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::FacebookScript;
using testsupport::SocialNetworkFixture;

// The scripted answer is registered under this exact text, including the space at its end.
constexpr const char* kProfileQuery = "SELECT uid, name, pic_square FROM user WHERE uid = me() ";
constexpr const char* kPlayerUid = "100077";

// Runs the real social manager and network against scripted publisher and Facebook services. The
// first Social() call starts the platform, so scripts have to be in place before it. Replies and
// queued work move only while a test pumps, and results are read from the manager's event codes,
// its records or the files it leaves behind.
class PublisherNetwork : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // Captures the fixture, so TearDown has to replace this source before now is destroyed.
        port::Clock::SetRealTimeSource([this] { return now; });
        environment.Configure(std::string("corvanes"));
        UserDataManager::Initialize();
    }
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    static SocialManager* Social() { return SocialManager::GetInstance(); }
    // Gives null when the manager's current network is of another type, which is why callers check
    // it.
    static SocialCorvaneS* Network() { return dynamic_cast<SocialCorvaneS*>(Social()->GetNetwork()); }
    static bool Pump(const std::function<bool()>& done) { return testsupport::ReplyPump::Until(done, nullptr); }
    // Returns once no main-thread work is waiting, so a test can tell what a call has finally
    // caused.
    static void PumpIdle()
    {
        testsupport::ReplyPump::Until([] { return !port::MainThreadQueue::HasPending(); }, nullptr);
    }
    // Pops codes until one of `codes` comes.
    static bool PumpUntilCode(std::vector<int> codes)
    {
        // The flag is shared rather than held by value: the lambda cannot change its own copies,
        // and the result has to survive from one pump turn to the next.
        auto found = std::make_shared<bool>(false);
        return Pump([codes, found] {
            // A code of -1 means the queue is empty for this turn, and pumping goes on. Codes
            // popped on the way are discarded, so a test that needs the full sequence uses PopAll
            // instead.
            for (int code = Social()->PopEventCode(); !*found && code != -1; code = Social()->PopEventCode())
                *found = std::find(codes.begin(), codes.end(), code) != codes.end();
            return *found;
        });
    }
    // Empties the queue and keeps the order. It does not pump, so it sees only the codes that have
    // already been raised.
    static std::vector<int> PopAll()
    {
        std::vector<int> codes;
        for (int code = Social()->PopEventCode(); code != -1; code = Social()->PopEventCode())
            codes.push_back(code);
        return codes;
    }

    // The player's Facebook account at the publisher, the Facebook log-in and the queries.
    void ScriptFacebookPlayer()
    {
        testsupport::FakeAccount account;
        account.cn = "1001";
        account.facebookId = kPlayerUid;
        account.facebookIdSetting = true;
        environment.Publisher().Accounts().AddFacebookAccount(account);
        facebook.LoginOpens("fb-token");
        Json::Value me(Json::objectValue);
        me["id"] = kPlayerUid;
        facebook.GraphResult("me", me);
        Json::Value profile(Json::arrayValue);
        // A query answers with an array of rows, so even the single own profile is wrapped in one.
        profile.append(Json::Value(Json::objectValue));
        // The same id as kPlayerUid, but as a 64-bit number, while the graph answer above carries
        // it as text.
        profile[0]["uid"] = Json::Int64(100077);
        profile[0]["name"] = "Player";
        // The last part of this address, "me.jpg", is the image file name the own record is
        // expected to hold.
        profile[0]["pic_square"] = "https://graph.example/pic/me.jpg";
        facebook.FqlAnswer(kProfileQuery, profile);
        facebook.FqlAnswer(FriendQuery(0), FacebookScript::FriendRows(3));
    }

    // A signed-in Facebook player whose messages reach the Facebook client directly.
    void SignedInForMessages()
    {
        // The Facebook session is open from the start, so no log-in dialog has to be scripted.
        // This must come before the first Social() call.
        facebook.StartOpen("fb-token");
        Social();
        // The platform starts over the network; signing out before it has started fails.
        ASSERT_TRUE(Pump([] { return g_bPlatformReady.load(); })) << "the platform started";
        // Drains the work left over from start-up, so that later counts of Facebook calls contain
        // only what the messages cause.
        PumpIdle();
        // Sets the own id directly because no sign-in runs here. The history file is later looked
        // up under this same id.
        VtFacebook::GetInstance()->MyInfo_Set(kPlayerUid, "Player", "");
    }

    double now = 1.7e9;
    testsupport::SdkEnvironment environment;
    FacebookScript facebook;
};

// Follows a full sign-in to its codes, own record, friend counts and attribution report, then
// signs in again to show that nothing is doubled.
TEST_F(PublisherNetwork, APlatformSignInGivesTheOwnRecordThenTheFriends)
{
    ScriptFacebookPlayer();
    // Social() is called inside the condition, so the first turn creates the manager and later
    // turns wait for the platform.
    ASSERT_TRUE(Pump([] { return Social() && g_bPlatformReady.load(); }));
    EXPECT_TRUE(Social()->LogIn());
    ASSERT_TRUE(Pump([] { return Social()->IsLoggedIn(); }));

    // The order matters as well as the set: the codes have to come out exactly as 0, 10, 6.
    EXPECT_EQ((std::vector<int>{0, 10, 6}), PopAll());
    EXPECT_TRUE(Social()->IsLoginReady());
    const SocialUser* me = Social()->GetMyUser();
    ASSERT_NE(nullptr, me);
    EXPECT_STREQ(kPlayerUid, me->m_szId);
    EXPECT_STREQ("1001", me->m_szUserKey);
    ASSERT_NE(nullptr, VtCorvaneS::GetInstance()->UserToken_Get());
    EXPECT_EQ(VtCorvaneS::GetInstance()->UserToken_Get(), me->m_pszUserToken);
    // The line above compares the text; this one compares addresses. Equal text at different
    // addresses shows that the record does not depend on the bridge's token storage.
    EXPECT_NE(static_cast<const void*>(VtCorvaneS::GetInstance()->UserToken_Get()),
              static_cast<const void*>(me->m_pszUserToken.c_str()))
        << "the record keeps its own copy";
    EXPECT_STREQ("me.jpg", me->m_szImageFile);
    // Friend 1 plays, friends 2 and 3 do not; the two placeholders come first.
    EXPECT_EQ(3, Social()->GetFriendCount());
    // Of the three rows, one friend plays and makes 3 together with the two placeholders; the
    // other two are counted here.
    EXPECT_EQ(2, Social()->GetNonPlayingFriendCount());
    // Searches all reports, since others may have been sent before or after the sign-in one.
    bool reported = false;
    for (const port::AdAttributionReport& report : port::AdAttributionClient::Reports())
        reported = reported || (report.kind == "action" && report.first == "fb_signin" && report.second == "true");
    EXPECT_TRUE(reported);

    // Signing in again (the stored session now) adds nobody twice.
    Social()->SetLoggedIn(false);
    EXPECT_TRUE(Social()->LogIn());
    ASSERT_TRUE(Pump([] { return Social()->IsLoggedIn(); }));
    EXPECT_EQ((std::vector<int>{0, 10, 6}), PopAll());
    // Same numbers as after the first sign-in: adding the friends again would have raised them.
    EXPECT_EQ(3, Social()->GetFriendCount());
    EXPECT_EQ(2, Social()->GetNonPlayingFriendCount());
    ASSERT_NE(nullptr, Social()->GetMyUser());
    EXPECT_STREQ(kPlayerUid, Social()->GetMyUser()->m_szId);
}

TEST_F(PublisherNetwork, APlatformSignInAfterAGuestOneTakesOverTheGuestId)
{
    ScriptFacebookPlayer();
    ASSERT_TRUE(Pump([] { return Social() && g_bPlatformReady.load(); }));
    EXPECT_TRUE(Social()->LogInAsGuest());
    const SocialUser* guest = Social()->GetMyUser();
    ASSERT_NE(nullptr, guest);
    // Copied because the platform sign-in replaces the guest's record, and the text is still
    // needed afterwards.
    const std::string guestId = guest->m_szId;
    EXPECT_EQ('9', guestId[0]);
    EXPECT_EQ(19u, guestId.size());
    EXPECT_TRUE(SaveFileExists("olduser"));
    // Only the owner may read or write the file that holds the guest id.
    EXPECT_EQ(0600u, static_cast<unsigned>(std::filesystem::status(SaveFile("olduser")).permissions()) & 0777u);

    EXPECT_TRUE(Social()->LogIn());
    ASSERT_TRUE(Pump([] { return Social()->IsLoginReady(); }));
    // Once the platform account has taken over, the file is gone and the guest id lives on only as
    // the old guest id in the manager.
    EXPECT_FALSE(SaveFileExists("olduser"));
    // The id has to fit a signed 64-bit number. With 19 digits and a leading 9 that holds only up
    // to 9223372036854775807; std::stoll throws above it.
    EXPECT_EQ(std::stoll(guestId), Social()->GetOldGuestId());
    EXPECT_STREQ(kPlayerUid, Social()->GetMyUser()->m_szId);
}

TEST_F(PublisherNetwork, AStoredGuestAccountIsReused)
{
    // For a guest login type, the email field is where the stored guest id is read from. Both
    // fields must be set before the guest sign-in, or a stored account would not be recognised.
    UserDataManager::GetInstance()->SetEmail("9000000000000000042");
    UserDataManager::GetInstance()->SetLoginType(SocialCorvaneS::kGuestLoginType);
    Social()->LogInAsGuest();
    ASSERT_NE(nullptr, Social()->GetMyUser());
    EXPECT_STREQ("9000000000000000042", Social()->GetMyUser()->m_szUserKey);
    EXPECT_EQ(9000000000000000042LL, Social()->GetOldGuestId());
}

// An unusable player save loses no guest account: the id comes from "olduser", else from
// the set-aside save where it still reads, one line says which, and "olduser" keeps it.
TEST_F(PublisherNetwork, AGuestIdOutlivesAnUnusablePlayerSave)
{
    using testsupport::LocalSaveFiles;
    const std::string oldId = "9000000000000000077";
    // The save is unusable as a whole but still carries a readable guest id at its usual place.
    std::string unusableWithId = LocalSaveFiles::PrivateData(103, 500);
    // Replaces exactly as many bytes as it inserts, so everything behind the email keeps its
    // offset.
    unusableWithId.replace(LocalSaveFiles::kEmailOffset, oldId.size(), oldId);
    // The login type is one of the 4-byte profile words, hence the index times 4. It marks the
    // planted id as a guest's.
    LocalSaveFiles::PutInt32(&unusableWithId, LocalSaveFiles::kProfileWordsOffset + 4 * ProfileBlock::kLoginTypeWord,
                             SocialCorvaneS::kGuestLoginType);
    // The first case has the id only in "olduser"; the second has no such file and the id only in
    // the save.
    const struct {
        const char* what;
        std::string save;
        bool oldUserFile;
        const char* line;
    } cases[] = {{"olduser", LocalSaveFiles::PrivateData(99), true, "(id kept in olduser)"},
                 {"the set-aside save", unusableWithId, false, "(id kept in the set-aside player save)"}};
    for (const auto& c : cases) {
        // The guest sign-in of the first case leaves an "olduser" file. Unless it is removed, the
        // second case would find the id there and never look at the set-aside save.
        std::filesystem::remove_all(SaveFolder());
        PlantSaveFile("rx_private.xml", LocalSaveFiles::PrivateXml({}, {}));
        PlantSaveFile("rx_private_data.dat", c.save);
        if (c.oldUserFile)
            PlantSaveFile("olduser", oldId);
        // Has to run after the files are planted, because this is where the player data is set up
        // from them.
        UserDataManager::Initialize();
        testsupport::LogCapture log;
        Social()->LogInAsGuest();
        ASSERT_NE(nullptr, Social()->GetMyUser()) << c.what;
        EXPECT_EQ(oldId, Social()->GetMyUser()->m_szUserKey) << c.what;
        std::string kept;
        testsupport::TestRoots::ReadFile(SaveFile("olduser"), &kept);
        // In the second case the file was not planted, so the sign-in itself must have written it
        // for the next time.
        EXPECT_EQ(oldId, kept) << c.what;
        const std::vector<std::string> lines = log.Lines();
        // Matches part of a line and wants exactly one, so the source of the id is reported once
        // and not repeated.
        EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(c.line) != std::string::npos; }))
            << c.what;
    }
}

TEST_F(PublisherNetwork, APlatformFailureShowsOneAlertWhoseOkRestartsAndInitialisesAgain)
{
    ASSERT_TRUE(Pump([] { return Social() && g_bPlatformReady.load(); }));
    // The failure is raised twice in a row, so that a second alert on top of the first would show
    // up in the count below.
    VtCorvaneS::GetInstance()->SystemCallback(VtCorvaneSEvent_Initialize_Fail, 0, nullptr);
    VtCorvaneS::GetInstance()->SystemCallback(VtCorvaneSEvent_Initialize_Fail, 0, nullptr);
    EXPECT_FALSE(g_bPlatformReady.load());
    std::vector<testsupport::PopupListing> alerts;
    // Other popups may be open, so only those of type 1 are collected.
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
        if (popup.type == 1)
            alerts.push_back(popup);
    ASSERT_EQ(1u, alerts.size());
    EXPECT_EQ(std::vector<int>{SocialCorvaneS::kFailAlertOkButton}, alerts[0].ButtonIds());
    EXPECT_TRUE(Social()->UpdateNetworkFailAlert()) << "open: the frame waits";

    // The capture starts after the first start-up, so the single initialise line counted at the
    // end belongs to the restart.
    testsupport::LogCapture log;
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(alerts[0].handle, SocialCorvaneS::kFailAlertOkButton));
    // The click alone does not finish the alert. The next update handles it, closes the popup and
    // still returns true; the update after that returns false.
    EXPECT_TRUE(Social()->UpdateNetworkFailAlert()) << "OK restarts the game";
    EXPECT_FALSE(testsupport::PopupInspector::Find(alerts[0].handle).has_value());
    EXPECT_FALSE(Social()->UpdateNetworkFailAlert());
    ASSERT_TRUE(Pump([] { return g_bPlatformReady.load(); })) << "the next access initialises the platform again";
    EXPECT_EQ(1u, log.Count("initialize:corvanes_configuration"));
}

TEST_F(PublisherNetwork, RequestsOfKindsZeroOneAndSixAreRecordedAtOnceAndPostsWhenPublished)
{
    SignedInForMessages();
    // The encoded part reads to[0]=5 once decoded, the form in which the dialog reports a
    // recipient.
    facebook.DialogCompleted("apprequests", "fbconnect://success?request=1&to%5B0%5D=5");
    SocialCorvaneS* network = Network();
    ASSERT_NE(nullptr, network);
    for (int kind = 0; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        // Each kind gets its own friend, for example id 506 for kind 6, so an earlier send cannot
        // hold back or mark a later one.
        SocialUser* user = SocialNetworkFixture::AddFriend(500 + kind, "Friend", 10 + kind);
        const size_t before = facebook.Calls().size();
        EXPECT_TRUE(Social()->SendMessage(kind, user, "hello"));
        const bool recorded = kind == 0 || kind == 1 || kind == 6;
        // Checked before any pumping, so a recorded time here means the history was written during
        // SendMessage itself.
        EXPECT_EQ(recorded, network->GetMessageHistory()->GetLastTime(user->m_szId, kind) > 0);
        PumpIdle();
        // The count is taken after the queue has drained: one client call for kinds 0 to 9 and
        // none for kind 10, although SendMessage returns true for it as well.
        EXPECT_EQ(kind == 10 ? before : before + 1, facebook.Calls().size()) << "kind 10 posts nothing";
    }
    EXPECT_TRUE(std::filesystem::exists(testsupport::MessageHistoryFileWriter::PathFor(kPlayerUid)));

    // Throws away codes left by the loop, so the code 2 awaited below comes from the story.
    PopAll();
    facebook.DialogCompleted("feed", "fbconnect://success?post_id=1_2");
    const SocialUser* me = SocialNetworkFixture::AddFriend(900, "Story", 90);
    EXPECT_TRUE(Social()->SendMessage(SocialCorvaneS::kAchievementStory, me, "cleared", 3));
    // A post differs from a request: nothing is recorded when it is sent, only after the dialog
    // has completed and code 2 has arrived.
    EXPECT_EQ(0.0, network->GetMessageHistory()->GetLastTime(me->m_szId, SocialCorvaneS::kAchievementStory));
    ASSERT_TRUE(PumpUntilCode({2}));
    EXPECT_GT(network->GetMessageHistory()->GetLastTime(me->m_szId, SocialCorvaneS::kAchievementStory), 0.0);
}

TEST_F(PublisherNetwork, MessagesWithoutASessionOrToARandomUserTellThePlayer)
{
    struct Case {
        const char* name;
        bool random;
        const char* key;
    };
    // Neither case opens a Facebook session, yet the random user gets a different text, so being
    // random decides the message even without a session.
    for (const Case& c :
         {Case{"no Facebook session", false, "sns_valid"}, Case{"random user", true, "randomfriends_no_report"}}) {
        SCOPED_TRACE(c.name);
        SocialUser* user = c.random ? SocialNetworkFixture::AddRandomUser(800, "Rex", 30)
                                    : SocialNetworkFixture::AddFriend(501, "Ann", 11);
        EXPECT_FALSE(Social()->SendMessage(1, user, "hello"));
        const std::vector<testsupport::PopupListing> popups = testsupport::PopupInspector::List();
        ASSERT_FALSE(popups.empty());
        // Only the newest popup is examined, because the one from the first case may still be in
        // the list.
        EXPECT_EQ(19, popups.back().type);
        EXPECT_EQ(TextScript::GetInstance()->GetText(c.key), popups.back().text);
    }
}

TEST_F(PublisherNetwork, PostCountNeverGoesBelowZero)
{
    // A negative count is stored as 0, while 4 is kept as it is.
    Social()->SetPostCount(-3);
    EXPECT_EQ(0, Social()->GetPostCount());
    Social()->SetPostCount(4);
    EXPECT_EQ(4, Social()->GetPostCount());
}

TEST_F(PublisherNetwork, LogOutSavesTheHistoryForgetsEveryRecordAndSignsOut)
{
    SignedInForMessages();
    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    SocialNetworkFixture::SetOwnUser(100077, "Player", 7);
    Social()->SetSelectedFriend(0, ann);
    // The flag is set directly, since no real sign-in has run that LogOut could end.
    Social()->SetLoggedIn(true);
    // The dialog never completes, but a kind 0 request is recorded as soon as it is sent, so there
    // is history to save.
    facebook.DialogPending("apprequests");
    ASSERT_TRUE(Social()->SendMessage(0, ann, "hello"));
    // Removes the file a send can already have written, so that finding it after LogOut proves
    // LogOut saved it.
    std::filesystem::remove(testsupport::MessageHistoryFileWriter::PathFor(kPlayerUid));

    Social()->LogOut();
    EXPECT_TRUE(std::filesystem::exists(testsupport::MessageHistoryFileWriter::PathFor(kPlayerUid)));
    // The local records are checked without pumping: they have to be gone by the time LogOut
    // returns.
    EXPECT_EQ(nullptr, Social()->GetMyUser());
    EXPECT_EQ(0, Social()->GetFriendCount());
    EXPECT_EQ(nullptr, Social()->GetSelectedFriend(0));
    EXPECT_FALSE(Social()->IsLoggedIn());
    EXPECT_EQ(0, Social()->GetRecordCount());
    // Signing out of the platform finishes later, so its code needs pumping.
    EXPECT_TRUE(PumpUntilCode({8})) << "signed out of the platform";
}

} // namespace
