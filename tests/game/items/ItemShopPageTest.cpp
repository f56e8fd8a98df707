/*
 * Runs the item shop page inside a hosting scene and checks which entries a character sees, where
 * the cards lie, what taps open, how an entry compares with the worn item and how the guide
 * advances. A test first writes the catalogue and adds the item properties it needs, then opens
 * the page on a tab, taps at points worked out from the page's own rectangles and reads the page
 * and the popup manager. The fixture owns the page while the scene only points to it, so the scene
 * has to let go before the page is destroyed.
 */
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/ItemShopContents.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/tables/ItemShopContentsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace itemshoppagetest {

using testsupport::ItemShopContentsFile;
using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::ScreenHostScene;

// Both numbers serve as tab and as character id. The unit's number is also its bit in a class
// mask: 1 << 3 = 8 admits unit 3.
constexpr int kHero = EquimentInterface::kHeroTab;
constexpr int kArmyUnit = 3;

// An army item property whose class mask is `mask`.
void AddArmyProperty(int kind, int16_t index, int32_t mask)
{
    ItemProperty property;
    property.kind = kind;
    property.index = index;
    property.groupMask = mask;
    ItemPropertyManager::GetInstance()->AddItemProperty(&property);
}

// The shop page hosted as its lobby screen hosts it.
class ItemShopPage : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
        UserDataManager::GetInstance()->GetPlayerValues()->level = 20;
        // The capacity sets how many cards the hero's first sub-tab is filled up to, so the tests
        // below count on 10.
        UserDataManager::GetInstance()->GetInventory(0)->capacity = 10;
    }
    void TearDown() override
    {
        // The scene drops its pointer first, then the page is destroyed, and the scene goes last.
        // In another order the scene could be left pointing to a destroyed page.
        m_scene->Host(static_cast<EquimentInterface*>(nullptr));
        page.reset();
        ScreenHostScene::Uninstall();
    }

    void Write(const ItemShopContentsFile& file)
    {
        std::string error;
        ASSERT_TRUE(file.WriteInto(env.SaveFolder(), &error)) << error;
    }
    // Three hero entries (kinds 0, 2, 4) and army entries 51 (kind 5) and 61 (kind 6) for
    // unit 3 only, 52 for no unit.
    void WriteCatalogue()
    {
        // An entry finds its property by kind and index, so the pairs here have to match the army
        // rows written below. A mask of 0 has no unit's bit set.
        AddArmyProperty(5, 1, 1 << kArmyUnit);
        AddArmyProperty(6, 1, 1 << kArmyUnit);
        AddArmyProperty(5, 2, 0);
        Write(ItemShopContentsFile()
                  .Add(ItemShopContentsFile::Row(11, 0, 1))
                  .Add(ItemShopContentsFile::Row(12, 2, 1))
                  .Add(ItemShopContentsFile::Row(13, 4, 1))
                  .Add(ItemShopContentsFile::Row(51, 5, 1))
                  .Add(ItemShopContentsFile::Row(52, 5, 2))
                  .Add(ItemShopContentsFile::Row(61, 6, 1)));
    }
    // Takes the catalogue as it stands, so write it first. One frame runs before the test looks at
    // the page.
    void Open(int tab)
    {
        page = std::make_unique<EquipmentShop>();
        page->Init(tab, false);
        m_scene->Host(page.get());
        env.Frame(*m_scene);
    }
    // Needed between two calls of Open, which replaces the page straight away and would otherwise
    // destroy one that the scene still hosts.
    void Close()
    {
        m_scene->Host(static_cast<EquimentInterface*>(nullptr));
        page.reset();
    }
    // Card rectangles are relative to the scrolled grid, so the view's origin, the margin (across
    // only) and the scroll position are added. With view.x 100, margin 10, no scroll and a card at
    // x 50 that is 80 wide, the centre is at x 200. The index counts within the selected sub-tab.
    VtPoint CardCentre(int index) const
    {
        const VtRect rect = page->GetSubTab(page->GetSelectedSubTab())->GetCard(index)->GetRect();
        const VtRect view = page->GetGridView();
        return VtPoint::Make(view.x + page->GetGridMargin() + page->GetScrollPosition().x + rect.x + rect.width / 2,
                             view.y + page->GetScrollPosition().y + rect.y + rect.height / 2);
    }

    // These tests check state and positions, not drawn colours.
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    std::unique_ptr<EquipmentShop> page;

  private:
    ScreenHostScene* m_scene = nullptr;

  protected:
    // Touches go in through the hosting scene, so they take the same way to the page as its frames
    // do.
    void Tap(VtPoint at) { env.Tap(*m_scene, at); }
    void Frame() { env.Frame(*m_scene); }
};

TEST_F(ItemShopPage, WithoutTheCatalogueThePageIsNotReadyAndItsGridTakesNoTouch)
{
    Open(kHero);
    EXPECT_FALSE(page->IsReady());
    // The tap below needs a card to aim at. With no sub-tabs the centre could not be worked out,
    // and the missing popup would prove nothing.
    ASSERT_GT(page->GetSubTabCount(), 0) << "the sub-tabs are built from the empty lists";
    Tap(CardCentre(0));
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    EXPECT_EQ(-1, page->GetPurchasePopup());
}

TEST_F(ItemShopPage, WhileTheWheelTurnsTouchesDoNothingAndPopupsAreNotPolled)
{
    WriteCatalogue();
    // An item of kind 2 worn by the hero gives slot card 2 something to open.
    testsupport::OwnedItemSpec worn;
    worn.kind = 2;
    worn.seq = 70;
    worn.wornBy = kHero;
    testsupport::PlayerStateBuilder().OwnedItem(worn);
    Open(kHero);

    // The worn item's slot card opens its detail popup.
    const VtRect slot = page->GetSlotCard(2)->GetRect();
    const VtRect panel = page->GetPanelRect();
    // Slot cards are placed relative to the panel, which has neither the margin nor the scroll
    // position of the grid.
    Tap(VtPoint::Make(panel.x + slot.x + slot.width / 2, panel.y + slot.y + slot.height / 2));
    const PopupHandle detail = page->GetItemPopup();
    ASSERT_NE(-1, detail);
    EXPECT_EQ(70, PopupManager::GetInstance()->GetItemSeq(detail));

    // The detail popup has to be open before this call, because afterwards a tap on the slot would
    // do nothing.
    page->StartRoulette();
    // The popup takes the click, but the page still holds its handle after a frame. A page that
    // polled would have noticed the answer.
    ASSERT_TRUE(PopupInspector::ClickButton(detail, 104));
    Frame();
    EXPECT_EQ(detail, page->GetItemPopup()) << "the page polled its popups while the wheel turned";
    Tap(CardCentre(0));
    EXPECT_TRUE(page->Touch());
    EXPECT_EQ(-1, page->GetPurchasePopup());
}

// The shop numbers of a sub-tab's cards, -1 for an empty card.
std::vector<int> Entries(const EquipmentTabButton& subTab)
{
    // Writing empty cards as -1 keeps the padding visible in the comparison, by number and by
    // place.
    std::vector<int> entries;
    for (int n = 0; n < subTab.GetCardCount(); ++n) {
        const ItemShopContents* entry = subTab.GetCard(n)->GetShopContents();
        entries.push_back(entry ? entry->shopSequenceNumber : -1);
    }
    return entries;
}

TEST_F(ItemShopPage, EachCharacterSeesTheEntriesItWearsAndOnlyTheHerosAllKindsSubTabIsPadded)
{
    WriteCatalogue();
    const std::vector<int> empty;
    struct Case {
        const char* name;
        int tab;
        // One inner list per sub-tab: all kinds first, then one for each kind. That makes six for
        // the hero, with kinds 0 to 4, and three for an army unit, with kinds 5 and 6.
        std::vector<std::vector<int>> subTabs;
    } cases[] = {
        {"hero: three entries, then empty cards up to the bag capacity of 10",
         kHero,
         {{11, 12, 13, -1, -1, -1, -1, -1, -1, -1}, {11}, empty, {12}, empty, {13}}},
        {"army unit in both masks: no padding, 52 is worn by no unit", kArmyUnit, {{51, 61}, {51}, {61}}},
        {"army unit in no mask", kArmyUnit + 1, {empty, empty, empty}},
    };
    for (const Case& c : cases) {
        Open(c.tab);
        ASSERT_TRUE(page->IsReady()) << c.name;
        std::vector<std::vector<int>> shown;
        // Walks the sub-tabs the page really has, so a missing or extra one fails the comparison
        // too.
        for (int n = 0; n < page->GetSubTabCount(); ++n)
            shown.push_back(Entries(*page->GetSubTab(n)));
        EXPECT_EQ(c.subTabs, shown) << c.name;
        Close();
    }
}

TEST_F(ItemShopPage, CardsFillRowsOfFiveBelowTheSubTabButtons)
{
    WriteCatalogue();
    Open(kHero);
    const EquipmentTabButton* allKinds = page->GetSubTab(0);
    ASSERT_EQ(10, allKinds->GetCardCount());
    const LobbySpriteFixtures::Box card = LobbySpriteFixtures::ShopBox(19);
    const LobbySpriteFixtures::Box plate = LobbySpriteFixtures::ShopBox(78);
    const VtRect tab = allKinds->GetRect();
    // Ten cards make two rows of five, and card 7 = 5 + 2 is in column 2 of the second row.
    const VtPoint seventh = allKinds->GetCard(7)->GetPosition();
    // Column 2 lies two card widths with gaps of 5 from the start, plus 8: a card 100 wide gives x
    // 218. A row is as high as card and plate together plus 5, counted from 10 below the sub-tab
    // button. The casts drop fractions from the expected values.
    EXPECT_EQ(static_cast<int>(2 * (card.width + 5) + 8), seventh.x);
    EXPECT_EQ(static_cast<int>((card.height + plate.height + 5) + tab.y + tab.height + 10), seventh.y);
    EXPECT_EQ(allKinds->GetCard(2)->GetPosition().x, seventh.x) << "column 2 of both rows";
}

TEST_F(ItemShopPage, PickingAnEntryOpensThePurchasePopupAndAnEmptyCardOpensNothing)
{
    WriteCatalogue();
    Open(kHero);
    // The hero's three entries fill cards 0 to 2, so card 5 is padding. Tapping it must leave the
    // selection at -1.
    Tap(CardCentre(5));
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    EXPECT_EQ(-1, page->GetSelectedItemSeq());

    // Card 1 holds the second hero entry, number 12, which becomes the selected number below.
    Tap(CardCentre(1));
    const PopupHandle purchase = page->GetPurchasePopup();
    ASSERT_NE(-1, purchase);
    const std::optional<PopupListing> popup = PopupInspector::Find(purchase);
    ASSERT_TRUE(popup);
    EXPECT_EQ(kPopupItemBuy, popup->type);
    EXPECT_EQ(EquipmentShop::kPopupParam, popup->param);
    EXPECT_EQ(12, page->GetSelectedItemSeq());
}

// The attack of the unit under test: base 100 and 120 growing by 10 a level, awakening adds
// 10 %; level 3 makes the two attacks 120 and 140.
CharacterProperty* PrepareRecord(int id)
{
    CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(id);
    // After adding, the record is looked up again, so the changes go to the one in the table and
    // not to the local variable.
    if (!record) {
        CharacterProperty added;
        added.id = id;
        GameDataTable::GetInstance()->AddCharacter(&added);
        record = GameDataTable::GetInstance()->FindCharacter(id);
    }
    record->nearAttackMin = 100;
    // Growth counts from level 1, so level 3 adds it twice: 100 + 2 x 10 = 120, and 120 + 2 x 10 =
    // 140.
    record->nearAttackMinGrowth = 10;
    record->nearAttackMax = 120;
    record->nearAttackMaxGrowth = 10;
    record->moveSpeed = 2.0f;
    // Given per mille: 100 is the 10 % that awakening adds.
    record->awakenAttackBonus = 100;
    return record;
}

TEST_F(ItemShopPage, ComparisonBonusesAreTheEntryMinusTheWornItemAndMarkTheRowsUpOrDown)
{
    constexpr int kDefenceEntry = 21, kAttackEntry = 22;
    ItemProperty defence;
    defence.kind = 2;
    defence.index = 5;
    defence.baseStat = 45;
    ItemPropertyManager::GetInstance()->AddItemProperty(&defence);
    ItemProperty perMilleAttack;
    perMilleAttack.kind = 5;
    perMilleAttack.index = 6;
    perMilleAttack.baseStat = 200;
    // Without the unit's bit this entry would not be listed on the unit's tab, and there would be
    // no card to tap.
    perMilleAttack.groupMask = 1 << kArmyUnit;
    ItemPropertyManager::GetInstance()->AddItemProperty(&perMilleAttack);
    Write(ItemShopContentsFile()
              .Add(ItemShopContentsFile::Row(kDefenceEntry, 2, 5))
              .Add(ItemShopContentsFile::Row(kAttackEntry, 5, 6)));

    using B = EquimentInterface;
    constexpr int kSame = -1;
    struct Case {
        const char* name;
        int tab;
        int awakeLevel;
        testsupport::OwnedItemSpec worn;
        // In the order attack, hit points, defence, interval, rating, the same order as the row
        // table further down.
        int32_t bonuses[B::kComparisonBonuses];
        // Per bonus: 4 up, 5 down, kSame as before.
        int styles[B::kComparisonBonuses];
    } cases[3];
    // Hero, defence 45 against a worn 20 + 10 with 12 hit points and a speed option of 50 %
    // (rating 2.0 x 10 = 20 is -8; the option makes it 21, -7).
    cases[0] = {"hero, defence entry", kHero, 0, {}, {0, -12, 15, 0, -1}, {kSame, 5, 4, kSame, 5}};
    // Defence is 45 - (20 + 10) = 15, marked up. The entry has no hit points, so the worn 12 give
    // -12, marked down. The rating goes from -7 to -8, which is -1 and also down.
    cases[0].worn.kind = 2;
    cases[0].worn.stats[7] = 20;
    cases[0].worn.stats[8] = 10;
    cases[0].worn.stats[9] = 12;
    cases[0].worn.stats[13] = 500;
    // Army unit at level 3, 200 per mille against a worn 30 + 20 per mille with 5 hit points:
    // (144 + 168) / 2 = 156 against (126 + 147) / 2 = 136.5, which rounds away to 137.
    cases[1] = {"army, not awakened", kArmyUnit, 1, {}, {19, -5, 0, 0, 0}, {4, 5, kSame, kSame, kSame}};
    // Awakened: 156 + 15.6 = 172 against 137 + 13.7 = 151.
    cases[2] = {"army, awakened", kArmyUnit, 2, {}, {21, -5, 0, 0, 0}, {4, 5, kSame, kSame, kSame}};
    // The worn 30 + 20 = 50 per mille lift 120 and 140 to 126 and 147, the entry's 200 to 144 and
    // 168. The difference is 156 - 137 = 19, and 172 - 151 = 21 once awakened.
    for (int i : {1, 2}) {
        cases[i].worn.kind = 5;
        cases[i].worn.index = 7;
        cases[i].worn.stats[0] = 30;
        cases[i].worn.stats[1] = 20;
        cases[i].worn.stats[9] = 5;
    }
    // Bonuses and rows are numbered separately, so the style of a bonus has to be read through
    // this table.
    const int rowOfBonus[B::kComparisonBonuses] = {B::kAttackRow, B::kHitPointsRow, B::kDefenceRow, B::kIntervalRow,
                                                   B::kRatingRow};

    // Raised before use, so the cases wear items 81, 82 and 83. Items of earlier cases stay in the
    // inventory, and a repeated number could find the wrong one.
    int seq = 80;
    for (Case& c : cases) {
        CharacterProperty* record = PrepareRecord(c.tab);
        // The unit is at level 3 in each case. Awakening level 2 counts as awakened, level 1 does
        // not.
        testsupport::PlayerStateBuilder().Army(kArmyUnit, true, kArmyUnit, 3, c.awakeLevel);
        c.worn.seq = ++seq;
        c.worn.wornBy = c.tab;
        testsupport::PlayerStateBuilder().OwnedItem(c.worn);
        // What the character wears is listed in its record.
        record->equipment[c.worn.kind] = UserDataManager::GetInstance()->FindItemBySeq(c.worn.seq);
        Open(c.tab);
        ASSERT_NE(nullptr, page->GetSlotCard(c.worn.kind)) << c.name;
        Tap(CardCentre(0));
        const PopupHandle purchase = page->GetPurchasePopup();
        ASSERT_NE(-1, purchase) << c.name;
        // The purchase popup shows the entry's number, as it does once handed the entry.
        auto* popup = PopupManager::GetInstance()->FindPopupAs<PopupItemBase>(purchase, kPopupItemBuy);
        ASSERT_NE(nullptr, popup);
        popup->SetItemSeq(page->GetSelectedItemSeq());
        // A bonus of 0 must leave its row's style untouched, which can be checked only against the
        // style from before the update.
        int before[B::kComparisonRows];
        for (int r = 0; r < B::kComparisonRows; ++r)
            before[r] = page->GetComparisonRow(r).style;

        page->UpdateComparison();
        for (int b = 0; b < B::kComparisonBonuses; ++b) {
            EXPECT_EQ(c.bonuses[b], page->GetComparisonBonus(b)) << c.name << ", bonus " << b;
            const int style = c.styles[b] == kSame ? before[rowOfBonus[b]] : c.styles[b];
            EXPECT_EQ(style, page->GetComparisonRow(rowOfBonus[b]).style) << c.name << ", bonus " << b;
        }
        // The popup is closed and a frame run while the page still exists, so the next case starts
        // with neither.
        PopupManager::GetInstance()->ClosePopup(purchase);
        Frame();
        Close();
    }
}

TEST_F(ItemShopPage, TheGuideWaitsForItsStageAndTheThirdKindSubTabCompletesItsStepOnce)
{
    // The item shop guide from world 0, stage 1: step 0 a page pointer, step 1 "open the third
    // kind", step 2 "pick its entry".
    testsupport::TutorialScriptWriter script;
    for (int step : {0, 1, 2})
        script.Step(EquipmentShop::kGuideCategory, step, 0, {{"SKIP_STAGE", "1"}});
    // The script is in place before any page opens, and the page's opening is what brings up the
    // guide's category.
    env.UseTutorialScript(script.Document());
    WriteCatalogue();
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Works like CardCentre but for the sub-tab buttons, and it adds only the vertical scroll
    // position.
    auto tapSubTab = [&](int index) {
        const VtRect rect = page->GetSubTab(index)->GetRect();
        const VtRect view = page->GetGridView();
        Tap(VtPoint::Make(view.x + page->GetGridMargin() + rect.x + rect.width / 2,
                          view.y + page->GetScrollPosition().y + rect.y + rect.height / 2));
    };

    // Not armed: the pointer takes no touch and the sub-tabs work.
    Open(kHero);
    ASSERT_EQ(EquipmentShop::kGuideCategory, tutorial->GetCategory());
    ASSERT_TRUE(tutorial->IsStepActive(0));
    tapSubTab(2);
    EXPECT_EQ(2, page->GetSelectedSubTab());
    EXPECT_TRUE(tutorial->IsStepActive(0));
    Close();

    // Clears the mask for world 0, stage 1, which arms the guide. The page is then opened anew,
    // and the same tap as before has a different result.
    testsupport::PlayerStateBuilder().ClearMask(0, 1);
    Open(kHero);
    tapSubTab(2);
    EXPECT_EQ(0, page->GetSelectedSubTab()) << "the page pointer took the touch";
    ASSERT_TRUE(tutorial->IsStepActive(1)) << "and its release completed step 0";
    // With the pointer gone the tap reaches the sub-tab. Sub-tab 0 shows all kinds, so the third
    // kind is sub-tab 3 and choosing 2 leaves step 1 active.
    tapSubTab(2);
    EXPECT_EQ(2, page->GetSelectedSubTab());
    EXPECT_TRUE(tutorial->IsStepActive(1)) << "another sub-tab";
    tapSubTab(3);
    EXPECT_EQ(3, page->GetSelectedSubTab());
    EXPECT_TRUE(tutorial->IsStepActive(2));
    // Leaves the third kind and comes back to it. The second visit must not complete step 2 as the
    // first one completed step 1.
    tapSubTab(0);
    tapSubTab(3);
    EXPECT_TRUE(tutorial->IsStepActive(2)) << "step 2 is left to the entry";
}

} // namespace itemshoppagetest
