/*
 * Checks what the result popup shows after an awakening attempt and how its retry starts the next
 * one. The fixture's helper opens the popup, hands it an army and an outcome, runs some frames and
 * returns it for inspection. The popup takes the new level and awakening from the player's army,
 * so a test sets the army first and shows the result afterwards. The retry test goes further: it
 * taps the retry button and follows the hand-over to a new awakening popup and its server request.
 */
#include "engine/graphics/StringUnit.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "game/popups/levelup/PopupEvolution_Result.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/game/popups/levelup/AwakeningFixture.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

namespace awakeningtest {

namespace {

} // namespace

class AwakeningResult : public AwakeningFixture {
  protected:
    AwakeningResult() : AwakeningFixture(Pixels::Read) {}

    // Opens the result for army 0 as the awakening popup does; the army holds the new values.
    PopupEvolution_Result* Show(bool success, int army = kArmy)
    {
        // The handle finds the popup again under its real type; if that fails, SetResult is
        // skipped and the null goes back to the test, which asserts on it.
        const int result = PopupManager::GetInstance()->OpenPopup(kResultType, 0, "");
        auto* popup = PopupManager::GetInstance()->FindPopupAs<PopupEvolution_Result>(result, kResultType);
        if (popup)
            popup->SetResult(army, success);
        Frames(30);
        return popup;
    }
};

TEST_F(AwakeningResult, AFirstAwakeningShowsTheLevelRangeAndLaterOnesTheBonusesToo)
{
    struct Case {
        int awakening;
        const char* text;
    };
    const Case cases[] = {{1, "Levels 21 to 30"}, {2, "Bonus HP 10 ATK 20 Levels 31 to 40"}};
    for (const Case& c : cases) {
        // The level is the first of the range in the expected text: 21 for "21 to 30" after
        // awakening 1, 31 for "31 to 40" after awakening 2.
        SetArmy(c.awakening == 1 ? 21 : 31, c.awakening);
        PopupEvolution_Result* popup = Show(true);
        ASSERT_NE(nullptr, popup);
        ASSERT_NE(nullptr, popup->GetEffectText());
        EXPECT_EQ(c.text, std::string(popup->GetEffectText()->GetText())) << c.awakening;
        ASSERT_NE(nullptr, popup->GetNameText());
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(AwakeningResult, AFailureShowsItsBannerTheRetryTextAndThePriceTheRetryWillAsk)
{
    SetArmy(10, 1);
    PopupEvolution_Result* popup = Show(false);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(Text("evolution_retry"), popup->GetEffectText()->GetText());
    EXPECT_EQ(nullptr, popup->GetNameText());
    // The price belongs to an army still at awakening level 1, because the failed attempt did not
    // raise it.
    EXPECT_EQ(1000, popup->GetRetryPrice());
    const testsupport::BoxColor failure = testsupport::LobbySpriteFixtures::ItemPopupColor(191);
    const testsupport::Rgba banner = env.PixelAt(kCentreX + 5 + 90, kCentreY - 129);
    EXPECT_EQ(failure.r, banner.r);
    EXPECT_EQ(failure.g, banner.g);
    EXPECT_EQ(failure.b, banner.b);
}

TEST_F(AwakeningResult, RetryHandsOverToANewAwakeningPopupThatSendsABlueRetry)
{
    SetArmy(10, 0);
    // The player data is a singleton, so the count is zeroed here to make the 1 expected at the
    // end the work of this one retry.
    UserDataManager::GetInstance()->SetAwakeningRetryCount(0);
    PopupEvolution_Result* popup = Show(false);
    ASSERT_NE(nullptr, popup);
    TapCentre(popup->GetRetryRect());
    Frame();
    EXPECT_EQ(nullptr, ResultPopup()) << "the result popup has finished";
    auto* awakening = dynamic_cast<PopupEvolution*>(PopupManager::GetInstance()->FindPopupByType(kAwakeningType));
    ASSERT_NE(nullptr, awakening);
    EXPECT_EQ(PopupEvolution::kBlueRetry, awakening->GetState());
    EXPECT_FALSE(NewestOfType(kPopupMessageBox)) << "a retry never warns";
    // The request must have reached the fake server before its parameters can be read; flag "1"
    // marks the retry, where a first blue attempt sends "0".
    ASSERT_TRUE(server.WaitFor(kScript, testsupport::kWaitLimitSeconds));
    EXPECT_EQ("1", LastRequest()->params.at("flag"));
    EXPECT_EQ(1, UserDataManager::GetInstance()->GetAwakeningRetryCount());
}

TEST_F(AwakeningResult, TheTallArmiesAreDrawnHigherAndTwoOfThemFurtherLeft)
{
    struct Case {
        int army;
        double dx, dy;
    };
    // The offsets are relative to the usual point (centre - 116, centre + 54): army 8 is expected
    // at centre - 126, centre + 14.
    const Case cases[] = {{0, 0, 0}, {7, 0, 0}, {8, -10, -40}, {9, 0, -40}, {10, -10, -40}, {11, 0, -40}};
    for (const Case& c : cases) {
        PopupEvolution_Result* popup = Show(true, c.army);
        ASSERT_NE(nullptr, popup);
        const VtPoint point = popup->GetUnitPoint();
        EXPECT_EQ(kCentreX - 116 + c.dx, point.x) << c.army;
        EXPECT_EQ(kCentreY + 54 + c.dy, point.y) << c.army;
        PopupManager::GetInstance()->CloseAll();
    }
}

} // namespace awakeningtest
