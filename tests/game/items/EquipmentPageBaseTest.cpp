/*
 * Tests the base shared by the equipment pages through TestPage, a small subclass. SetUp makes a
 * PageScene the host's game scene and hangs a page in it; a test then fills the player state or
 * the character records, calls BuildTab, and reads the page's sub tabs, cards, slots, preview and
 * comparison rows. That state has to be in place before BuildTab, which makes the cards and the
 * preview from it. Drawing and touches mostly go through the scene, and some checks read the drawn
 * pixels back.
 */
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/Box2dWorld.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/Scene.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/items/EquimentInterface.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/EquipmentTabStrip.h"
#include "game/items/Item.h"
#include "game/items/TabCell.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateReady.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/render/TextInk.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace equipmentpagebasetest {

using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::OwnedItemSpec;
using testsupport::PlayerStateBuilder;
using testsupport::UiSpriteFixtures;

constexpr int kHero = EquimentInterface::kHeroTab;
constexpr int kInventory = EquimentInterface::kInventoryTab;
// Indexed by glyph number in GlyphsIn, so the order must be that of the font's glyphs: the digits
// are 0 to 9, "S" is 15 and "." is 16.
constexpr const char kGlyphChars[] = "0123456789/%:+-S.,";

// A page as the two pages use the base: a tab change builds the tab anew.
class TestPage : public EquimentInterface {
  public:
    void SetTab(int tab) override
    {
        // Logged so that a test can tell whether the strip asked for a tab change: the list stays
        // empty after a cancelled touch.
        tabsSet.push_back(tab);
        ReleaseSubTabs();
        BuildTab(tab);
    }
    // Left empty, so a bonus put in with SetBonus is not worked out anew here.
    void UpdateComparison() override {}
    void SetBonus(int bonus, int32_t value) { m_bonuses[bonus] = value; }

    std::vector<int> tabsSet;
};

// The lobby stand-in: draws the page and hands it touches, the strip first.
class PageScene : public Scene {
  public:
    PageScene() : Scene(1) {}
    void Draw(int /*flag*/) override
    {
        if (page)
            page->Draw();
    }
    void Touch(int /*flag*/) override
    {
        // A touch the strip takes does not go on to the page, so one press cannot both switch the
        // tab and act on what the page shows.
        if (page && !page->TouchStrip())
            page->Touch();
    }
    void Update() override
    {
        if (page)
            page->Update();
    }
    static Scene* Build(int /*index*/) { return new PageScene(); }

    // Not owned. It is null until SetUp assigns it and again from TearDown on, which is why Draw,
    // Touch and Update test it.
    TestPage* page = nullptr;
};

// Gives the live table record, so a value written through it shows in a preview built afterwards.
CharacterProperty* Record(int id)
{
    return GameDataTable::GetInstance()->FindCharacter(id);
}

class EquipmentPageBase : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The host's current game scene, as the lobby is while a page is open.
        RXProjectSceneMain* host = RXProjectSceneMain::GetInstance();
        // The builder must be in place before the switch, which builds the scene with it. The
        // static_cast below holds only because Build makes a PageScene.
        host->SetSceneBuilder(&PageScene::Build);
        RXProjectSceneMain::ChangeScene(4);
        host->SwitchScene();
        m_scene = static_cast<PageScene*>(host->GetGameScene());
        ASSERT_NE(nullptr, m_scene);
        UserDataManager::GetInstance()->GetPlayerValues()->level = 20;
        // Made after the scene, because the bodies of its previews go into that scene's world.
        m_page = std::make_unique<TestPage>();
        m_scene->page = m_page.get();
    }
    void TearDown() override
    {
        // Cut before the page is destroyed, so the scene is not left with a pointer to it.
        m_scene->page = nullptr;
        m_page.reset();
        RXProjectSceneMain::GetInstance()->SetSceneBuilder(nullptr);
    }

    // Adds one item to the player's inventory. classMask has one bit per army unit id, and wornBy
    // is the wearer's tab, or -1 for a free item. The order of the calls is the inventory order
    // that the lists keep within a kind.
    static void Own(int kind, int seq, int32_t classMask = 0, int32_t wornBy = -1, int16_t requiredLevel = 1)
    {
        OwnedItemSpec owned;
        owned.kind = kind;
        owned.seq = seq;
        owned.classMask = classMask;
        owned.wornBy = wornBy;
        owned.requiredLevel = requiredLevel;
        PlayerStateBuilder().OwnedItem(owned);
    }

    // Lists the cards in grid order; an empty place reads as -1.
    static std::vector<int> Seqs(const EquipmentTabButton& subTab)
    {
        std::vector<int> seqs;
        for (int i = 0; i < subTab.GetCardCount(); ++i)
            seqs.push_back(subTab.GetCard(i)->GetSeq());
        return seqs;
    }

    // The glyphs of `font` drawn in a rectangle of the screen, left to right.
    std::string GlyphsIn(int font, int x, int y, int width, int height)
    {
        const testsupport::InkPicture picture = testsupport::ReadRegion(m_env.Gl(), x, y, width, height);
        std::vector<std::pair<int, char>> found;
        // Glyphs are told apart by their color. A column is inked when one of its pixels is near
        // the glyph's color, and a run of such columns is one character, noted at its first
        // column. Sorting by column then puts the finds of all glyphs in reading order. Two equal
        // glyphs side by side need a blank column between them to count twice.
        for (int glyph = 0; glyph < UiSpriteFixtures::kGlyphsPerFont; ++glyph) {
            const testsupport::BoxColor c = UiSpriteFixtures::GlyphColor(font, glyph);
            bool inRun = false;
            for (int px = 0; px < width; ++px) {
                bool inked = false;
                for (int py = 0; py < height && !inked; ++py)
                    inked = testsupport::InkRow::Near(picture.At(px, py), {c.r, c.g, c.b, 255});
                if (inked && !inRun)
                    found.emplace_back(px, kGlyphChars[glyph]);
                inRun = inked;
            }
        }
        std::sort(found.begin(), found.end());
        std::string text;
        for (const auto& entry : found)
            text += entry.second;
        return text;
    }

    // Declared first, so it is made before the other members and destroyed after them.
    LobbyTestEnvironment m_env;
    PageScene* m_scene = nullptr;
    std::unique_ptr<TestPage> m_page;
};

TEST_F(EquipmentPageBase, InventoryHoldsItemsEmptyPlacesAndTheExpansionCardUntilFiftyFive)
{
    const struct {
        int capacity;
        bool expansion;
    } cases[] = {{15, true}, {50, true}, {55, false}};
    const int kinds[] = {3, 0, 6, 5, 1, 2, 4, 0, 6, 3, 5, 1};
    for (int i = 0; i < 12; ++i)
        Own(kinds[i], 100 + i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        PlayerStateBuilder().BagCapacity(c.capacity);
        m_page->Release();
        ASSERT_TRUE(m_page->BuildTab(kInventory));
        ASSERT_EQ(1, m_page->GetSubTabCount());
        const EquipmentTabButton& bag = *m_page->GetSubTab(0);
        ASSERT_EQ(c.capacity + (c.expansion ? 1 : 0), bag.GetCardCount());
        // Kind by kind, each in inventory order; then the empty places.
        const std::vector<int> items = {101, 107, 104, 111, 105, 100, 109, 106, 103, 110, 102, 108};
        std::vector<int> expected = items;
        // The 12 items are followed by -1 up to the capacity: at 15 that is three empty places,
        // with the expansion card as the 16th.
        expected.resize(static_cast<size_t>(c.capacity), -1);
        if (c.expansion)
            expected.push_back(::Item::kExpansionSeq);
        EXPECT_EQ(expected, Seqs(bag));
    }
}

TEST_F(EquipmentPageBase, InventoryTabHasNoSlotCardsNoPreviewAndItsGridStartsBelowTheListTop)
{
    Own(0, 1);
    PlayerStateBuilder().BagCapacity(15);
    ASSERT_TRUE(m_page->BuildTab(kInventory));
    EXPECT_EQ(0, m_page->GetSlotCardCount());
    EXPECT_EQ(nullptr, m_page->GetPreview());
    const EquipmentTabButton& bag = *m_page->GetSubTab(0);
    // With a height of 0 the bag's grid starts at 0 + 10; the hero's all-items button ends at 39,
    // so its grid starts at 49.
    EXPECT_EQ(0, bag.GetRect().height);
    // Cards of 60 x (60 + 24), five to a row, 5 apart, from (6, 10).
    const VtPoint expected[] = {{6, 10}, {71, 10}, {266, 10}, {6, 99}, {71, 188}};
    // Card 5 wraps to the second row at y = 10 + 89 = 99. Card 11 is column 1 of row 2: x = 6 + 65
    // = 71, y = 10 + 2 x 89 = 188.
    const int cards[] = {0, 1, 4, 5, 11};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].x, bag.GetCard(cards[i])->GetRect().x) << cards[i];
        EXPECT_EQ(expected[i].y, bag.GetCard(cards[i])->GetRect().y) << cards[i];
    }
    // The inventory panel, taller than the room under the menu bar: on the screen's bottom.
    EXPECT_EQ(53, m_page->GetPanelRect().x);
    EXPECT_EQ(480 - 440, m_page->GetPanelRect().y);
    m_page->Draw();
}

TEST_F(EquipmentPageBase, HeroTabHasAnAllItemsSubTabAndOnePerKind)
{
    Own(2, 21);
    Own(0, 20);
    // Kind 5 belongs to army units: even with every class bit set it must stay out of the hero's
    // lists.
    Own(5, 50, ~0);
    Own(2, 22, 0, kHero);
    ASSERT_TRUE(m_page->BuildTab(kHero));
    ASSERT_EQ(6, m_page->GetSubTabCount());
    // Item 20 was added after 21 but has the lower kind, so it comes first. Sub tab k + 1 holds
    // kind k, which puts kind 2 in sub tab 3.
    EXPECT_EQ((std::vector<int>{20, 21, 22}), Seqs(*m_page->GetSubTab(0)));
    EXPECT_EQ((std::vector<int>{20}), Seqs(*m_page->GetSubTab(1)));
    EXPECT_EQ((std::vector<int>{21, 22}), Seqs(*m_page->GetSubTab(3)));
    EXPECT_TRUE(m_page->GetSubTab(0)->IsSelected());
    EXPECT_FALSE(m_page->GetSubTab(1)->IsSelected());
    // A sixth of the 400 wide list area apart: 66; kind tabs reach 10 left of their graphic.
    EXPECT_EQ(15, m_page->GetSubTab(0)->GetRect().x);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ((k + 1) * 66 + 15 - 10, m_page->GetSubTab(k + 1)->GetRect().x) << k;
        EXPECT_EQ(9 + 2 * k, m_page->GetSubTab(k + 1)->GetAnimation());
    }
    // The hero panel, centred under the menu bar.
    EXPECT_EQ(293 - 165, m_page->GetPanelRect().y);
    // Grid below the all-items tab: its button ends at 5 + 34.
    EXPECT_EQ(6, m_page->GetSubTab(0)->GetCard(0)->GetRect().x);
    EXPECT_EQ(39 + 10, m_page->GetSubTab(0)->GetCard(0)->GetRect().y);
    // Slots 0 to 4, the worn item in its slot.
    ASSERT_EQ(5, m_page->GetSlotCardCount());
    // A worn item is shown twice: here in its slot and, as checked above, in the lists.
    EXPECT_EQ(22, m_page->GetSlotCard(2)->GetSeq());
    EXPECT_EQ(-1, m_page->GetSlotCard(0)->GetSeq());
    EXPECT_EQ(EquimentInterface::SlotPosition(4).x, m_page->GetSlotCard(4)->GetRect().x);
    EXPECT_EQ(21, m_page->GetSlotCard(4)->GetRect().y);
}

TEST_F(EquipmentPageBase, ArmyUnitSeesWhatItWearsAndFreeItemsItsClassMayWear)
{
    const int bit3 = 1 << 3, bit7 = 1 << 7;
    Own(5, 1, bit3);        // free, allowed
    Own(6, 2, bit3 | bit7); // free, allowed
    Own(5, 3, bit7);        // free, another class
    Own(5, 4, 0, 3);        // worn by unit 3, whatever its mask
    Own(6, 5, bit3, 7);     // worn by another unit
    Own(0, 6, ~0);          // a hero item
    Own(6, 7, 0, 9);        // worn by unit 9, in no mask
    // Item 2 is free and has both bits, so units 3 and 7 both see it, while item 5 shows for unit
    // 7, its wearer. Kind 5 comes before kind 6, which puts item 4 ahead of item 2 for unit 3.
    const struct {
        int tab;
        std::vector<int> all, kind5, kind6;
    } cases[] = {
        {3, {1, 4, 2}, {1, 4}, {2}},
        {7, {3, 2, 5}, {3}, {2, 5}},
        // No item's mask holds bit 9: only what it wears.
        {9, {7}, {}, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        m_page->Release();
        m_page->BuildTab(c.tab);
        ASSERT_EQ(3, m_page->GetSubTabCount());
        EXPECT_EQ(c.all, Seqs(*m_page->GetSubTab(0)));
        EXPECT_EQ(c.kind5, Seqs(*m_page->GetSubTab(1)));
        EXPECT_EQ(c.kind6, Seqs(*m_page->GetSubTab(2)));
        EXPECT_EQ(9, m_page->GetSubTab(1)->GetAnimation());
        EXPECT_EQ(13, m_page->GetSubTab(2)->GetAnimation());
        EXPECT_EQ(2, m_page->GetSlotCardCount());
        // Slot cards are looked up by slot number, not by position: the two cards answer to 5 and
        // 6.
        EXPECT_NE(nullptr, m_page->GetSlotCard(5));
        EXPECT_NE(nullptr, m_page->GetSlotCard(6));
    }
}

TEST_F(EquipmentPageBase, RatingRowCountsTheHeroFactorAndArmyUnitsTwentyMore)
{
    // Both get the same speed, so 3 against 25 comes from how the hero and army units are rated
    // and not from the records' speed.
    Record(kHero)->moveSpeed = 3.0f;
    Record(2)->moveSpeed = 3.0f;
    PlayerStateBuilder().Army(2, true, 2, 4, 0);

    m_page->BuildTab(kHero);
    EXPECT_EQ(3, m_page->GetComparisonRow(EquimentInterface::kRatingRow).value);
    m_page->Draw();
    const testsupport::BoxColor filled = LobbySpriteFixtures::StarColor(40);
    const testsupport::BoxColor empty = LobbySpriteFixtures::StarColor(41);
    const VtRect panel = m_page->GetPanelRect();
    for (int i = 0; i < 10; ++i) {
        // Stars are 20 apart and the probe sits 10 into the step, so star 2 is read at panel.x +
        // 196. A rating of 3 fills stars 0 to 2.
        const testsupport::BoxColor& star = i < 3 ? filled : empty;
        EXPECT_TRUE(testsupport::InkRow::Near({star.r, star.g, star.b, 255},
                                              m_env.PixelAt(panel.x + 146 + i * 20 + 10, panel.y + 291 + 12), 3))
            << "star " << i;
    }

    m_page->Release();
    m_page->BuildTab(2);
    EXPECT_EQ(25, m_page->GetComparisonRow(EquimentInterface::kRatingRow).value);
}

TEST_F(EquipmentPageBase, BootsOptionRaisesTheRatingOnceTheSlotCardsShowThem)
{
    Record(kHero)->moveSpeed = 3.0f;
    OwnedItemSpec boots;
    boots.kind = 3;
    boots.seq = 33;
    boots.wornBy = kHero;
    // The option is in thousandths: 500 is the 0.5 in the sum below.
    boots.stats[13] = 500;
    PlayerStateBuilder().OwnedItem(boots);
    m_page->BuildTab(kHero);
    // The preview is set before the tab's slot cards exist.
    EXPECT_EQ(3, m_page->GetComparisonRow(EquimentInterface::kRatingRow).value);
    m_page->SetPreview(kHero);
    // v = 30 + 30 x 0.5 / 10 = 31.5, kept as 31: 3 + 1.
    EXPECT_EQ(4, m_page->GetComparisonRow(EquimentInterface::kRatingRow).value);
}

TEST_F(EquipmentPageBase, StatRowsComeFromThePreviewUnit)
{
    CharacterProperty* hero = Record(kHero);
    hero->nearAttackMin = 5;
    hero->nearAttackMax = 10;
    // Without growth the attack does not depend on the preview's level. The row shows the mean of
    // 5 and 10, 7.5, rounded up to 8.
    hero->nearAttackMinGrowth = 0;
    hero->nearAttackMaxGrowth = 0;
    hero->defence = 12;
    m_page->BuildTab(kHero);
    ASSERT_NE(nullptr, m_page->GetPreview());
    EXPECT_EQ(8, m_page->GetComparisonRow(EquimentInterface::kAttackRow).value);
    EXPECT_EQ(12, m_page->GetComparisonRow(EquimentInterface::kDefenceRow).value);
    // Compared with the preview itself, because this test sets no hit points.
    EXPECT_EQ(m_page->GetPreview()->GetMaxHp(), m_page->GetComparisonRow(EquimentInterface::kHitPointsRow).value);
    for (int row = 0; row < EquimentInterface::kComparisonRows; ++row)
        EXPECT_EQ(1, m_page->GetComparisonRow(row).style);
    for (int bonus = 0; bonus < EquimentInterface::kComparisonBonuses; ++bonus)
        EXPECT_EQ(0, m_page->GetComparisonBonus(bonus));
}

TEST_F(EquipmentPageBase, AttackIntervalReadsInTenthsOfASecondWithTheS)
{
    // The bonus is in thousandths of a second: 1.5 with 500 reads 2.0, and with -2000 it would be
    // -0.5 but stops at 0.0. Tenths are rounded, so 1.45 reads 1.5 and 1.449 reads 1.4. At 10
    // seconds the digit after the point is dropped.
    const struct {
        float seconds;
        int32_t bonus;
        const char* text;
    } cases[] = {
        {1.5f, 0, "1.5S"},  {10.0f, 0, "10.S"},  {0.0f, 0, "0.0S"},     {0.04f, 0, "0.0S"},
        {1.45f, 0, "1.5S"}, {1.449f, 0, "1.4S"}, {1.5f, -2000, "0.0S"}, {1.5f, 500, "2.0S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The preview takes the interval from the record, so this comes before BuildTab. The bonus
        // can follow the build, as the text is made when the page is drawn.
        Record(kHero)->attackInterval = c.seconds;
        m_page->Release();
        m_page->BuildTab(kHero);
        m_page->SetBonus(EquimentInterface::kIntervalBonus, c.bonus);
        m_env.Draw(*m_scene);
        const VtRect panel = m_page->GetPanelRect();
        EXPECT_EQ(c.text, GlyphsIn(1, static_cast<int>(panel.x + 244), static_cast<int>(panel.y + 260), 90, 16));
    }
}

TEST_F(EquipmentPageBase, PreviewStandsReadyWithItsBodyOffInTheScenesWorld)
{
    PlayerStateBuilder().Army(6, true, 6, 9, 1);
    for (int tab : {kHero, 6}) {
        SCOPED_TRACE(tab);
        m_page->Release();
        m_page->BuildTab(tab);
        UnitCharacter* preview = m_page->GetPreview();
        ASSERT_NE(nullptr, preview);
        ASSERT_NE(nullptr, preview->GetBody());
        // The first GetBody gives the wrapper and the second the Box2D body inside it; the world
        // is unwrapped the same way below.
        b2Body* body = preview->GetBody()->GetBody();
        ASSERT_NE(nullptr, body);
        // Box2D leaves a disabled body out of simulation and collisions, so the preview can be in
        // the scene's world without pushing anything there.
        EXPECT_FALSE(body->IsEnabled());
        ASSERT_NE(nullptr, m_scene->GetWorld());
        EXPECT_EQ(m_scene->GetWorld()->GetWorld(), body->GetWorld());
        EXPECT_EQ(StateReady::Instance(), preview->GetFSM()->GetCurrentState());
        EXPECT_EQ(tab, preview->GetId());
    }
    // The last pass built tab 6, so the level is the 9 given to Army above.
    EXPECT_EQ(9, m_page->GetPreview()->GetLevel());
}

TEST_F(EquipmentPageBase, TabsWithoutARecordGetNoPreviewAndKeepTheRows)
{
    m_page->BuildTab(kHero);
    const int rating = m_page->GetComparisonRow(EquimentInterface::kRatingRow).value;
    const int attack = m_page->GetComparisonRow(EquimentInterface::kAttackRow).value;
    // For these tabs SetPreview drops the old preview, but the rows keep the numbers of the last
    // unit shown.
    for (int tab : {kInventory, -3, 12, 29, 31}) {
        SCOPED_TRACE(tab);
        m_page->SetPreview(tab);
        EXPECT_EQ(nullptr, m_page->GetPreview());
        EXPECT_EQ(rating, m_page->GetComparisonRow(EquimentInterface::kRatingRow).value);
        EXPECT_EQ(attack, m_page->GetComparisonRow(EquimentInterface::kAttackRow).value);
    }
    // Character tables dropped: neither the hero nor an owned army unit has a record.
    PlayerStateBuilder().Army(1, true, 1, 3, 0);
    GameDataTable::GetInstance()->Release();
    // The sprite files are registered again after the release because the loop below draws the
    // page.
    GameDataTable::GetInstance()->RegisterSpriteFiles();
    for (int tab : {kHero, 1}) {
        SCOPED_TRACE(tab);
        m_page->Release();
        m_page->BuildTab(tab);
        EXPECT_EQ(nullptr, m_page->GetPreview());
        // The row values outlive the page's Release too, so the hero's rating from the start of
        // the test is still there.
        EXPECT_EQ(rating, m_page->GetComparisonRow(EquimentInterface::kRatingRow).value);
        m_env.Draw(*m_scene);
    }
}

TEST_F(EquipmentPageBase, StripReleaseSwitchesTabAndCancelOnlyMovesTheHighlight)
{
    PlayerStateBuilder().Army(0, true, 0, 1, 0).Army(1, true, 1, 1, 0);
    m_page->BuildTab(kHero);
    m_env.Draw(*m_scene);
    // Gives a point 5 to the right of the left edge of cell i. The strip is looked up at each
    // call, so no pointer to it is kept across a rebuild.
    auto cellPoint = [this](int i) {
        const EquipmentTabStrip* strip = m_page->GetTabStrip();
        const VtRect rect = strip->GetTouchRect();
        return VtPoint::Make(rect.x + i * strip->GetStep() + 5, rect.y);
    };

    // The touch moves the highlight to cell 2, which holds army unit 1, and the cancel leaves it
    // there. SetTab is not called, so the page stays on the hero's tab.
    m_env.Touch(*m_scene, LobbyTestEnvironment::kBegan, cellPoint(2));
    m_env.Touch(*m_scene, LobbyTestEnvironment::kCancelled, cellPoint(2));
    EXPECT_TRUE(m_page->tabsSet.empty());
    EXPECT_EQ(kHero, m_page->GetTab());
    EXPECT_EQ(1, m_page->GetTabStrip()->GetSelectedCell()->tab);

    // Ending the touch on the strip is what calls SetTab, once, with the tab of that cell: cell 1
    // holds unit 0.
    m_env.Touch(*m_scene, LobbyTestEnvironment::kBegan, cellPoint(1));
    m_env.Touch(*m_scene, LobbyTestEnvironment::kEnded, cellPoint(1));
    EXPECT_EQ(std::vector<int>{0}, m_page->tabsSet);
    EXPECT_EQ(0, m_page->GetTab());
    EXPECT_EQ(0, m_page->GetTabStrip()->GetSelectedCell()->tab);
}

TEST_F(EquipmentPageBase, PressedSubTabBecomesTheSelectedOne)
{
    m_page->BuildTab(kHero);
    m_env.Draw(*m_scene);
    const VtRect panel = m_page->GetPanelRect();
    const VtRect tab = m_page->GetSubTab(3)->GetRect();
    // Sub tab rects are relative to the list area, which starts at (310, 50) in the panel; 5 more
    // puts the point inside the button. Sub tab 3 has x = 3 x 66 + 5 = 203, so the touch lands at
    // panel.x + 518.
    const VtPoint at = VtPoint::Make(panel.x + 310 + tab.x + 5, panel.y + 50 + tab.y + 5);
    // The start of the touch and one frame are enough to select a sub tab; no release is needed.
    m_env.Touch(*m_scene, LobbyTestEnvironment::kBegan, at);
    m_env.Frame(*m_scene);
    EXPECT_EQ(3, m_page->GetSelectedSubTab());
    for (int i = 0; i < m_page->GetSubTabCount(); ++i)
        EXPECT_EQ(i == 3, m_page->GetSubTab(i)->IsSelected()) << i;
}

TEST_F(EquipmentPageBase, ReleaseEmptiesThePage)
{
    Own(1, 5, 0, kHero);
    m_page->BuildTab(kHero);
    // Builds the tab a second time, so the Release below has to empty a page that was already
    // rebuilt.
    m_page->SetTab(kHero);
    m_page->Release();
    // The tab number survives the release; the selected sub tab falls back to 0.
    EXPECT_EQ(kHero, m_page->GetTab());
    EXPECT_EQ(0, m_page->GetSubTabCount());
    EXPECT_EQ(0, m_page->GetSlotCardCount());
    EXPECT_EQ(nullptr, m_page->GetPreview());
    EXPECT_EQ(nullptr, m_page->GetTabStrip());
    EXPECT_EQ(0, m_page->GetSelectedSubTab());
    // A page without strip, sub tabs, slots or preview must still get through a draw.
    m_env.Draw(*m_scene);
}

} // namespace equipmentpagebasetest
