/*
 * Checks what happens between starting the game and having a signed-in player: the platform
 * becoming ready, failed and cancelled sign-ins, guest sign-in and the Game Center. Platform
 * events are passed by hand to VtCorvaneS::SystemCallback, and their outcome is read from the
 * social manager or the ready flag. Work the game posts to its main thread runs only when a test
 * asks for it with Turns or a pump, which lets the tests say on which turn something happens. The
 * manager must be fetched after the test's environment is set up, since fetching it begins the
 * platform's start.
 */
#include "engine/platform/files/VtFile.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/GameCenterClient.h"
#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/standins/GameCenterScript.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/sdk/SdkEnvironment.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

class StartupSocial : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The user data has to exist before the tests use it: the guest cases write to the
        // profile, and OldGuestFile asks it for the save folder.
        UserDataManager::Initialize();
        testsupport::TextTableWriter()
            .Add("login_cancel", "Sign-in cancelled.")
            .Add("Guest_name", "Guest")
            .Add("temp_friends_1", "Helper One")
            .Add("temp_friends_2", "Helper Two")
            .Write(roots.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
    }

    static SocialManager* Social() { return SocialManager::GetInstance(); }

    // Main-loop turns, each running what the one before posted.
    static void Turns(int count)
    {
        for (int turn = 0; turn < count; ++turn)
            port::MainThreadQueue::RunPending();
    }

    // Reads back the guest id saved on the device. A size of 0 or less gives an empty string
    // without loading anything. The loaded block belongs to the caller and is released with free,
    // which accepts null; the text is built from pointer and size, as the file needn't end in a
    // zero byte.
    static std::string OldGuestFile()
    {
        const char* folder = UserDataManager::GetInstance()->GetSaveFolderPath();
        VtFile* files = VtFile::GetInstance();
        const long size = files->File_GetSize(folder, SocialCorvaneS::kOldGuestFile);
        void* bytes = size > 0 ? files->File_Load(folder, SocialCorvaneS::kOldGuestFile, 0, size) : nullptr;
        std::string text = bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : "";
        std::free(bytes);
        return text;
    }

    testsupport::TestRoots roots;
};

TEST_F(StartupSocial, ThePlatformIsReadyOnALaterTurnAndEventsThirteenAndTwelveToggleIt)
{
    // The SDK starts against the publisher's services.
    testsupport::SdkEnvironment sdk;
    // Configured ahead of the Social call below, whose result is unused because fetching the
    // manager is what starts the platform.
    testsupport::SdkEnvironment::Configure(std::string("corvanes"), false);
    Social();
    EXPECT_FALSE(g_bPlatformReady.load());
    Turns(1);
    EXPECT_FALSE(g_bPlatformReady.load()) << "the start's answer comes on a later turn";
    // How many turns the answer takes is left open, so this waits for the flag instead of counting
    // turns.
    EXPECT_TRUE(testsupport::ReplyPump::Until([] { return g_bPlatformReady.load(); }, nullptr));

    VtCorvaneS::GetInstance()->SystemCallback(VtCorvaneSEvent_Initialize_Fail, 0, nullptr);
    EXPECT_FALSE(g_bPlatformReady.load());
    VtCorvaneS::GetInstance()->SystemCallback(VtCorvaneSEvent_Initialize, 0, nullptr);
    EXPECT_TRUE(g_bPlatformReady.load());
    EXPECT_EQ(-1, Social()->TakeResultCode()) << "platform events carry no result";
}

TEST_F(StartupSocial, AFailedOrCancelledSignInIsResultOneWithTheCancelText)
{
    Social();
    // Failure and cancellation must look the same to the caller. Taking the result gives 1 and
    // then -1, which stands for no result, while the network keeps its own event code, still 1
    // when popped afterwards.
    for (int event : {VtCorvaneSEvent_Login_Fail, VtCorvaneSEvent_Login_Cancel}) {
        VtCorvaneS::GetInstance()->SystemCallback(event, 0, nullptr);
        EXPECT_EQ(1, Social()->TakeResultCode()) << event;
        EXPECT_EQ(-1, Social()->TakeResultCode()) << "taking the code clears it";
        EXPECT_EQ("Sign-in cancelled.", Social()->GetNetwork()->GetResultMessage());
        EXPECT_EQ(1, Social()->GetNetwork()->PopEventCode());
    }
}

// Without a publisher account service both sign-in ways fail, and the player sees the
// cancelled sign-in.
TEST_F(StartupSocial, ThePlatformAccountSignInEndsInLoginCancelWithoutAnAccountService)
{
    Social();
    // Lets the work posted by the start run first, so it doesn't mix with the sign-in.
    Turns(2);
    // True means that the sign-in has begun, not that it worked; the failure arrives in the turns
    // after it and shows as result 1.
    EXPECT_TRUE(Social()->LogIn());
    Turns(6);
    EXPECT_EQ(1, Social()->TakeResultCode());
    EXPECT_FALSE(Social()->IsLoggedIn());
    EXPECT_EQ(nullptr, VtCorvaneS::GetInstance()->UserToken_Get());
}

// One saved profile and the guest id it must lead to. A guest's id is kept in the profile's email
// field, and it is reused when the login type is 1 and that field isn't empty.
struct GuestCase {
    const char* name;
    int loginType;
    const char* savedEmail;
    // Null: a new id from the clock.
    const char* reusedId;
};

// Names the case in test output.
void PrintTo(const GuestCase& value, std::ostream* out)
{
    *out << value.name;
}

class StartupSocialGuest : public StartupSocial, public ::testing::WithParamInterface<GuestCase> {};

TEST_P(StartupSocialGuest, GuestSignInKeepsTheDevicesGuestId)
{
    const GuestCase& guest = GetParam();
    UserDataManager* data = UserDataManager::GetInstance();
    data->SetLoginType(guest.loginType);
    std::strcpy(data->GetProfile()->email, guest.savedEmail);
    // The clock is fixed so a new id can be predicted. The expected text reads as a 9, padding
    // zeros and the time in hundred-thousandths of a second: 1700000000.25 gives 170000000025000,
    // and so 9000170000000025000.
    port::Clock::SetRealTimeSource([] { return 1700000000.25; });

    EXPECT_TRUE(Social()->LogInAsGuest());
    // Put back before the first ASSERT, which would leave the test early and hand the fixed clock
    // to the tests after it.
    port::Clock::SetRealTimeSource({});

    const std::string expected = guest.reusedId ? guest.reusedId : "9000170000000025000";
    const SocialUser* me = Social()->GetMyUser();
    ASSERT_NE(nullptr, me);
    EXPECT_EQ(expected, me->m_szId);
    const std::string id = me->m_szId;
    // Ids have 19 digits and start with 9, close to the signed 64-bit limit of
    // 9223372036854775807. Those used here stay below it, which the conversion to m_llId needs.
    EXPECT_EQ(19u, id.size());
    EXPECT_EQ('9', id[0]);
    EXPECT_EQ(std::string::npos, id.find_first_not_of("0123456789")) << id;
    EXPECT_EQ(expected, me->m_szUserKey);
    EXPECT_EQ(1, me->m_bGuest);
    EXPECT_STREQ("Guest", me->m_szNickname);
    EXPECT_EQ(std::stoll(expected), me->m_llId);
    EXPECT_TRUE(Social()->IsLoggedIn());
    EXPECT_EQ(2, Social()->GetFriendCount()) << "the two placeholder friends";
    EXPECT_STREQ("Helper Two", Social()->GetFriend(1)->m_szNickname);
    // The same id must be in the saved file and known to the manager, whether it was reused or
    // new.
    EXPECT_EQ(expected, OldGuestFile());
    EXPECT_EQ(std::stoll(expected), Social()->GetOldGuestId());
}

// The second case has the same saved text as the first but login type 2, so it must be ignored.
// The third has the right type and nothing saved. Both therefore get a new id.
const GuestCase kGuestCases[] = {
    {"SavedGuestAccount", 1, "9123456789012345678", "9123456789012345678"},
    {"SavedPlatformAccount", 2, "9123456789012345678", nullptr},
    {"NoSavedAccount", 1, "", nullptr},
};

// GoogleTest uses the case names as part of the test names, so they must be unique and contain no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, StartupSocialGuest, ::testing::ValuesIn(kGuestCases),
                         [](const ::testing::TestParamInfo<GuestCase>& info) { return info.param.name; });

TEST_F(StartupSocial, GameCenterSignsInOnlyWhereItIsAvailable)
{
    testsupport::GameCenterScript gameCenter;
    gameCenter.SignsIn({1});
    // Set before the first login, which must then end without a single call to the client.
    port::Settings::Set("game_center_available", "false");
    GameCenterBridge* bridge = GameCenterBridge::GetInstance();
    bridge->Login(false);
    testsupport::GameCenterScript::RunTurns();
    EXPECT_FALSE(bridge->IsLogin());
    EXPECT_TRUE(port::GameCenterClient::Recorder().Calls().empty());

    gameCenter.Available();
    // The same bridge is asked again, so the earlier attempt must not stop it once the service is
    // available. The recorder was empty until now, which makes call 0 the sign-in itself.
    bridge->Login(false);
    testsupport::GameCenterScript::RunTurns();
    EXPECT_TRUE(bridge->IsLogin());
    EXPECT_EQ("authenticate", port::GameCenterClient::Recorder().Calls().at(0));
}

} // namespace
