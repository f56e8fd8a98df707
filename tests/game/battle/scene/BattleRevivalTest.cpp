// The hero revival offer after the hero fell on the time-limit stage: no offer without a
// price, the banner when the leaf does not reach it, the countdown on the wall clock while
// the game clock stands, the offer's two buttons, and where the offer is drawn.

#include "game/battle/RevivalOverlay.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/PopupSheet.h"

namespace {

using testsupport::BattleWorld;
using testsupport::PopupSheet;

// More than the offer's 31 seconds.
constexpr int kOfferFrames = 40 * 60;

class BattleRevivalTest : public BattleSceneTest {
  protected:
    // The pixels are read back for the test that looks for the offer's pieces on the screen.
    BattleRevivalTest() : BattleSceneTest(Pixels::Read) {}

    // Plays the time-limit stage at this revival price and lets the hero fall; the battle has
    // seen the loss in the frame after.
    SceneGame* FallOnStageWithPrice(int price)
    {
        // Has to be set before the stage starts. The cast narrows to the record's 8 bits, and 0
        // means that no revival is offered.
        StageTable::GetInstance()->FindStage(1, 1)->petRevivalPrice = static_cast<uint8_t>(price);
        SceneGame* battle = PlayStage(1, 1);
        if (!battle || !RunToFighting())
            return nullptr;
        battle->GetHero()->SetAlive(false);
        m_world.Frame();
        // The fallen hero is gone from the battle by now, which is why the tests take a hero that
        // is not null as the sign of a revival.
        EXPECT_EQ(nullptr, battle->GetHero());
        EXPECT_EQ(SceneGame::kLost, battle->GetBattlePhase());
        return battle;
    }

    static VtPoint Centre(const VtRect& rect)
    {
        return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    void Tap(const VtRect& button)
    {
        const VtPoint at = Centre(button);
        m_world.Host().Tap(at.x, at.y);
    }
};

// The loss takes two frames: the helper's frame sees the fall and sets kLost, the next one moves
// on to kEnding.
TEST_F(BattleRevivalTest, WithoutAPriceNothingIsOfferedAndTheBattleIsLostNextFrame)
{
    SceneGame* battle = FallOnStageWithPrice(0);
    ASSERT_NE(nullptr, battle);
    EXPECT_EQ(nullptr, battle->GetRevival());
    m_world.Frame();
    EXPECT_EQ(SceneGame::kEnding, battle->GetBattlePhase());
    EXPECT_EQ(0, UserDataManager::GetInstance()->GetBattle()->resultCode);
}

TEST_F(BattleRevivalTest, LeafBelowThePriceShowsTheBannerWithThePrice)
{
    // One leaf short is the closest case to being able to pay. It must be set before the fall, as
    // the battle decides on the offer in that frame.
    UserDataManager::GetInstance()->SetLeaf(kRevivalPrice - 1);
    SceneGame* battle = FallOnStageWithPrice(kRevivalPrice);
    ASSERT_NE(nullptr, battle);
    EXPECT_EQ(nullptr, battle->GetRevival());
    // The text spells out the price, so it has to change along with kRevivalPrice.
    const std::optional<testsupport::PopupListing> banner = PopupWithText("You need 4 leaf.");
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(kPopupAutoText, banner->type);
    m_world.Frame();
    EXPECT_EQ(SceneGame::kEnding, battle->GetBattlePhase());
}

TEST_F(BattleRevivalTest, BannerTemplateWithForbiddenConversionsShowsUnformattedAndLogsOnce)
{
    // In printf formatting %s and %n both expect a pointer argument. The template must therefore
    // reach the banner as plain text and never be used as a format.
    m_world.OverrideText("revival_lulu", "%s%n");
    UserDataManager::GetInstance()->SetLeaf(kRevivalPrice - 1);
    const size_t linesBefore = m_world.Log().Count();
    ASSERT_NE(nullptr, FallOnStageWithPrice(kRevivalPrice));
    EXPECT_TRUE(PopupWithText("%s%n").has_value());
    EXPECT_EQ(1u, m_world.Log().Count("TextFormat"));
    // The log line reports the rejected template without quoting it.
    EXPECT_EQ(0u, m_world.Log().Count("%s%n"));
    EXPECT_GT(m_world.Log().Count(), linesBefore);
}

TEST_F(BattleRevivalTest, CountdownRunsOnTheWallClockWhileTheGameClockStandsThenTheBattleIsLost)
{
    SceneGame* battle = FallOnStageWithPrice(kRevivalPrice);
    ASSERT_NE(nullptr, battle);
    ASSERT_NE(nullptr, battle->GetRevival());
    EXPECT_FALSE(TimeManager::GetInstance()->IsRunning());
    const double playTime = StageMapData::GetInstance()->GetPlayTime();

    int ticks = 0;
    int frames = 0;
    int remaining = battle->GetRevival()->remaining;
    // The frame limit ends the loop if the offer never closes; the check after it then reports
    // that.
    while (battle->GetRevival() && frames < kOfferFrames) {
        m_world.Frame();
        ++frames;
        // The frame just run may have closed the offer, so it is looked up again before its
        // seconds are read.
        if (battle->GetRevival() && battle->GetRevival()->remaining != remaining) {
            remaining = battle->GetRevival()->remaining;
            ++ticks;
        }
    }
    EXPECT_EQ(nullptr, battle->GetRevival());
    EXPECT_LE(ticks, RevivalOverlay::kSeconds);
    // The last second may end in the very frame that closes the offer. That change cannot be seen
    // from outside, so one tick fewer is accepted.
    EXPECT_GE(ticks, RevivalOverlay::kSeconds - 1);
    // 31 seconds at 60 frames make 1860 frames; the tolerance of 62 is about one second either
    // way.
    EXPECT_NEAR(RevivalOverlay::kSeconds * 60, frames, 62);
    EXPECT_DOUBLE_EQ(playTime, StageMapData::GetInstance()->GetPlayTime());
    EXPECT_EQ(BattleWorld::kLeaf, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    m_world.Frame();
    EXPECT_EQ(SceneGame::kEnding, battle->GetBattlePhase());
}

// Declining closes the offer and restarts the game clock by the time the tap returns, costs no
// leaf, and leaves the loss to the next frame.
TEST_F(BattleRevivalTest, CancelLosesTheBattleNextFrame)
{
    SceneGame* battle = FallOnStageWithPrice(kRevivalPrice);
    ASSERT_NE(nullptr, battle);
    ASSERT_NE(nullptr, battle->GetRevival());
    Tap(battle->GetRevival()->cancelButton);
    EXPECT_EQ(nullptr, battle->GetRevival());
    EXPECT_TRUE(TimeManager::GetInstance()->IsRunning());
    m_world.Frame();
    EXPECT_EQ(SceneGame::kEnding, battle->GetBattlePhase());
    EXPECT_EQ(BattleWorld::kLeaf, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
}

TEST_F(BattleRevivalTest, AcceptPaysTheLeafAndRevivesTheHeroInTheFight)
{
    SceneGame* battle = FallOnStageWithPrice(kRevivalPrice);
    ASSERT_NE(nullptr, battle);
    ASSERT_NE(nullptr, battle->GetRevival());
    Tap(battle->GetRevival()->acceptButton);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetHero() != nullptr; }, 10));
    EXPECT_EQ(SceneGame::kFighting, battle->GetBattlePhase());
    EXPECT_EQ(nullptr, battle->GetRevival());
    EXPECT_TRUE(TimeManager::GetInstance()->IsRunning());
    EXPECT_EQ(BattleWorld::kLeaf - kRevivalPrice, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    // A few more frames show that the earlier loss does not catch up with the revived hero.
    m_world.Frames(5);
    EXPECT_EQ(SceneGame::kFighting, battle->GetBattlePhase());
}

// The accepted revival's request fails, whether the server cannot be reached or the list
// names none: the revival is paid on the device and its wait box closes.
class FailedRevivalRequest : public BattleRevivalTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedRevivalRequest, ClosesItsWaitBox)
{
    // Set before the stage starts, because the server is listed at that moment.
    m_server = GetParam();
    SceneGame* battle = FallOnStageWithPrice(kRevivalPrice);
    ASSERT_NE(nullptr, battle);
    ASSERT_NE(nullptr, battle->GetRevival());
    Tap(battle->GetRevival()->acceptButton);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetHero() != nullptr; }, 10));
    // Gives the wait box time to close after the hero is back; a box left open would go on
    // covering the fight.
    m_world.Frames(2);
    EXPECT_TRUE(testsupport::PopupInspector::OfType(kPopupIndicator).empty());
    EXPECT_TRUE(TimeManager::GetInstance()->IsRunning());
    EXPECT_EQ(SceneGame::kFighting, battle->GetBattlePhase());
    EXPECT_EQ(BattleWorld::kLeaf - kRevivalPrice, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
}

// The first server is listed but cannot be reached, the second leaves the list empty. Both must
// end in the same local payment.
INSTANTIATE_TEST_SUITE_P(BattleRevival, FailedRevivalRequest, ::testing::Values(BattleSceneTest::kNoServer, ""));

TEST_F(BattleRevivalTest, TheOfferIsDrawnWhereItsLayoutPutsIt)
{
    SceneGame* battle = FallOnStageWithPrice(kRevivalPrice);
    ASSERT_NE(nullptr, battle);
    const RevivalOverlay* offer = battle->GetRevival();
    ASSERT_NE(nullptr, offer);
    // The offer opened in the helper's last frame; one more frame makes sure it has been drawn.
    m_world.Frame();
    // Searches the whole 800 by 480 screen for a colour. Each piece has a colour of its own in the
    // test's sheet, so the area found is that piece.
    auto find = [this](PopupSheet::Colour colour) {
        return testsupport::FindColour(m_world.Gl(), 0, 0, 800, 480,
                                       testsupport::BoxColor{colour.r, colour.g, colour.b});
    };
    struct Piece {
        const char* name;
        PopupSheet::Colour colour;
        // Where the piece's top left corner belongs.
        double left;
        double top;
    };
    // The frame, the accept button and the leaf icon are centred on their points, the cancel button
    // hangs from its corner.
    const double leafX = 400 + 50 + 21 * 2;
    // A centred piece's corner is its point less half its size. The leaf icon's centre is 400 + 50
    // + 2 * 21 = 492, where 21 is the width of one digit of the leaf count.
    const Piece pieces[] = {
        {"frame", PopupSheet::kFrameColour, offer->framePosition.x - PopupSheet::kFrameWidth / 2,
         offer->framePosition.y - PopupSheet::kFrameHeight / 2},
        {"accept", PopupSheet::kMessageButtonColour,
         offer->acceptButton.x + offer->acceptButton.width / 2 - PopupSheet::kButtonWidth / 2,
         offer->acceptButton.y + offer->acceptButton.height / 2 - PopupSheet::kButtonHeight / 2},
        {"cancel", PopupSheet::kCloseColour, offer->cancelButton.x, offer->cancelButton.y},
        {"leaf", PopupSheet::kLeafColour, leafX - PopupSheet::kLeafSize / 2,
         offer->priceLineY - PopupSheet::kLeafSize / 2},
    };
    for (const Piece& piece : pieces) {
        const testsupport::ColourArea area = find(piece.colour);
        // Fatal, since the bounds mean nothing when the colour was not found.
        ASSERT_GT(area.count, 0) << piece.name;
        EXPECT_NEAR(piece.left, area.bounds.left, 1.0) << piece.name;
        EXPECT_NEAR(piece.top, area.bounds.top, 1.0) << piece.name;
    }
    // The icon's place above counts on two digits, so the amount of leaf is pinned here; another
    // number of digits would move the icon.
    EXPECT_EQ(BattleWorld::kLeaf, UserDataManager::GetInstance()->GetPlayerValues()->leaf) << "two digits of leaf";
}

} // namespace
