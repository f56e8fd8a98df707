#include "game/items/popups/PopupItemBuy.h"

#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/items/shop/ItemShopContents.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace popupitembuytest {

using testsupport::BoxColor;
using testsupport::ColourArea;
using testsupport::UiSpriteFixtures;

// Buy buttons: 117 at (430, 375) and 118 at (600, 375), both 150 x 70, so their prices hang
// from y 430 (15 above the bottom); the army's button 19 at (540, 385), 100 x 50, from y 420.
// The currency icons are 20 high with their hot spot at the middle of the left edge, so the
// icon line is 10 above the anchor.
constexpr int kBuyType = 6;
constexpr int kHeroKind = 1;
constexpr int kArmyKind = 5;
constexpr int kIndex = 3;
constexpr double kIconTop = -10;

struct Area {
    double x, y, width, height;
};
constexpr Area kBlueButton = {430, 330, 150, 130};
constexpr Area kLeafButton = {600, 330, 150, 130};
constexpr Area kArmyButton = {540, 340, 100, 110};
constexpr double kHeroAnchorY = 430;
constexpr double kArmyAnchorY = 420;

ItemShopContents Entry(int kind)
{
    ItemShopContents entry;
    entry.shopSequenceNumber = 77;
    entry.itemKind = kind;
    entry.itemIndex = kIndex;
    return entry;
}

class PurchasePopup : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ItemSoundList::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::SpriteFixtureBundle::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
        for (int kind : {kHeroKind, kArmyKind}) {
            ItemProperty property;
            property.kind = kind;
            property.index = kIndex;
            ItemPropertyManager::GetInstance()->AddItemProperty(&property);
        }
    }

    static PopupManager* Popups() { return PopupManager::GetInstance(); }
    static PopupItemBuy* Buy(PopupHandle handle) { return dynamic_cast<PopupItemBuy*>(Popups()->FindPopup(handle)); }

    // The purchase popup filled from the entry, past its opening bounce.
    PopupHandle Show(const ItemShopContents& entry)
    {
        const PopupHandle handle = Popups()->OpenPopup(kBuyType, 20, "");
        Popups()->SetShopContents(handle, entry);
        Settle();
        return handle;
    }

    void Settle()
    {
        for (int i = 0; i < 20; ++i)
            env.Frame();
    }

    ColourArea Find(const Area& area, BoxColor colour)
    {
        return testsupport::FindColour(env.Gl(), static_cast<int>(area.x), static_cast<int>(area.y),
                                       static_cast<int>(area.width), static_cast<int>(area.height), colour);
    }
    ColourArea Digit(const Area& area, int font, int digit)
    {
        return Find(area, UiSpriteFixtures::GlyphColor(font, digit));
    }
    bool HasDigits(const Area& area, int font, const std::vector<int>& digits)
    {
        for (int digit : digits) {
            if (Digit(area, font, digit).count == 0)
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

// Without discounts each hero price stands 20 above the icon line of its own button, the
// blue one on 117, the leaf one on 118.
TEST_F(PurchasePopup, AHeroEntryShowsBlueOn117AndLeafOn118)
{
    ItemShopContents entry = Entry(kHeroKind);
    entry.bluePrice = 1234;
    entry.leafPrice = 5678;
    const PopupHandle handle = Show(entry);
    EXPECT_EQ(77, Popups()->GetItemSeq(handle));
    EXPECT_TRUE(HasDigits(kBlueButton, 0, {1, 2, 3, 4}));
    EXPECT_FALSE(HasDigits(kBlueButton, 0, {5}));
    EXPECT_TRUE(HasIcon(kBlueButton, true));
    EXPECT_FALSE(HasIcon(kBlueButton, false));
    EXPECT_TRUE(HasDigits(kLeafButton, 0, {5, 6, 7, 8}));
    EXPECT_FALSE(HasDigits(kLeafButton, 0, {1}));
    EXPECT_TRUE(HasIcon(kLeafButton, false));
    EXPECT_NEAR(kHeroAnchorY + kIconTop - 20, Digit(kBlueButton, 0, 1).centreY, 1.0);
    EXPECT_NEAR(kHeroAnchorY + kIconTop - 20, Find(kLeafButton, UiSpriteFixtures::FrameColor(1)).centreY, 1.0);
}

// Blue 1000 at 20 %: the list price struck through 30 above the icon line, 800 on it.
TEST_F(PurchasePopup, ADiscountedHeroPriceShowsTheListPriceStruckThrough)
{
    ItemShopContents entry = Entry(kHeroKind);
    entry.bluePrice = 1000;
    entry.SetBadgeAndDiscount(0, 20);
    Show(entry);
    EXPECT_NEAR(kHeroAnchorY + kIconTop - 30, Digit(kBlueButton, 0, 1).centreY, 1.0);
    EXPECT_NEAR(kHeroAnchorY + kIconTop, Digit(kBlueButton, 0, 8).centreY, 1.0);
    const ColourArea bar = Find(kBlueButton, testsupport::LobbySpriteFixtures::ItemPopupColor(246));
    ASSERT_GT(bar.count, 0);
    EXPECT_NEAR(kHeroAnchorY + kIconTop - 30, bar.centreY, 1.0);
}

// An army entry shows the one price it is charged, already discounted, on button 19: the
// leaf price when it has no blue price, the blue price when it has both.
TEST_F(PurchasePopup, AnArmyEntryShowsTheOnePriceItIsCharged)
{
    const struct {
        const char* name;
        int blue, leaf;
        bool shownBlue;
        int shown;
        std::vector<int> digits;
    } cases[] = {
        {"leaf only", 0, 500, false, 450, {4, 5, 0}},
        {"both prices", 300, 500, true, 270, {2, 7, 0}},
    };
    for (const auto& c : cases) {
        ItemShopContents entry = Entry(kArmyKind);
        entry.armyBluePrice = c.blue;
        entry.armyLeafPrice = c.leaf;
        entry.SetBadgeAndDiscount(0, 10);
        const PopupHandle handle = Show(entry);
        EXPECT_EQ(c.shown, Buy(handle)->GetPrice(0)) << c.name;
        EXPECT_TRUE(HasDigits(kArmyButton, 0, c.digits)) << c.name;
        EXPECT_TRUE(HasIcon(kArmyButton, c.shownBlue)) << c.name;
        EXPECT_FALSE(HasIcon(kArmyButton, !c.shownBlue)) << c.name;
        EXPECT_NEAR(kArmyAnchorY + kIconTop, Digit(kArmyButton, 0, c.digits[0]).centreY, 1.0) << c.name;
        Popups()->CloseAll();
    }
}

// Leaf prices shrink a digit earlier than blue ones.
TEST_F(PurchasePopup, LargePricesUseASmallerFont)
{
    ItemShopContents entry = Entry(kHeroKind);
    entry.bluePrice = 100000;
    entry.leafPrice = 10000;
    Show(entry);
    for (const Area& button : {kBlueButton, kLeafButton}) {
        const ColourArea one = Digit(button, 10, 1);
        ASSERT_GT(one.count, 0) << button.x;
        EXPECT_NEAR(20 * 0.85, one.bounds.Height(), 1.0) << button.x;
        EXPECT_EQ(0, Digit(button, 0, 1).count) << button.x;
    }
}

// A popup given only its item draws 0 with the leaf icon on each buy button.
TEST_F(PurchasePopup, APopupWithoutPricesShowsZeroInLeaf)
{
    const PopupHandle handle = Popups()->OpenPopup(kBuyType, 20, "");
    Buy(handle)->SetItem(kHeroKind, kIndex, -1, 0, 0);
    Settle();
    for (const Area& button : {kBlueButton, kLeafButton}) {
        EXPECT_GT(Digit(button, 0, 0).count, 0) << button.x;
        EXPECT_TRUE(HasIcon(button, false)) << button.x;
        EXPECT_FALSE(HasIcon(button, true)) << button.x;
    }
}

} // namespace popupitembuytest
