/*
 * Shows the popup of type 7 in a rendered lobby and checks it from outside, mostly by scanning the
 * drawn frame for the colours of sprite frames and digits. SetUp registers two item properties
 * that differ in base stat. Show then builds an item of a given grade from one of them, opens the
 * popup, hands it the shop entry and the item, and runs frames before a test looks at anything. A
 * test that shows several items in a row calls Forget between them, because they share one
 * sequence number.
 */
#include "game/items/popups/PopupItemOptionReload.h"

#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/items/shop/ItemShopContents.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace popupitemoptionreloadtest {

using testsupport::BoxColor;
using testsupport::ColourArea;
using testsupport::LobbySpriteFixtures;
using testsupport::PopupInspector;
using testsupport::UiSpriteFixtures;

constexpr int kType = 7;
// Differs from the shop entry's sequence number 9 in Show, so the check on GetItemSeq can tell
// which of the two is reported.
constexpr int kSeq = 4242;
// A critical-chance item: its base line counts in tenths of a percent.
constexpr int kKind = 4;
// Base 4 per mille, and 25 percent.
constexpr int kTenthIndex = 3;
constexpr int kIndex = 5;
// The two prices have no digit in common, so the digits found on screen tell which one was drawn.
constexpr int kBluePrice = 123;
constexpr int kLeafPrice = 456;
constexpr int kPercentGlyph = 11;

// The card is centred: 420 x 440 at (190, 20). Button 41 at (250, 395) and 11 at (405, 395),
// both 100 x 50; the re-roll price stands on 41's anchor (340, 422).
struct Area {
    double x, y, width, height;
};
// Larger than button 41 itself: it spans x 250 to 450 and y 360 to 450, so digits on either side
// of the anchor at x 340 are counted.
constexpr Area kRerollButton = {250, 360, 200, 90};
constexpr Area kCard = {190, 20, 420, 440};
// The middle of button 11: 405 + 100 / 2 = 455 and 395 + 50 / 2 = 420.
const VtPoint kConfirm = VtPoint::Make(455, 420);

class OptionReloadPopup : public ::testing::Test {
  protected:
    // A failed ASSERT here makes the test body be skipped, so no test runs on missing fixtures.
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ItemSoundList::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::SpriteFixtureBundle::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
        for (int index : {kTenthIndex, kIndex}) {
            ItemProperty property;
            property.kind = kKind;
            property.index = index;
            // Both values are in tenths of a percent: 4 is 0.4 percent, which rounds to 0, and 250
            // is 25 percent.
            property.baseStat = index == kTenthIndex ? 4 : 250;
            ItemPropertyManager::GetInstance()->AddItemProperty(&property);
        }
    }

    static PopupManager* Popups() { return PopupManager::GetInstance(); }

    // The popup for a bought item of that grade (options 1 with 50 and, at grade 3, 3 with 70).
    PopupHandle Show(int grade, int index = kIndex)
    {
        ItemData item;
        const int option2 = grade == 3 ? 3 : 0;
        // Grade 1 gets no options, grade 2 gets option 1 with 50, and grade 3 gets option 1 with
        // 50 and option 3 with 70. This is an EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(ItemPropertyManager::GetInstance()->GetIemProperty(
            &item, kSeq, kKind, index, grade, grade > 1 ? 1 : 0, option2, grade > 1 ? 50 : 0, option2 ? 70 : 0, 0, 0));
        UserDataManager::GetInstance()->AddIncomingItem(item);
        ItemShopContents entry;
        entry.shopSequenceNumber = 9;
        entry.rerollBluePrice = kBluePrice;
        entry.rerollLeafPrice = kLeafPrice;
        const PopupHandle handle = Popups()->OpenPopup(kType, 20, "");
        Popups()->SetShopContents(handle, entry);
        Popups()->SetPopupItem(handle, item, -1);
        // Lets the opening bounce die out, so that the positions measured afterwards are those of
        // the popup at rest.
        for (int i = 0; i < 20; ++i)
            env.Frame();
        return handle;
    }
    // Takes away both the popup and the incoming item. Without it the next Show would add a second
    // item under the same kSeq.
    void Forget()
    {
        Popups()->CloseAll();
        UserDataManager::GetInstance()->ClearIncomingItems();
        env.Frame();
    }
    PopupItemOptionReload* Popup(PopupHandle handle)
    {
        return Popups()->FindPopupAs<PopupItemOptionReload>(handle, kType);
    }

    // Searches the frame drawn last, so a change to the popup needs a Frame before it can be found
    // here. A count of 0 means that the colour is absent from the area.
    ColourArea Find(const Area& area, BoxColor colour)
    {
        return testsupport::FindColour(env.Gl(), static_cast<int>(area.x), static_cast<int>(area.y),
                                       static_cast<int>(area.width), static_cast<int>(area.height), colour);
    }
    // True when each digit occurs somewhere in the area; order and repeats are not checked. A
    // false result for several digits means only that at least one is missing, so absence is
    // tested with a single digit.
    bool HasDigits(const Area& area, const std::vector<int>& digits)
    {
        for (int digit : digits) {
            if (Find(area, UiSpriteFixtures::GlyphColor(0, digit)).count == 0)
                return false;
        }
        return true;
    }
    bool HasIcon(const Area& area, bool blue)
    {
        return Find(area, UiSpriteFixtures::FrameColor(blue ? 0 : 1)).count > 0;
    }

    testsupport::LobbyTestEnvironment env;
};

// Grade 1 offers no re-roll, grade 2 asks the blue price and grade 3 the leaf price.
TEST_F(OptionReloadPopup, EachGradeHasItsLinesButtonsAndPrice)
{
    const struct {
        int grade;
        std::vector<int> buttons;
        bool priced;
        bool blue;
        // For grade 1 these are digits that must not all be found by the button.
        std::vector<int> digits;
        // Option boxes (frame 4) under the base line.
        bool optionLines;
    } cases[] = {
        {1, {11}, false, false, {1, 2, 3}, false},
        {2, {11, 41}, true, true, {1, 2, 3}, true},
        {3, {11, 41}, true, false, {4, 5, 6}, true},
    };
    // Indexed by grade, so that the heights can be compared once the loop is over.
    double baseLineY[4] = {};
    for (const auto& c : cases) {
        const PopupHandle handle = Show(c.grade);
        EXPECT_EQ(c.buttons, PopupInspector::Find(handle)->ButtonIds()) << "grade " << c.grade;
        EXPECT_EQ(kSeq, Popups()->GetItemSeq(handle));
        // The icons are searched for on the whole card, so grade 1 must show neither of them
        // anywhere.
        EXPECT_EQ(c.priced && c.blue, HasIcon(kCard, true)) << "grade " << c.grade;
        EXPECT_EQ(c.priced && !c.blue, HasIcon(kCard, false)) << "grade " << c.grade;
        EXPECT_EQ(c.priced, HasDigits(kRerollButton, c.digits)) << "grade " << c.grade;
        EXPECT_EQ(c.optionLines, Find(kCard, LobbySpriteFixtures::ItemPopupColor(4)).count > 0) << "grade " << c.grade;
        const ColourArea base = Find(kCard, LobbySpriteFixtures::ItemPopupColor(3));
        ASSERT_GT(base.count, 0) << "grade " << c.grade;
        baseLineY[c.grade] = base.centreY;
        Forget();
    }
    const double h3 = LobbySpriteFixtures::ItemPopupFrame(3).height;
    // Y grows downwards, so the base line stands highest at grade 3, which has the most option
    // lines. It is 30 lower at grade 2, and lower by the height of frame 3 plus 20 at grade 1.
    EXPECT_NEAR(h3 + 20, baseLineY[1] - baseLineY[3], 1.0) << "a lone line stands lower";
    EXPECT_NEAR(30, baseLineY[2] - baseLineY[3], 1.0);
}

// The stored value and the drawn one differ on purpose: 0.4 percent is kept as 0, while the player
// reads 1 %.
TEST_F(OptionReloadPopup, ATenthOfAPercentBelowOneHalfIsStoredAsZeroAndShownAsOnePercent)
{
    const PopupHandle handle = Show(1, kTenthIndex);
    const PopupItemOptionReload* popup = Popup(handle);
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(popup->GetStatLine(0).perMille);
    EXPECT_EQ(0, popup->GetStatLine(0).value) << "4 per mille rounds to 0 percent";
    // The drawn box of the base line becomes the search area, so digits elsewhere on the card
    // cannot affect the result.
    const testsupport::InkBounds box = Find(kCard, LobbySpriteFixtures::ItemPopupColor(3)).bounds;
    const Area line = {static_cast<double>(box.left), static_cast<double>(box.top), static_cast<double>(box.Width()),
                       static_cast<double>(box.Height())};
    EXPECT_TRUE(HasDigits(line, {1}));
    EXPECT_GT(Find(line, UiSpriteFixtures::GlyphColor(0, kPercentGlyph)).count, 0);
    EXPECT_FALSE(HasDigits(line, {0}));
}

TEST_F(OptionReloadPopup, DuringGuideStepFourATapCompletesTheStepOnReleaseAndNoButtonReacts)
{
    testsupport::TutorialScriptWriter script;
    // Category 6 gets steps 0 to 6, enough to go past step 4 and reach step 6.
    for (int step = 0; step <= 6; ++step)
        script.Step(6, step, 0, {});
    env.UseTutorialScript(script.Document());
    TutorialManager* tutorial = TutorialManager::GetInstance();
    tutorial->SetCategory(6);
    tutorial->ResetCategory();
    // Four completions, of steps 0 to 3, make step 4 the active one before the popup opens.
    for (int step = 0; step < 4; ++step)
        tutorial->CompleteStep();
    ASSERT_TRUE(tutorial->IsStepActive(4));

    const PopupHandle handle = Show(2);
    env.Touch(testsupport::LobbyTestEnvironment::kBegan, kConfirm);
    env.Frame();
    EXPECT_TRUE(tutorial->IsStepActive(4)) << "not before the release";
    env.Touch(testsupport::LobbyTestEnvironment::kEnded, kConfirm);
    env.Frame();
    EXPECT_TRUE(tutorial->IsStepActive(5));
    // The tap was in the middle of button 11, yet the button must not count it as a click.
    EXPECT_FALSE(Popups()->IsButtonClicked(handle, 11));

    // Step 6 leaves the buttons their touches.
    tutorial->CompleteStep();
    ASSERT_TRUE(tutorial->IsStepActive(6));
    // The same tap at the same point as before, so only the active step can explain the different
    // outcome.
    env.Touch(testsupport::LobbyTestEnvironment::kBegan, kConfirm);
    env.Frame();
    env.Touch(testsupport::LobbyTestEnvironment::kEnded, kConfirm);
    EXPECT_TRUE(Popups()->IsButtonClicked(handle, 11));
}

} // namespace popupitemoptionreloadtest
