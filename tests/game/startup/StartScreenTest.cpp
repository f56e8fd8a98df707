/*
 * Plays through the start screen as a player would, by taps on the login buttons and the notice
 * panel and by clicks in the popups, and checks the resulting popups, requests and player state.
 * The fixture skips patching and brings start-up to the login buttons; the tests go on from there.
 * Two longer scenarios, closing the notice and cancelling a withdrawal, are helpers that take a
 * case struct, so their tests hold little more than the values. Server replies are queued before
 * the action that requests them, and a frozen clock is set before the notice is checked.
 */
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/social/networks/SocialKakao.h"
#include "game/startup/CutScene.h"
#include "game/startup/SceneUpdate.h"
#include "port/app/TouchPoint.h"
#include "port/core/Clock.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::SampleGameData;

using testsupport::FakeReplyOptions;
using testsupport::GameServerFake;
using testsupport::MinimumGameData;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::StartupDriver;
using testsupport::StartupServers;
using testsupport::UiSpriteFixtures;
using testsupport::XmlReply;

constexpr int kStartScreenFrames = 900;
// Index for GetLoginButtonRect; index 0 is the platform button.
constexpr int kGuestButton = 1;
// The tests find the guest prompt by this exact text, so it has to match the text the game shows.
constexpr const char* kGuestPrompt = "Play as a guest?";

// Seconds since 1970 of a UTC date (the tests run with TZ=UTC).
double Utc(int year, int month, int day, int hour, int minute)
{
    // std::tm counts years from 1900 and months from 0, so 5 March 2024 is stored as 124, 2 and 5.
    // The day is not shifted. timegm reads the fields as UTC.
    std::tm date = {};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    return static_cast<double>(timegm(&date));
}

// The text must match exactly, which tells the guest prompt, the withdrawal question and the error
// boxes apart although they share one popup type.
std::optional<PopupListing> MessageWithText(const std::string& text)
{
    for (const PopupListing& popup : PopupInspector::List())
        if (popup.type == kPopupMessageBox && popup.text == text)
            return popup;
    return std::nullopt;
}

VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The indicator is a popup like the others, so closing every popup takes it away as well.
bool IndicatorShown()
{
    return PopupManager::GetInstance()->FindPopupByType(kPopupNetworkIndicator) != nullptr;
}

class StartScreen : public ::testing::Test {
  protected:
    // Tests start without archives to download; the one that needs patching lists the archives
    // again before it starts the driver.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(driver.SkipPatching(&error)) << error;
        servers.ListArchives({});
    }

    // The time source outlives the fixture. Without this reset a test after a frozen-clock test
    // would see time stand still.
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    void ReachLoginButtons() { ASSERT_TRUE(driver.StartToLoginButtons(kStartScreenFrames)); }

    SceneUpdate* Scene() const { return driver.StartupScene(); }

    // The two frames after the tap let the game react, so callers can look for a prompt right
    // away.
    void Tap(const VtPoint& at)
    {
        driver.Host().Tap(at.x, at.y);
        driver.Frames(2);
    }

    // Two fingers down together, then both up.
    void TwoFingerTap(const VtPoint& first, const VtPoint& second)
    {
        // The position in the vector is the touch slot: `first` lands in slot 0 and `second` in
        // slot 1. The previous position equals the current one, so the touch does not read as a
        // drag.
        std::vector<port::TouchPoint> fingers(2);
        fingers[0].x = fingers[0].previousX = first.x;
        fingers[0].y = fingers[0].previousY = first.y;
        fingers[1].x = fingers[1].previousX = second.x;
        fingers[1].y = fingers[1].previousY = second.y;
        // Each phase is handed to the scene before the next is dispatched, so the press is seen on
        // its own and not overwritten by the release.
        for (int phase : {0, 3}) {
            fingers[0].phase = fingers[1].phase = phase;
            VtTouch_Dispatch(phase, fingers);
            VantrelSceneManager::GetInstance()->Event_Touch();
        }
        driver.Frames(2);
    }

    VtPoint GuestCentre() const { return Centre(Scene()->GetLoginButtonRect(kGuestButton)); }

    // The notice page, served on loopback.
    std::string NoticeUrl() const { return servers.Server().BaseUrl() + "/notice.html"; }

    // Shows the web-notice panel of notice 3 as the player-data reply would.
    void ShowNoticePanel()
    {
        // Address and index have to be in place before the check starts, since it decides from
        // them whether there is a notice to show.
        ServiceInfo* service = UserDataManager::GetInstance()->GetServiceInfo();
        service->noticeUrl = NoticeUrl();
        service->noticeIndex = 3;
        Scene()->StartNoticeCheck();
        // The result is dropped on purpose: one test expects the panel to stay away, so the
        // callers check for themselves whether it came.
        driver.RunUntil([this] { return Scene()->IsNoticePanelShown(); }, 60);
    }

    // What the device looks like when the panel is closed, and where the player is sent
    // afterwards. A heroSex of -1 stands for a player without a hero; a requestedScene of 0 means
    // that no cut scene was asked for.
    struct NoticeCloseCase {
        int hour, minute;
        bool notToday;
        int heroSex;
        bool cleared;
        // Seconds from now that the panel stays hidden (0: not hidden).
        double hiddenFor;
        int requestedScene;
        bool indicator;
    };

    // Shows the panel at a local time, ticks not-today as asked and closes it.
    void ExpectNoticeClosed(const NoticeCloseCase& c)
    {
        // The clock stands still at this moment for the whole test, so the stored hide time can be
        // compared exactly, however many frames pass.
        const double now = Utc(2024, 3, 5, c.hour, c.minute);
        port::Clock::SetRealTimeSource([now] { return now; });
        UserDataManager* data = UserDataManager::GetInstance();
        data->GetPlayerValues()->heroSex = c.heroSex;
        if (c.cleared)
            data->SetWorldClearBit(0, 0);
        // A static value that an earlier test may have left behind; cleared so that the check at
        // the end sees only this run's request.
        CutScene::RequestedScene = 0;
        ReachLoginButtons();
        servers.Server().ServeFile("/notice.html", "<body>Tonight's notice</body>");
        testsupport::WebScript web;
        // The started SDK keeps web views of its own; the notice's comes after them.
        const size_t sdkViews = web.WebViews().size();
        ShowNoticePanel();
        ASSERT_TRUE(Scene()->IsNoticePanelShown());
        // Waits for exactly one view more than the SDK's own and for it to be visible, since the
        // view can exist before it is shown.
        ASSERT_TRUE(driver.RunUntil(
            [&] { return web.WebViews().size() == sdkViews + 1 && !web.WebViews().back().hidden; }, 60));
        const testsupport::WebViewState shown = web.WebViews().back();
        // The address counts as pending until the page has loaded and as current afterwards;
        // either may hold at this point.
        EXPECT_EQ(NoticeUrl(), shown.pendingUrl.empty() ? shown.currentUrl : shown.pendingUrl);

        // The row lies at y = 441. The not-today tap lands at (155, 441) and the closing tap at
        // (763, 466). These sums repeat the panel's layout and have to follow it when it changes.
        const double row = 240 + 176 + 25;
        if (c.notToday)
            Tap(VtPoint::Make(45 + 110, row));
        // Read before closing, and also in the case without a tap, where the box must be unticked.
        EXPECT_EQ(c.notToday, Scene()->IsNotTodayChecked());
        // The close area's bottom-right corner.
        Tap(VtPoint::Make(400 + 213 + 150, row + 25));

        EXPECT_FALSE(Scene()->IsNoticePanelShown());
        // The web view goes away a frame after the panel, so the count is read only after this
        // one.
        driver.Frame();
        EXPECT_EQ(sdkViews, web.WebViews().size()) << "the notice's web view is gone";
        EXPECT_EQ(3, data->GetLastNoticeIndex());
        // Without not-today the stored time must be 0 itself, not the current time. At 22:30 it is
        // now + 5400 s.
        EXPECT_DOUBLE_EQ(c.hiddenFor ? now + c.hiddenFor : 0.0, data->GetNoticeHideUntil());
        EXPECT_EQ(c.requestedScene, CutScene::RequestedScene);
        EXPECT_EQ(c.indicator, IndicatorShown());
    }

    // One answer to the request to cancel a withdrawal, and what the player sees after it.
    struct WithdrawCase {
        // Null: the transfer fails.
        const char* ret;
        const char* retmsg;
        // Null: the game restarts; otherwise the message shown.
        const char* message;
    };

    // The log-in answers that the account is being withdrawn; OK asks to cancel that.
    void ExpectWithdrawCancel(const WithdrawCase& c)
    {
        // The server sends text keys, not sentences. These entries let the tests recognise the
        // translated text, so "withdraw_busy" must show up as "Try again later."
        driver.UseTexts({{"withdraw_question", "Cancel the withdrawal?"}, {"withdraw_busy", "Try again later."}});
        // A bySuccess of 2 is the log-in answer that brings up the withdrawal question instead of
        // signing in.
        servers.Server().QueueReply("login_kakao",
                                    XmlReply().Int("bySuccess", 2).Text("szMessage", "withdraw_question"));
        if (c.ret) {
            servers.Server().QueueReply("withdrawcancel",
                                        GameServerFake::WithdrawCancelReply(std::atoi(c.ret), c.retmsg));
        } else {
            // The body is empty and the status is 500, so the failure comes from the transfer and
            // not from a ret value.
            FakeReplyOptions failing;
            failing.status = 500;
            servers.Server().QueueReply("withdrawcancel", XmlReply(), failing);
        }
        ReachLoginButtons();
        Tap(GuestCentre());
        ASSERT_TRUE(driver.ClickPopupButton(MessageWithText(kGuestPrompt)->handle, PopupWindow::kMessageButton));
        ASSERT_TRUE(
            driver.RunUntil([] { return MessageWithText("Cancel the withdrawal?").has_value(); }, kStartScreenFrames));
        ASSERT_TRUE(
            driver.ClickPopupButton(MessageWithText("Cancel the withdrawal?")->handle, PopupWindow::kMessageButton));

        testsupport::FakeRequestRecord request;
        // The request is looked for between frames, so the game keeps running while it is on its
        // way; the record is then used to check the parameters.
        ASSERT_TRUE(driver.RunUntil([&] { return servers.Server().WaitFor("withdrawcancel", 0, &request); },
                                    kStartScreenFrames));
        // No player data has been taken in at this point, so the request carries -1 as its number,
        // and the account is told by the user's id in the email field.
        EXPECT_EQ("-1", request.params["seq"]);
        EXPECT_EQ(SocialManager::GetInstance()->GetMyUser()->m_szId, request.params["email"]);
        // A successful cancel shows no message, so the restart at engine scene 0 is the only sign
        // to wait for.
        if (!c.message) {
            EXPECT_TRUE(driver.RunUntil([this] { return driver.EngineSceneId() == 0; }, 120)) << "restarted";
            return;
        }
        ASSERT_TRUE(driver.RunUntil([&] { return MessageWithText(c.message).has_value(); }, 120));
        EXPECT_EQ((std::vector<int>{PopupWindow::kMessageButton}), MessageWithText(c.message)->ButtonIds());
        // A leftover indicator would keep suggesting that something is still loading behind the
        // message.
        EXPECT_FALSE(IndicatorShown());
    }

    // Pixel reading is switched on because one test compares the drawn button's colour. The driver
    // comes before `servers`, which needs its directory.
    StartupDriver driver{StartupDriver::PlatformStart::Answered, StartupDriver::Pixels::Read};
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

// Not-today ticked at 22:30 hides the panel until 00:00 of the next day; a player with a
// hero and cleared stages then goes to the lobby with the indicator.
TEST_F(StartScreen, NotTodayAt2230HidesThePanelUntilMidnight)
{
    // From 22:30 to midnight is 90 minutes, or 5400 seconds.
    ExpectNoticeClosed({22, 30, true, 0, true, 5400.0, 0, true});
}

// At 00:00 on the hour the panel stays hidden until 24:00; without cleared stages the
// opening movie is asked for.
TEST_F(StartScreen, NotTodayAtMidnightHidesThePanelForTheWholeDay)
{
    // 86400 seconds is the full day; exactly at midnight the remaining time must not come out as
    // 0. Scene 168 is the requested movie.
    ExpectNoticeClosed({0, 0, true, 0, false, 86400.0, 168, true});
}

// The one case without a hero: there is no scene request and no indicator, so the player stays at
// the start screen.
TEST_F(StartScreen, ClosingWithoutNotTodayAndWithoutHeroHidesNothing)
{
    ExpectNoticeClosed({12, 0, false, -1, false, 0.0, 0, false});
}

TEST_F(StartScreen, ANoticeAlreadySeenAndHiddenIsSkipped)
{
    const double now = Utc(2024, 3, 5, 12, 0);
    port::Clock::SetRealTimeSource([now] { return now; });
    UserDataManager* data = UserDataManager::GetInstance();
    // Both conditions are met: the stored index equals the notice's index 3, and the hide time
    // lies 60 seconds ahead of the frozen clock.
    data->SetLastNoticeIndex(3);
    data->SetNoticeHideUntil(now + 60);
    ReachLoginButtons();
    ShowNoticePanel();
    EXPECT_FALSE(Scene()->IsNoticePanelShown());
    // Skipping the panel must not strand the player: the flow goes on as if the notice had been
    // closed.
    EXPECT_TRUE(IndicatorShown());
}

// Only touch slot 0 counts, and the button's edges belong to it.
TEST_F(StartScreen, OnlyTheFirstFingerPressesAButtonAndEdgesCount)
{
    ReachLoginButtons();
    const VtRect guest = Scene()->GetLoginButtonRect(kGuestButton);
    // The finger in slot 0 touches an empty corner while the one in slot 1 is on the button, so a
    // prompt could only come from the second finger.
    TwoFingerTap(VtPoint::Make(10, 10), GuestCentre());
    EXPECT_FALSE(MessageWithText(kGuestPrompt)) << "the second finger pressed the button";
    // One point too far right at the height of the bottom edge. Together with the next tap, on the
    // corner itself, it fixes the edge as the last point that counts.
    Tap(VtPoint::Make(guest.x + guest.width + 1, guest.y + guest.height));
    EXPECT_FALSE(MessageWithText(kGuestPrompt)) << "one point past the edge";

    Tap(VtPoint::Make(guest.x + guest.width, guest.y + guest.height));
    const std::optional<PopupListing> prompt = MessageWithText(kGuestPrompt);
    ASSERT_TRUE(prompt) << "the bottom-right corner";
    EXPECT_EQ((std::vector<int>{PopupWindow::kMessageButton, PopupWindow::kCloseButton}), prompt->ButtonIds());
}

// After patching the downloads are kept for 2.5 s; the buttons show up only afterwards.
TEST_F(StartScreen, ButtonsNeitherDrawNorReactWhileRetiredDownloadsAreKept)
{
    // Replaces the empty list from SetUp, so that there really are downloads to retire.
    servers.ListArchives(servers.PatchUrls());
    driver.Start();
    // The scene reports the buttons as shown before they draw or react, so this flag alone does
    // not mean that a tap will work.
    ASSERT_TRUE(driver.RunUntil([this] { return Scene()->AreLoginButtonsShown(); }, kStartScreenFrames));
    const VtPoint centre = GuestCentre();
    const testsupport::BoxColor colour = UiSpriteFixtures::StartColor(17);
    // Compares the pixel at the button's centre with the fixture sprite's colour and allows 6 per
    // channel for rounding while drawing.
    auto drawn = [&] {
        const testsupport::Rgba pixel = driver.Gl().LogicalPixelAt(centre.x, centre.y);
        return std::abs(pixel.r - colour.r) <= 6 && std::abs(pixel.g - colour.g) <= 6 &&
               std::abs(pixel.b - colour.b) <= 6;
    };
    driver.Frame();
    EXPECT_FALSE(drawn());
    Tap(centre);
    EXPECT_FALSE(MessageWithText(kGuestPrompt)) << "a tap while the downloads are kept";

    driver.Frames(40);
    EXPECT_TRUE(drawn());
    Tap(centre);
    EXPECT_TRUE(MessageWithText(kGuestPrompt));
}

// From the guest button to the player-data request: the main road of a fresh device.
TEST_F(StartScreen, GuestPromptOkSignsInAsGuestAndAsksForThePlayersData)
{
    ReachLoginButtons();
    Tap(GuestCentre());
    const std::optional<PopupListing> prompt = MessageWithText(kGuestPrompt);
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(IndicatorShown());
    ASSERT_TRUE(driver.ClickPopupButton(prompt->handle, PopupWindow::kMessageButton));
    driver.Frame();
    // Step 22 waits for the title logo, which has long faded in: the flow is back in 21.
    EXPECT_EQ(SceneUpdate::kStepLogin, driver.Step());
    // Login type 1 is the guest; the platform button stores 2.
    EXPECT_EQ(1, UserDataManager::GetInstance()->GetLoginType());
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    ASSERT_NE(nullptr, me);
    EXPECT_TRUE(me->m_bGuest);
    EXPECT_TRUE(IndicatorShown());

    ASSERT_TRUE(
        driver.RunUntil([this] { return servers.CountRequests("/gs/player_data_req.php") == 1; }, kStartScreenFrames));
    // The guest goes through login_kakao alone; a request to cs_login would mean that the flow
    // took the other log-in path.
    EXPECT_EQ(0, servers.CountRequests("/gs/cs_login.php"));
    EXPECT_EQ(1, servers.CountRequests("/gs/login_kakao.php"));
}

TEST_F(StartScreen, GuestPromptCancelClosesTheIndicatorAndTheButtonsWorkAgain)
{
    ReachLoginButtons();
    Tap(GuestCentre());
    ASSERT_TRUE(driver.ClickPopupButton(MessageWithText(kGuestPrompt)->handle, PopupWindow::kCloseButton));
    driver.Frame();
    EXPECT_FALSE(MessageWithText(kGuestPrompt));
    EXPECT_FALSE(IndicatorShown());
    // The guest user is created only on OK, so a cancelled prompt must leave no user behind.
    EXPECT_EQ(nullptr, SocialManager::GetInstance()->GetMyUser());
    Tap(GuestCentre());
    EXPECT_TRUE(MessageWithText(kGuestPrompt));
}

TEST_F(StartScreen, TheKakaoSignInFlagOpensTheWaitIndicatorAndIsTaken)
{
    ReachLoginButtons();
    EXPECT_FALSE(IndicatorShown());
    // Set directly, in place of a finished Kakao sign-in. One frame has to pick it up and clear
    // it, so that a single sign-in is not handled twice.
    SocialKakao::LoggedInFlag.store(true);
    driver.Frame();
    EXPECT_TRUE(IndicatorShown());
    EXPECT_FALSE(SocialKakao::LoggedInFlag.load());
}

TEST_F(StartScreen, PlatformButtonSignsInWithThePlatformAccountType)
{
    ReachLoginButtons();
    Tap(Centre(Scene()->GetLoginButtonRect(0)));
    // The account type is stored by the tap itself: unlike the guest button, this one asks no
    // question first.
    EXPECT_EQ(2, UserDataManager::GetInstance()->GetLoginType());
    EXPECT_TRUE(IndicatorShown());
    EXPECT_FALSE(MessageWithText(kGuestPrompt));
}

TEST_F(StartScreen, WithdrawCancelAnsweredOneRestartsTheGame)
{
    ExpectWithdrawCancel({"1", "", nullptr});
}

TEST_F(StartScreen, WithdrawCancelRefusedShowsTheServersText)
{
    ExpectWithdrawCancel({"0", "withdraw_busy", "Try again later."});
}

// There is no server text to show in this case, so the message is the game's own.
TEST_F(StartScreen, WithdrawCancelThatFailsShowsTheGeneralMessage)
{
    ExpectWithdrawCancel({nullptr, "", "The request failed."});
}

// The failure watch closes every popup; start-up's dialogs must not vanish with them.
TEST_F(StartScreen, DialogsClosedByTheFailureWatchComeBackOrCountAsAnswered)
{
    FakeReplyOptions failing;
    failing.status = 500;
    // One failing answer is queued, so the first fetch fails and the one after OK gets the normal
    // reply.
    servers.Server().QueueReply("patch_information_real", XmlReply(), failing);
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([] { return MessageWithText(SampleGameData::kConnectionError).has_value(); },
                                kStartScreenFrames));
    // Stands in for the failure watch: it closes the box without any button having been pressed.
    PopupManager::GetInstance()->CloseAll();
    driver.Frame();
    // Looked up again after the frame, so the click goes to the box that is open now and not to
    // the closed one.
    const std::optional<PopupListing> box = MessageWithText(SampleGameData::kConnectionError);
    ASSERT_TRUE(box) << "the connection-error box came back";
    ASSERT_TRUE(driver.ClickPopupButton(box->handle, PopupWindow::kMessageButton));
    ASSERT_TRUE(driver.RunUntil([this] { return Scene()->AreLoginButtonsShown(); }, kStartScreenFrames))
        << "its OK still fetches the patch information";

    Tap(GuestCentre());
    ASSERT_TRUE(MessageWithText(kGuestPrompt));
    // The opposite rule for the guest prompt: it must stay closed, because the player can simply
    // tap the button again.
    PopupManager::GetInstance()->CloseAll();
    driver.Frame();
    EXPECT_FALSE(MessageWithText(kGuestPrompt));
    Tap(GuestCentre());
    EXPECT_TRUE(MessageWithText(kGuestPrompt)) << "the vanished prompt counted as cancelled";
}

} // namespace
