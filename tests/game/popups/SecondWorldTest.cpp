/*
 * Opens the lobby with its second-world invitation, sends it scripted touches, and checks the
 * static flags that switch the invitation and the world map jump on or off. Those flags belong to
 * Event_LeadSecondWorld and not to one popup, so they are set afresh before being read. Touches
 * enter through the lobby, while the popup's outcome is read from the popup after its own Update.
 */
#include "game/foundation/player/UserDataManager.h"
#include "game/lobby/SceneLobby.h"
#include "game/popups/events/Event_LeadSecondWorld.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;

void NoScene(int, Scene*) {}

class SecondWorld : public ::testing::Test {
  protected:
    // The lobby with the invitation of a player past the progress mark.
    void OpenInvitation()
    {
        // 31 is the smallest mask that counts as progress: the table in the last test has 30 off
        // and 31 on.
        PlayerStateBuilder().ClearMask(0, 31);
        Event_LeadSecondWorld::SetEnabled(true);
        Event_LeadSecondWorld::SetWorldMapJumpDone(false);
        // Progress and flags must be in place before this line, because the invitation is asked
        // for right after construction, with no frame in between.
        lobby = std::make_unique<SceneLobby>(10, &NoScene, SceneLobby::kHomeLayer);
        ASSERT_NE(nullptr, lobby->GetInvitation());
        invitation = lobby->GetInvitation();
        env.Frames(*lobby, 20);
    }

    // Declared before the lobby, so it is destroyed after it: the scene never outlives its
    // environment.
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    std::unique_ptr<SceneLobby> lobby;
    // Borrowed from the lobby, so use it only while that lobby exists.
    Event_LeadSecondWorld* invitation = nullptr;
};

// The go button holds a touch that began on it, so the corner button never sees it.
TEST_F(SecondWorld, ATouchBegunOnGoNeverReachesTheCornerButton)
{
    OpenInvitation();
    const VtPoint corner = Centre(invitation->GetCornerRect());
    env.Touch(*lobby, LobbyTestEnvironment::kBegan, Centre(invitation->GetGoRect()));
    // Moving and lifting over the corner would close the popup if the target were chosen by the
    // current point instead of by where the touch began.
    env.Touch(*lobby, LobbyTestEnvironment::kMoved, corner);
    env.Touch(*lobby, LobbyTestEnvironment::kEnded, corner);
    // No frame runs after the touches, so Update is called by hand before the outcome is read.
    invitation->Update();
    EXPECT_FALSE(invitation->WasClosed());
    EXPECT_FALSE(invitation->WasAccepted());
    EXPECT_FALSE(Event_LeadSecondWorld::IsWorldMapJumpDone());
}

TEST_F(SecondWorld, TheCornerButtonClosesAndMarksTheJumpDone)
{
    OpenInvitation();
    const VtPoint corner = Centre(invitation->GetCornerRect());
    env.Touch(*lobby, LobbyTestEnvironment::kBegan, corner);
    env.Touch(*lobby, LobbyTestEnvironment::kEnded, corner);
    invitation->Update();
    EXPECT_TRUE(invitation->WasClosed());
    EXPECT_FALSE(Event_LeadSecondWorld::IsLobbyPopupEnabled());
    // OpenInvitation set this flag to false, so a true here comes from the close.
    EXPECT_TRUE(Event_LeadSecondWorld::IsWorldMapJumpDone());
    EXPECT_TRUE(Event_LeadSecondWorld::IsWorldMapJumpEnabled(false)) << "the world map decides with the done flag";
}

// Each mask holds the one before (clear bits are only added). Progress counts from a
// first-world clear mask above 30; a finished first world (0xFFFFF
// and more) keeps the invitation and the jump off whatever the enabling says.
TEST_F(SecondWorld, ProgressAndTheFinishedWorldGateTheFlags)
{
    struct Case {
        uint64_t mask;
        bool lobby, jump, jumpSkippingProgress, jumpDone;
    };
    // With 30 the progress mark is missed, so only the call that skips progress gives true. With
    // 0xFFFFF even that call gives false, while the done flag still reads true.
    const Case cases[] = {
        {0, false, false, true, false},       {30, false, false, true, false},
        {31, true, true, true, true},         {0x7FFFF, true, true, true, true},
        {0xFFFFF, false, false, false, true}, {0xFFFFFFFFFFull, false, false, false, true},
    };
    for (const Case& c : cases) {
        PlayerStateBuilder().ClearMask(0, c.mask);
        Event_LeadSecondWorld::SetEnabled(true);
        // Set to true for each row, so a false in the jumpDone column comes from the mask and not
        // from the value given here.
        Event_LeadSecondWorld::SetWorldMapJumpDone(true);
        EXPECT_EQ(c.lobby, Event_LeadSecondWorld::IsLobbyPopupEnabled()) << c.mask;
        EXPECT_EQ(c.jump, Event_LeadSecondWorld::IsWorldMapJumpEnabled(false)) << c.mask;
        EXPECT_EQ(c.jumpSkippingProgress, Event_LeadSecondWorld::IsWorldMapJumpEnabled(true)) << c.mask;
        EXPECT_EQ(c.jumpDone, Event_LeadSecondWorld::IsWorldMapJumpDone()) << c.mask;
    }
    PlayerStateBuilder().ClearMask(0, 31);
    Event_LeadSecondWorld::SetEnabled(false);
    EXPECT_FALSE(Event_LeadSecondWorld::IsLobbyPopupEnabled());
    EXPECT_FALSE(Event_LeadSecondWorld::IsWorldMapJumpEnabled(true));
}

} // namespace
