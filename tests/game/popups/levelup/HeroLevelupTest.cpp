/*
 * Checks the popup shown when the hero gains a level: the soul effect, the panel for a higher
 * maximum soul, the OK button with its delayed closing, and the companion picture. The popup
 * compares the soul values stored at the start of the battle with the player's present ones, so
 * tests set both sides before opening it. Some checks ask the popup for its state, others read
 * pixels from the drawn frame, which needs frames to have run first.
 */
#include "game/battle/BattleStartSoul.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/popups/levelup/PopupHeroLevelup.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

namespace {

using testsupport::LobbyTestEnvironment;

class HeroLevelUp : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The sprite sets of pets 0 and 2 are written into the bundle before a popup can ask for
        // them; the companion test reaches them as sets 70 and 72.
        ASSERT_TRUE(testsupport::LobbySpriteFixtures::WritePetSet(env.Bundle(), 0, false));
        ASSERT_TRUE(testsupport::LobbySpriteFixtures::WritePetSet(env.Bundle(), 2, true));
        // Pets live in a singleton, and one left selected would change the companion.
        UserDataManager::GetInstance()->ClearPets();
        SetSoul(10, 10, 10, 10);
    }
    void TearDown() override { PopupManager::GetInstance()->CloseAll(); }

    // The soul and maximum soul when the battle was paid for, then now.
    static void SetSoul(int startSoul, int soul, int startMax, int max)
    {
        // The start values are globals, the present ones belong to the player. The gain is the
        // difference between the two, so both have to be in place before Open.
        BattleStartSoul = startSoul;
        BattleStartMaxSoul = startMax;
        PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
        values->soul = soul;
        values->maxSoul = max;
    }
    PopupHeroLevelup* Open()
    {
        handle = PopupManager::GetInstance()->OpenPopup(kPopupHeroLevelup, 24, "");
        return PopupManager::GetInstance()->FindPopupAs<PopupHeroLevelup>(handle, kPopupHeroLevelup);
    }
    // The panel under the new level covers the popup's middle.
    bool CentreShowsThePanel()
    {
        // One pixel in the middle stands for the whole popup: it has the panel's exact colour
        // while the popup is drawn and something else when it is not.
        const testsupport::Rgba pixel = env.PixelAt(kCentreX, kCentreY);
        const auto panel = testsupport::PopupSheet::kLevelUpPanelColour;
        return pixel.r == panel.r && pixel.g == panel.g && pixel.b == panel.b;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            env.Frame();
    }

    LobbyTestEnvironment env;
    int handle = -1;
};

TEST_F(HeroLevelUp, ThreeRefilledSoulsSendOneSoulFlyingAndTwoDoNot)
{
    for (int gain : {2, 3}) {
        // The soul goes from 10 to 12 or 13 with the maximum unchanged, which puts the two gains
        // on either side of the effect's threshold.
        SetSoul(10, 10 + gain, 10, 10);
        PopupHeroLevelup* popup = Open();
        ASSERT_NE(nullptr, popup);
        env.Frame();
        EXPECT_EQ(nullptr, popup->GetSoulEffect()) << "the first update only starts the steps";
        env.Frame();
        const UnitSoulEffect* effect = popup->GetSoulEffect();
        EXPECT_EQ(gain >= PopupHeroLevelup::kSoulEffectGain, effect != nullptr) << gain;
        Frames(5);
        // Comparing the pointer catches an effect that is made anew during the five frames, and
        // for a gain of 2 it also catches one that appears late.
        EXPECT_EQ(effect, popup->GetSoulEffect()) << gain << ": made once";
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(HeroLevelUp, ThePanelUnderTheBadgeTellsWhetherTheMaximumSoulRose)
{
    struct Case {
        int startMax, max;
        int animation;
        int gain;
    };
    // A maximum that stays at 10 or falls to 4 shows animation 88 and a gain of 0, not -6; a rise
    // from 10 to 11 shows animation 105 and a gain of 1.
    const Case cases[] = {{10, 10, 88, 0}, {10, 4, 88, 0}, {10, 11, 105, 1}};
    for (const Case& c : cases) {
        SetSoul(10, 5, c.startMax, c.max);
        PopupHeroLevelup* popup = Open();
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.animation, popup->GetPanelAnimation()) << c.max;
        EXPECT_EQ(c.gain, popup->GetMaxSoulGain()) << c.max;
        EXPECT_EQ(0, popup->GetSoulGain()) << "a soul loss counts as no gain";
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(HeroLevelUp, OkReactsOnTouchDownAndTheNoticeIsGoneAfterTheCloseDelay)
{
    struct Case {
        VtPoint at;
        bool closes;
    };
    // The OK rectangle is (320, 380, 160, 40), its edges included.
    const Case cases[] = {{VtPoint::Make(320, 380), true},
                          {VtPoint::Make(480, 420), true},
                          {VtPoint::Make(481, 400), false},
                          {VtPoint::Make(400, 379), false}};
    for (const Case& c : cases) {
        PopupHeroLevelup* popup = Open();
        ASSERT_NE(nullptr, popup);
        Frames(30);
        // The popup must be visible before the touch, or a case expected not to close would prove
        // nothing.
        ASSERT_TRUE(CentreShowsThePanel());
        env.Touch(LobbyTestEnvironment::kBegan, c.at);
        // Checked between touch down and touch up, so the closing has to come from the touch down
        // alone.
        EXPECT_EQ(c.closes, popup->IsClosing()) << c.at.x << "," << c.at.y;
        env.Touch(LobbyTestEnvironment::kEnded, c.at);
        PopupManager::GetInstance()->CloseAll();
    }

    PopupHeroLevelup* popup = Open();
    Frames(30);
    env.Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(400, 400));
    env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(400, 400));
    ASSERT_TRUE(popup->IsClosing());
    // The touches split the delay. Six and six frames make 0.2 s after the first touch, and four
    // more make about 0.27 s. Had the second touch restarted the delay, it would be only ten
    // frames old at the last check, about 0.17 s, and the popup would still show.
    Frames(6);
    // A second touch during the delay neither restarts it nor reaches anything else.
    env.Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(400, 400));
    env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(400, 400));
    Frames(6);
    EXPECT_TRUE(popup->IsShowing()) << "0.2 s after the touch";
    EXPECT_TRUE(CentreShowsThePanel());
    Frames(4);
    EXPECT_FALSE(popup->IsShowing()) << "0.27 s after the first touch";
    EXPECT_TRUE(popup->IsFinished());
    // One more frame is drawn without the popup, so the pixel read next is the white background.
    env.Frame();
    const testsupport::Rgba pixel = env.PixelAt(kCentreX, kCentreY);
    EXPECT_EQ(255, pixel.r) << "nothing is drawn once the delay has passed";
    EXPECT_EQ(255, pixel.g);
    EXPECT_EQ(255, pixel.b);
}

// The sample sheet's button picture (100 x 40) has its hot spot at its top left: it still
// shows centred in the OK rectangle (320, 380, 160, 40), where the touches are taken, and
// nothing of it below or beside.
TEST_F(HeroLevelUp, TheOkButtonShowsWhereItTakesTouches)
{
    struct Case {
        VtPoint at;
        bool button;
    };
    // Centred in the rectangle, the picture covers x 350 to 450 and y 380 to 420. The points (352,
    // 382) and (448, 418) lie just inside two opposite corners. At x 345 and 455 a touch would
    // still count, but no button colour may show there.
    const Case cases[] = {{VtPoint::Make(400, 400), true},  {VtPoint::Make(352, 382), true},
                          {VtPoint::Make(448, 418), true},  {VtPoint::Make(345, 400), false},
                          {VtPoint::Make(455, 400), false}, {VtPoint::Make(440, 430), false}};
    ASSERT_NE(nullptr, Open());
    Frames(30);
    const auto button = testsupport::PopupSheet::kMessageButtonColour;
    for (const Case& c : cases) {
        const testsupport::Rgba pixel = env.PixelAt(c.at.x, c.at.y);
        EXPECT_EQ(c.button, pixel.r == button.r && pixel.g == button.g && pixel.b == button.b)
            << c.at.x << "," << c.at.y;
    }
}

TEST_F(HeroLevelUp, TheCompanionIsTheSelectedPetElseSetSeventy)
{
    PopupHeroLevelup* popup = Open();
    ASSERT_NE(nullptr, popup);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    // The set must exist, or null would equal null and the comparison below would pass without a
    // picture.
    ASSERT_NE(nullptr, atlas->Get(70));
    EXPECT_EQ(atlas->Get(70), popup->GetCompanionSprite());
    PopupManager::GetInstance()->CloseAll();

    PetRecord pet;
    // The companion's set is 70 plus the pet type, so type 2 gives 72. The popup is opened again
    // after the pet is stored, since the first one was made without a pet.
    pet.petType = 2;
    pet.petLevel = 3;
    pet.selected = 1;
    UserDataManager::GetInstance()->SetPet(pet);
    popup = Open();
    ASSERT_NE(nullptr, atlas->Get(72));
    EXPECT_EQ(atlas->Get(72), popup->GetCompanionSprite());
}

} // namespace
