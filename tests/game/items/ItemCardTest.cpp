/*
 * Checks what an item card reports and paints when it is built from an owned item, a shop entry or
 * nothing. The tests first register an item property, then build an owned item or shop entry with
 * the same kind and index, and create a card from it at a fixed place. They then read the card's
 * getters, or draw it through the lobby environment and sample pixels. The pixel checks rely on
 * the fixture sheets giving icons and shop animations known colours, so one probed point tells
 * which picture is on top there.
 */
#include "game/battle/Scene.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/items/EquipmentItem.h"
#include "game/items/Item.h"
#include "game/items/shop/ItemShopContents.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace itemcardtest {

using testsupport::BoxColor;
using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::Rgba;
using testsupport::SpriteFixtureBundle;

// The lock cases set their required levels relative to this value, one above it or equal to it.
constexpr int kPlayerLevel = 5;
// Cards stand at (100, 100): the 60 x 60 frame, then the 16 high name plate below it.
const VtPoint kCardAt = VtPoint::Make(100, 100);
// 100 + 60 / 2. It serves for x and y alike because the card stands at equal coordinates and its
// frame is square.
constexpr double kFrameCentre = 130;

// The colour expected where one opaque colour is drawn over another with the given alpha. Adding
// 0.5 before the cast rounds to nearest: 200 over 100 at 0.6 gives 120 + 40 + 0.5, cast to 160. An
// alpha of 1.0 returns the upper colour unchanged.
Rgba Blend(const BoxColor& over, const BoxColor& under, double alpha)
{
    auto mix = [alpha](int a, int b) { return static_cast<uint8_t>(a * alpha + b * (1 - alpha) + 0.5); };
    return Rgba{mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 255};
}

Rgba Opaque(const BoxColor& color)
{
    return Rgba{color.r, color.g, color.b, 255};
}

// Draws its cards; the lobby environment runs its frames.
class CardScene : public Scene {
  public:
    CardScene() : Scene(1) {}
    void Draw(int /*flag*/) override
    {
        for (::Item* card : cards)
            card->Draw();
    }
    // Borrowed pointers: a listed card must stay alive for as long as frames of this scene are
    // run.
    std::vector<::Item*> cards;
};

class ItemCard : public ::testing::Test {
  protected:
    void SetUp() override
    {
        UserDataManager::GetInstance()->GetPlayerValues()->level = kPlayerLevel;
        m_ui = SpriteDataManagerAtlas::GetInstance()->Get(::kSheetItemShop);
        m_icons = SpriteDataManagerAtlas::GetInstance()->Get(::kSheetCostume);
        // A fatal failure here keeps the test body from running, so the tests can use both sheets
        // without checking them again.
        ASSERT_NE(nullptr, m_ui);
        ASSERT_NE(nullptr, m_icons);
    }

    // An item property of (kind, index) with an icon of the fixture sheet and a required level.
    static void AddProperty(int kind, int index, int icon, int requiredLevel)
    {
        // Properties go into a shared manager, so the looping tests that vary kind, level or icon
        // raise the index for each case and give it a property of its own.
        ItemProperty property;
        property.kind = kind;
        property.index = static_cast<int16_t>(index);
        // Callers pass the same icon constant to IconColor, which ties the registered picture to
        // the colour the pixel probes look for.
        property.costumeSymbol = static_cast<int16_t>(SpriteFixtureBundle::kFirstIconSymbol + icon);
        property.itemLevel = static_cast<int16_t>(requiredLevel);
        std::strcpy(property.name, "shop item");
        ItemPropertyManager::GetInstance()->AddItemProperty(&property);
    }

    // An owned item carries its own level, so callers pass the same required level here and to
    // AddProperty.
    static ItemData Owned(int kind, int index, int seq, int requiredLevel)
    {
        ItemData item;
        item.databaseSequenceNumber = seq;
        item.kind = kind;
        item.itemIndex = static_cast<int16_t>(index);
        item.itemLevel = static_cast<int16_t>(requiredLevel);
        item.grade = 1;
        std::strcpy(item.name, "owned item");
        return item;
    }

    // Takes no level: the level a shop card shows in these tests comes from the property
    // registered for the same kind and index. The discount is in percent.
    static ItemShopContents Entry(int kind, int index, int seq, uint8_t badge, uint8_t discount)
    {
        ItemShopContents entry;
        entry.shopSequenceNumber = seq;
        entry.itemKind = kind;
        entry.itemIndex = index;
        entry.SetBadgeAndDiscount(badge, discount);
        return entry;
    }

    // Replaces the scene's list rather than adding to it, so cards from earlier loop rounds,
    // already destroyed, are not drawn again.
    void DrawOnly(::Item& card, int frames = 1)
    {
        m_scene.cards = {&card};
        m_env.Frames(m_scene, frames);
    }

    // Pixels of `color` along a row or a column through the frame's centre.
    int RunAlongRow(double y, const BoxColor& color)
    {
        // Counts matching pixels from x = 80 to 179, 20 beyond the frame on either side, so an
        // icon drawn too wide is counted too. The matches need not be adjacent: anything drawn
        // over the icon lowers the count.
        int count = 0;
        for (int x = 80; x < 180; ++x)
            count += testsupport::InkRow::Near(m_env.PixelAt(x, y), Opaque(color), 3) ? 1 : 0;
        return count;
    }
    int RunAlongColumn(double x, const BoxColor& color)
    {
        // Runs from y = 70 to 189, which takes in the whole touch rectangle from 100 to 184.
        int count = 0;
        for (int y = 70; y < 190; ++y)
            count += testsupport::InkRow::Near(m_env.PixelAt(x, y), Opaque(color), 3) ? 1 : 0;
        return count;
    }

    // Declared before the scene, so it is constructed first and destroyed last. It also exists
    // before SetUp asks for the sheets.
    LobbyTestEnvironment m_env;
    CardScene m_scene;
    SpriteDataManager* m_ui = nullptr;
    SpriteDataManager* m_icons = nullptr;
};

TEST_F(ItemCard, SeqNamesTheItemTheEntryAnEmptyPlaceOrTheExpansionCard)
{
    AddProperty(0, 10, SpriteFixtureBundle::kSmallIcon, 1);
    const ItemData item = Owned(0, 10, 4711, 1);
    const ItemShopContents entry = Entry(0, 10, 815, 0, 0);
    // The expansion flag wins over any item or entry: the last two rows pass one and still expect
    // -2. Without the flag, a card with neither gives -1.
    struct Case {
        const char* name;
        const ItemData* item;
        const ItemShopContents* entry;
        bool expansion;
        int seq;
    } cases[] = {
        {"owned item", &item, nullptr, false, 4711},          {"shop entry", nullptr, &entry, false, 815},
        {"empty place", nullptr, nullptr, false, -1},         {"expansion card", nullptr, nullptr, true, -2},
        {"expansion with an item", &item, nullptr, true, -2}, {"expansion with an entry", nullptr, &entry, true, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Item card;
        // Rows with neither item nor entry go through CreateForItem with a null item.
        ASSERT_TRUE(c.entry ? card.CreateForShop(kCardAt, m_ui, m_icons, c.entry, c.expansion)
                            : card.CreateForItem(kCardAt, m_ui, m_icons, c.item, c.expansion));
        EXPECT_EQ(c.seq, card.GetSeq());
        // The touch rectangle is the frame and the name plate below it.
        EXPECT_EQ(100, card.GetRect().x);
        EXPECT_EQ(100, card.GetRect().y);
        EXPECT_EQ(60, card.GetRect().width);
        EXPECT_EQ(84, card.GetRect().height);
    }
}

TEST_F(ItemCard, CreateWithoutBothSheetsChangesNothing)
{
    AddProperty(0, 10, SpriteFixtureBundle::kSmallIcon, 7);
    const ItemData item = Owned(0, 10, 4711, 7);
    const ItemData other = Owned(0, 10, 9, 7);
    ::Item card;
    ASSERT_TRUE(card.CreateForItem(kCardAt, m_ui, m_icons, &item, false));
    // The refused calls differ from the first in position, item and expansion flag, so a partial
    // write would show as x = 5 or as seq 9 or -2. The level is 7 in both items, so that check
    // only notices a level that was reset.
    EXPECT_FALSE(card.CreateForItem(VtPoint::Make(5, 5), nullptr, m_icons, &other, true));
    EXPECT_FALSE(card.CreateForItem(VtPoint::Make(5, 5), m_ui, nullptr, &other, true));
    EXPECT_EQ(4711, card.GetSeq());
    EXPECT_EQ(7, card.GetShownLevel());
    EXPECT_EQ(100, card.GetRect().x);
}

TEST_F(ItemCard, ArmyItemsShowASixthOfTheirRequiredLevelRoundedUp)
{
    // Kinds 5 and 6 show the level divided by six, rounded up: 13 gives 3, 12 gives 2, 1 gives 1
    // and 0 stays 0. Kinds 0 and 4 show it in full.
    const struct {
        int kind, requiredLevel, shown;
    } cases[] = {{0, 13, 13}, {4, 13, 13}, {5, 13, 3}, {6, 12, 2}, {6, 1, 1}, {5, 0, 0}, {5, 7, 2}};
    int index = 20;
    for (const auto& c : cases) {
        AddProperty(c.kind, ++index, SpriteFixtureBundle::kSmallIcon, c.requiredLevel);
        const ItemData item = Owned(c.kind, index, 1, c.requiredLevel);
        const ItemShopContents entry = Entry(c.kind, index, 2, 0, 0);
        ::Item owned, offered;
        owned.CreateForItem(kCardAt, m_ui, m_icons, &item, false);
        offered.CreateForShop(kCardAt, m_ui, m_icons, &entry, false);
        EXPECT_EQ(c.shown, owned.GetShownLevel()) << "kind " << c.kind << ", level " << c.requiredLevel;
        EXPECT_EQ(c.shown, offered.GetShownLevel()) << "kind " << c.kind << ", level " << c.requiredLevel;
    }
}

// The lock shows on hero items the player is too low for; an owned one then fades its icon.
TEST_F(ItemCard, LevelLockAndIconAlpha)
{
    const BoxColor icon = SpriteFixtureBundle::IconColor(SpriteFixtureBundle::kSmallIcon);
    const BoxColor frame = LobbySpriteFixtures::ShopColor(::Item::kFrameAnimation);
    const BoxColor lock = LobbySpriteFixtures::ShopColor(57);
    // The lock needs a required level strictly above the player's: 6 against 5 locks, 5 against 5
    // does not. The army item at 60 would show 10, still above 5, so its missing lock comes from
    // its kind and not from the reduced number.
    const struct {
        const char* name;
        bool shop;
        int kind, requiredLevel;
        bool locked;
        double iconAlpha;
    } cases[] = {
        {"owned hero item above the level", false, 0, kPlayerLevel + 1, true, 0.6},
        {"owned hero item at the level", false, 0, kPlayerLevel, false, 1.0},
        {"owned army item above the level", false, 5, 60, false, 1.0},
        {"shop entry above the level", true, 0, kPlayerLevel + 1, true, 1.0},
        {"shop entry at the level", true, 3, kPlayerLevel, false, 1.0},
    };
    int index = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddProperty(c.kind, ++index, SpriteFixtureBundle::kSmallIcon, c.requiredLevel);
        const ItemData item = Owned(c.kind, index, 1, c.requiredLevel);
        const ItemShopContents entry = Entry(c.kind, index, 2, 0, 0);
        ::Item card;
        if (c.shop)
            card.CreateForShop(kCardAt, m_ui, m_icons, &entry, false);
        else
            card.CreateForItem(kCardAt, m_ui, m_icons, &item, false);
        DrawOnly(card);
        // Below the level mark, left of the icon: lock or frame.
        EXPECT_TRUE(testsupport::InkRow::Near(Opaque(c.locked ? lock : frame), m_env.PixelAt(105, 118), 3));
        // At 0.6 the frame shows through, so the expected colour is 60 % icon and 40 % frame; at
        // 1.0 it is the plain icon colour.
        EXPECT_TRUE(
            testsupport::InkRow::Near(Blend(icon, frame, c.iconAlpha), m_env.PixelAt(kFrameCentre, kFrameCentre), 3));
    }
}

TEST_F(ItemCard, IconKeepsItsSizeUnlessItPassesTheCard)
{
    // An icon that is too large shrinks by one factor for both sides. The wide one gets 0.9 * 60 /
    // 80 = 0.675, so 80 becomes 54; the tall one gets 0.9 * 84 / 100 = 0.756, so 100 becomes about
    // 75.6. Icons that fit are not enlarged.
    const struct {
        const char* name;
        int icon;
        bool compact;
        int width, height;
    } cases[] = {
        {"smaller than the card", SpriteFixtureBundle::kSmallIcon, false, 30, 20},
        {"wider: 90 % of 60 / 80", SpriteFixtureBundle::kWideIcon, false, 54, 27},
        // Against the 84 high touch rectangle; the compact card has no name plate over it.
        {"taller: 90 % of 84 / 100", SpriteFixtureBundle::kTallIcon, true, 22, 75},
        {"square, fits", SpriteFixtureBundle::kSquareIcon, true, 40, 40},
    };
    int index = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddProperty(2, ++index, c.icon, 1);
        const ItemData item = Owned(2, index, 1, 1);
        // Only one of the two is constructed per case. Both are declared outside the choice so
        // that the reference to the chosen card stays valid until the end of the round.
        std::optional<::Item> listCard;
        std::optional<EquipmentItem> slotCard;
        ::Item& card = c.compact ? static_cast<::Item&>(slotCard.emplace()) : listCard.emplace();
        card.CreateForItem(kCardAt, m_ui, m_icons, &item, false);
        DrawOnly(card);
        // The compact card's icon is centred 8 lower than the list card's. The column scan needs
        // no such change, as both are centred on the same x.
        const double centreY = c.compact ? 138 : kFrameCentre;
        const BoxColor color = SpriteFixtureBundle::IconColor(c.icon);
        EXPECT_NEAR(c.width, RunAlongRow(centreY, color), 1);
        EXPECT_NEAR(c.height, RunAlongColumn(kFrameCentre, color), 1);
    }
}

TEST_F(ItemCard, ShopBadgeAndDiscountBadgeInStepsOfTen)
{
    const BoxColor icon = SpriteFixtureBundle::IconColor(SpriteFixtureBundle::kSmallIcon);
    // The two discount rows fit 67 + discount / 10: 30 gives 70 and 100 gives 77. Below ten
    // percent no badge appears, so the probe finds the icon.
    const struct {
        const char* name;
        uint8_t badge, discount;
        BoxColor discountProbe, badgeProbe;
    } cases[] = {
        {"5 %: no discount badge", 0, 5, icon, icon},
        {"30 %: animation 70", 0, 30, LobbySpriteFixtures::ShopColor(70), icon},
        {"100 %: animation 77", 0, 100, LobbySpriteFixtures::ShopColor(77), icon},
        {"badge flag", 1, 0, icon, LobbySpriteFixtures::ShopColor(67)},
    };
    // One property serves all cases, since only the entry's badge and discount change.
    AddProperty(1, 50, SpriteFixtureBundle::kSmallIcon, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemShopContents entry = Entry(1, 50, 9, c.badge, c.discount);
        ::Item card;
        card.CreateForShop(kCardAt, m_ui, m_icons, &entry, false);
        // The discount badge fades in over one second.
        DrawOnly(card, 61);
        // The 30 x 20 icon covers about 115 to 145 across and 120 to 140 down, so both probes lie
        // on it and show its colour wherever no badge covers them.
        EXPECT_TRUE(testsupport::InkRow::Near(Opaque(c.discountProbe), m_env.PixelAt(117, 125), 3));
        EXPECT_TRUE(testsupport::InkRow::Near(Opaque(c.badgeProbe), m_env.PixelAt(130, 137), 3));
    }
}

// A slot card shown empty again forgets the item it showed.
TEST_F(ItemCard, EmptiedSlotCardShowsNoOldItem)
{
    AddProperty(3, 60, SpriteFixtureBundle::kSquareIcon, 9);
    const ItemData item = Owned(3, 60, 77, 9);
    EquipmentItem card;
    // The card starts out empty, so the item arrives through SetItem alone, and the same call with
    // null has to undo it.
    ASSERT_TRUE(card.SetupForItem(kCardAt, m_ui, m_icons, nullptr, false));
    card.SetItem(&item);
    EXPECT_EQ(77, card.GetSeq());
    EXPECT_EQ(9, card.GetShownLevel());

    card.SetItem(nullptr);
    EXPECT_EQ(-1, card.GetSeq());
    EXPECT_EQ(-1, card.GetIconSymbol());
    EXPECT_EQ(0, card.GetShownLevel());
    DrawOnly(card);
    const BoxColor color = SpriteFixtureBundle::IconColor(SpriteFixtureBundle::kSquareIcon);
    // The getters could be reset while the old picture is still drawn, so the pixels are checked
    // too. Row 138 is where the square icon would show a run of about 40.
    EXPECT_EQ(0, RunAlongRow(138, color));
}

} // namespace itemcardtest
