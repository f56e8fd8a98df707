/*
 * Opens the main and social lobby screens on prepared player data, answers their popups as a user
 * would, and checks what each answer leaves behind. The main screen's tests go through a fixture
 * that hosts the screen in a scene, so that a frame run after a click lets the screen react to it.
 * Results are read from the screen's popup handles, the player's data and the recorded hand-offs
 * to the desktop. Popups, player and hand-offs live in shared singletons or statics, so the
 * looping tests clear what they compare before each new screen.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/lobby/screens/SceneLobbyLayerMain.h"
#include "game/lobby/screens/SceneLobbyLayerSocial.h"
#include "game/popups/rewards/PopupAppReview.h"
#include "game/social/hub/PopupSocial.h"
#include "port/ui/DialogLayer.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace smallscreenstest {

using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;
using testsupport::PopupInspector;
using testsupport::ScreenHostScene;

constexpr const char* kUpdate = "https://store.example/update";

bool IsOpen(int type)
{
    return PopupManager::GetInstance()->FindPopupByType(type) != nullptr;
}

// The environment is a member, so it is built before SetUp and destroyed after TearDown; the host
// scene is installed and uninstalled within its lifetime.
class MainScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = ScreenHostScene::Install();
        port::DialogLayer::Reset();
    }
    void TearDown() override
    {
        // The scene was given a raw pointer in Open, so it lets go of the screen before the screen
        // is destroyed.
        m_scene->Host(static_cast<SceneLayer*>(nullptr));
        // Tests that close and reset their own screen arrive here with null; one stopped early by
        // a failed assertion still gets its screen closed.
        if (screen)
            screen->Close();
        screen.reset();
        ScreenHostScene::Uninstall();
    }
    void Open()
    {
        screen = std::make_unique<SceneLobbyLayerMain>(2, nullptr);
        ASSERT_TRUE(screen->Open());
        m_scene->Host(screen.get());
    }
    void Frames(int count) { env.Frames(*m_scene, count); }

    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    std::unique_ptr<SceneLobbyLayerMain> screen;

  private:
    ScreenHostScene* m_scene = nullptr;
};

// The update prompt is asked first and keeps the review prompt away; either answer empties
// the stored address for this run, and only OK hands it to the desktop.
TEST_F(MainScreen, TheUpdatePromptComesFirstAndEitherAnswerEmptiesTheAddress)
{
    // 11 is the OK answer, the only one that produces a hand-off; 104 is the close button.
    for (int answer : {11, 104}) {
        SCOPED_TRACE(answer);
        PopupManager::GetInstance()->CloseAll();
        port::DialogLayer::Reset();
        // Mask 1023 sets bits 0 to 9, the ten stages. With the counter at 5 this meets the review
        // prompt's conditions, so its absence below is the update prompt's doing.
        PlayerStateBuilder().ServiceAddresses("", "https://store.example/review", kUpdate).ClearMask(0, 1023);
        Player()->SetPopupInviteReward(true);
        Player()->SetReviewCounter(5);
        Open();
        // HasPendingNotice acts as well as answers: the first call opens the prompt and the second
        // finds it open. An extra call before these would shift both results.
        EXPECT_FALSE(screen->HasPendingNotice()) << "opening the prompt reports nothing pending";
        EXPECT_TRUE(screen->HasPendingNotice()) << "while it is open";
        EXPECT_FALSE(IsOpen(kPopupAppReview));
        ASSERT_TRUE(PopupInspector::ClickButton(screen->GetUpdatePrompt(), answer));
        Frames(1);
        EXPECT_EQ(-1, screen->GetUpdatePrompt());
        EXPECT_TRUE(Player()->GetServiceInfo()->updateUrl.empty());
        if (answer == 11) {
            ASSERT_EQ(1u, port::DialogLayer::HandOffs().size());
            EXPECT_EQ(kUpdate, port::DialogLayer::HandOffs()[0].url);
        } else {
            EXPECT_TRUE(port::DialogLayer::HandOffs().empty());
        }
        screen->Close();
        screen.reset();
    }
}

TEST_F(MainScreen, TheReviewPromptWaitsForFiveBattlesAndTheFirstTenStages)
{
    // 1022 is 1023 without bit 0, so one stage is missing; 4 is one battle short. The 9 shows that
    // five is a minimum, not an exact count.
    const struct {
        int counter;
        uint64_t mask;
        bool opens;
    } cases[] = {{5, 1022, false}, {4, 1023, false}, {5, 1023, true}, {9, 1023, true}};
    // Clear masks only grow, so the cases climb.
    for (const auto& c : cases) {
        PopupManager::GetInstance()->CloseAll();
        UserDataManager::Initialize();
        PlayerStateBuilder().ServiceAddresses("", "https://store.example/review", "").ClearMask(0, c.mask);
        Player()->SetPopupInviteReward(true);
        Player()->SetReviewCounter(c.counter);
        Open();
        // Unlike the update prompt, the review prompt is reported by the very call that opens it.
        // That call also sets the counter to 0, while a refused case keeps its count, such as 4.
        EXPECT_EQ(c.opens, screen->HasPendingNotice()) << c.counter << " " << c.mask;
        EXPECT_EQ(c.opens, IsOpen(kPopupAppReview)) << c.counter << " " << c.mask;
        EXPECT_EQ(c.opens ? 0 : c.counter, Player()->GetReviewCounter());
        EXPECT_FALSE(screen->HasPendingNotice()) << "once: the counter starts again";
        screen->Close();
        screen.reset();
    }
}

TEST_F(MainScreen, TheOpeningMessageClosesOnItsCloseButton)
{
    Open();
    // The handle is copied because the screen's own goes back to -1 after the click, and the old
    // value is needed to show that the popup is gone.
    const PopupHandle message = screen->GetMessage();
    ASSERT_TRUE(PopupInspector::Find(message).has_value());
    EXPECT_EQ(kPopupMessageBox, PopupInspector::Find(message)->type);
    EXPECT_TRUE(PopupInspector::Find(message)->hasCheckBox);
    ASSERT_TRUE(PopupInspector::ClickButton(message, 104));
    Frames(1);
    EXPECT_FALSE(PopupInspector::Find(message).has_value());
    EXPECT_EQ(-1, screen->GetMessage());
}

// Only the hub's close request (1) leaves; the defence request (4) leaves the screen as it is.
TEST(SocialScreen, OnlyTheCloseRequestLeaves)
{
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    PlayerStateBuilder().ClearMask(0, 15);
    SceneLobbyLayerSocial screen(9, nullptr);
    ASSERT_TRUE(screen.Open());
    ASSERT_NE(nullptr, screen.GetPopup());
    EXPECT_EQ(2, screen.GetPopup()->GetTabCount());
    screen.GetPopup()->SetMode(PopupSocial::kDefenceCheck);
    screen.Update();
    screen.ButtonActions();
    EXPECT_EQ(0, screen.GetNextLayer());
    EXPECT_EQ(PopupSocial::kRequestNone, screen.GetPopup()->TakeRequest()) << "the screen took the request";
    screen.Close();
    EXPECT_EQ(nullptr, screen.GetPopup());
}

} // namespace smallscreenstest
