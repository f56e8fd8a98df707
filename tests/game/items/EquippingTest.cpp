/*
 * Checks that equipping keeps two records in step, the character's slots and the wearer marks on
 * the items, and that the comparison and the automatic equipping report the right change. A test
 * adds owned items, opens the page and then taps through the item popup or calls the page
 * directly. Results are read back from the shared inventory and character table, not just from the
 * page. The last group opens the result popup through the popup manager with a before and an after
 * set, or calls its static helpers.
 */
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/items/EquipmentItem.h"
#include "game/items/popups/PopupAutoEquipResult.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/items/InventoryFlowTest.h"
#include "tests/support/player/OwnedItemBuilder.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <memory>
#include <set>

namespace equippingtest {

using namespace inventoryflow;
using testsupport::OwnedItem;

// Returns the shared table record, which tests also write to. The callers here dereference it
// unchecked, so the id must exist in the table.
CharacterProperty* Character(int id)
{
    return GameDataTable::GetInstance()->FindCharacter(id);
}

// Reads the character's side of the link, the slot, and gives -1 when it is empty. The item's own
// wornBy is checked separately, because the two can disagree.
int32_t Worn(int id, int slot)
{
    const ItemData* item = Character(id)->equipment[slot];
    return item ? item->databaseSequenceNumber : -1;
}

// Adds an item builder to the page fixture. Tests fill it before Open, so the page starts out with
// those items.
class Equipping : public InventoryFlowTest {
  protected:
    testsupport::OwnedItemBuilder items;
};

TEST_F(Equipping, PuttingAnItemOnTheHeroTakesTheWornOneOff)
{
    // All three items are of kind 1 and compete for slot 1. Item 63 needs level 50 while the
    // fixture sets the player to 20, so it is the one refused.
    items.Add(OwnedItem::Of(1, 61).WornBy(kHeroTab)).Add(OwnedItem::Of(1, 62)).Add(OwnedItem::Of(1, 63).Level(50));
    Open(kHeroTab);
    PressItemButton(62, 23);
    EXPECT_EQ(62, Worn(kHeroTab, 1));
    // A swap touches both items: the new one gains its flag and wearer, and the old one must lose
    // both.
    EXPECT_EQ(1, Player()->FindItemBySeq(62)->equippedFlag);
    EXPECT_EQ(kHeroTab, Player()->FindItemBySeq(62)->wornBy);
    EXPECT_EQ(0, Player()->FindItemBySeq(61)->equippedFlag);
    EXPECT_EQ(-1, Player()->FindItemBySeq(61)->wornBy);
    EXPECT_EQ(62, page->GetSlotCard(1)->GetSeq()) << "the slot card shows it";

    // A level the player has not reached is refused.
    PressItemButton(63, 23);
    const std::optional<PopupListing> box = PopupInspector::Find(page->GetMessagePopup());
    ASSERT_TRUE(box);
    EXPECT_EQ(Text("item_equip_failed"), box->text);
    EXPECT_EQ(62, Worn(kHeroTab, 1));
}

// A release (the screen going, or a rebuild after a sale) closes the message box it showed.
TEST_F(Equipping, ReleaseClosesTheOpenMessageBox)
{
    items.Add(OwnedItem::Of(1, 63).Level(50));
    Open(kHeroTab);
    PressItemButton(63, 23);
    // The handle is copied first because Release resets the page's own to -1. The copy lets the
    // test check that the box itself is gone, not just forgotten.
    const PopupHandle box = page->GetMessagePopup();
    ASSERT_TRUE(PopupInspector::Find(box));
    page->Release();
    EXPECT_EQ(-1, page->GetMessagePopup());
    EXPECT_FALSE(PopupInspector::Find(box)) << "an orphan box nothing can close";
}

TEST_F(Equipping, AnArmyItemIsTakenOffOnlyFromTheUnitThatReallyWearsIt)
{
    items.Army(0, 5).Army(1, 5);
    // Units 1 and 2 wear 71 and 73 in slot 5, and 72 starts unworn.
    items.Add(OwnedItem::Of(5, 71).Classes(0xfff).WornBy(1));
    items.Add(OwnedItem::Of(5, 73).Classes(0xfff).WornBy(2));
    items.Add(OwnedItem::Of(5, 72).Classes(0xfff));
    Open(0);
    // Worn by unit 1, toggled from unit 0's tab: it comes off unit 1.
    page->ToggleEquip(71);
    EXPECT_EQ(-1, Worn(1, 5));
    EXPECT_EQ(-1, Player()->FindItemBySeq(71)->wornBy);
    EXPECT_EQ(-1, Worn(0, 5)) << "taken off, not moved";

    // A stale wearer (unit 2 wears another item there) takes nothing off unit 2.
    Player()->FindItemBySeq(72)->wornBy = 2;
    // Item 72 claims unit 2, but that unit's slot holds 73. The toggle has to compare the slot's
    // item with 72. Going by wornBy alone would strip 73, whereas here 72 counts as unworn and
    // goes to unit 0.
    page->ToggleEquip(72);
    EXPECT_EQ(73, Worn(2, 5));
    EXPECT_EQ(72, Worn(0, 5));
    EXPECT_EQ(0, Player()->FindItemBySeq(72)->wornBy);

    // Nobody owns 999, so the toggle ends in a text popup instead of an equipment change.
    page->ToggleEquip(999);
    const std::optional<PopupListing> toast = NewestOfType(kPopupAutoText);
    ASSERT_TRUE(toast);
    EXPECT_EQ("Item Data Error!!!", toast->text);
}

TEST_F(Equipping, TheComparisonShowsWhatTheItemWouldChange)
{
    // Kind 4 keeps the interval in stats 2 and 3.
    items.Add(OwnedItem::Of(4, 81).Stats(1500, 0, 0, 0));
    Open(kHeroTab);
    const std::optional<VtPoint> card = CardCentre(81);
    ASSERT_TRUE(card);
    Tap(*card);
    EXPECT_EQ(4, page->GetComparisonRow(EquimentInterface::kIntervalRow).style);
    // The item's 1500 is cut to 1000 and then shown with its sign turned, giving -1000.
    EXPECT_EQ(-1000, page->GetComparisonBonus(EquimentInterface::kIntervalBonus)) << "capped and negated";

    ItemData* item = Player()->FindItemBySeq(81);
    // Written straight into the item. With no pet to add anything, the computed hit points equal
    // this slot exactly.
    item->statSlots[9] = 321;
    int32_t values[EquipmentItemPage::kStatCount] = {};
    page->ComputeStats(*Character(kHeroTab), item, values);
    EXPECT_EQ(321, values[EquimentInterface::kHitPointsBonus]) << "no pet";

    // The rating from the move speed alone: 3.5 gives 35 for the hero, 55 for a unit.
    struct Case {
        int tab;
        int rating;
    };
    for (const Case& c : {Case{kHeroTab, 8}, Case{0, 30}}) {
        // The speed goes into the shared character record before the page is rebuilt on that
        // character's tab. The null item passed below means that there is no candidate to count.
        Character(c.tab)->moveSpeed = 3.5f;
        items.Army(0, 5);
        Close();
        Open(c.tab);
        page->ComputeStats(*Character(c.tab), nullptr, values);
        EXPECT_EQ(c.rating, values[EquimentInterface::kRatingBonus]) << c.tab;
    }
}

TEST_F(Equipping, AutomaticEquippingReportsWhatItChanged)
{
    struct Case {
        bool improvable;
    };
    // With an empty inventory there is nothing to put on and a plain message opens. With one item
    // for the empty slot 0 the result popup opens. Clearing the inventory first keeps the cases
    // independent.
    for (const Case& c : {Case{false}, Case{true}}) {
        Player()->ClearInventory();
        if (c.improvable)
            items.Add(OwnedItem::Of(0, 91).Stats(50, 0, 0, 0));
        Open();
        Tap(VtPoint::Make(0, 0)); // the automatic buttons' frames are empty in the fixture sheet
        const std::optional<PopupListing> popup = PopupInspector::Find(page->GetAutoEquipPopup());
        ASSERT_TRUE(popup) << c.improvable;
        if (!c.improvable) {
            EXPECT_EQ(1, popup->type);
            EXPECT_EQ(Text("auto_equip_failed"), popup->text);
            EXPECT_EQ((std::vector<int>{11, 104}), popup->ButtonIds());
        } else {
            EXPECT_EQ(kPopupAutoEquipResult, popup->type);
            EXPECT_EQ(91, Worn(kHeroTab, 0));
            EXPECT_TRUE(Heard(73));
        }
        ASSERT_TRUE(PopupInspector::ClickButton(page->GetAutoEquipPopup(), 11));
        Frame();
        // The page drops its handle in the frame after the click, not during the click itself.
        EXPECT_EQ(-1, page->GetAutoEquipPopup());
        Close();
    }
}

class AutoEquipResult : public InventoryFlowTest {
  protected:
    // Opens the result popup and hands it ten sequence numbers: slots 0 to 4 before, then slots 0
    // to 4 after, with -1 for an empty slot. Slot 1 is thus read from places 1 and 6. The array
    // reference fixes the length at compile time. The popup stays with the popup manager.
    PopupAutoEquipResult* Show(const int (&seqs)[PopupManager::kAutoEquipSeqCount])
    {
        const PopupHandle handle = Popups()->OpenPopup(kPopupAutoEquipResult, 24, "");
        Popups()->SetAutoEquipItems(handle, seqs);
        return Popups()->FindPopupAs<PopupAutoEquipResult>(handle, kPopupAutoEquipResult);
    }
    testsupport::OwnedItemBuilder items;
};

TEST_F(AutoEquipResult, TheHeroEndsWearingTheAfterSetAndTheStatsAreCompared)
{
    // The hero already wears 102 and 103, so the before figures must describe 101, which is not
    // worn at this point. The attack stats 5 and 90 make the after set clearly better.
    items.Add(OwnedItem::Of(0, 101).Stats(5, 0, 0, 0)).Add(OwnedItem::Of(0, 102).Stats(90, 0, 0, 0).WornBy(kHeroTab));
    items.Add(OwnedItem::Of(1, 103).WornBy(kHeroTab));
    Open();
    // Slot 0: 101 before, 102 after. Slot 1: empty before, 103 after.
    PopupAutoEquipResult* popup = Show({101, -1, -1, -1, -1, 102, 103, -1, -1, -1});
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(102, Worn(kHeroTab, 0));
    EXPECT_EQ(103, Worn(kHeroTab, 1));
    EXPECT_EQ(0, Player()->FindItemBySeq(101)->equippedFlag);
    EXPECT_EQ(1, Player()->FindItemBySeq(102)->equippedFlag);
    EXPECT_GT(popup->GetAfter(PopupAutoEquipResult::kMeanAttack), popup->GetBefore(PopupAutoEquipResult::kMeanAttack));
    EXPECT_EQ(1, popup->GetFlag(PopupAutoEquipResult::kMeanAttack));
    EXPECT_EQ(std::vector<int>{11}, PopupInspector::List().back().ButtonIds());
}

TEST_F(AutoEquipResult, TheIntervalIsComparedInTenthsOfASecond)
{
    struct Case {
        int before, after;
        int flag;
    };
    // 1250 and 1220 fall in the same tenth and count as equal. 1150 falls in a lower one, and a
    // shorter interval is the better result, so going down gives 1 and going up gives -1.
    for (const Case& c : {Case{1250, 1220, 0}, Case{1250, 1150, 1}, Case{1150, 1250, -1}})
        EXPECT_EQ(c.flag, PopupAutoEquipResult::CompareInterval(c.before, c.after)) << c.before << " " << c.after;
}

TEST_F(AutoEquipResult, TheSpeedGaugeCountsTenthsAboveTheHeroRecord)
{
    Open();
    Scene* scene = RXProjectSceneMain::GetInstance()->GetGameScene();
    ASSERT_NE(nullptr, scene);
    // The hero sprites are set up before the unit below is built from entry 70.
    SpriteDataManagerAtlas::GetInstance()->SetupHeroSprites();
    struct Case {
        float above;
        int gauge;
    };
    for (const Case& c : {Case{0.0f, 1}, Case{0.05f, 1}, Case{0.25f, 3}}) {
        UnitCharacter hero(scene, SpriteDataManagerAtlas::GetInstance()->Get(70), kHeroTab, 0.0f, 0.0f, 0, 1, 0);
        // Only the unit's own speed is raised. The table record stays as it was and serves as the
        // reference: the gauge is 1 at the record's speed, still 1 at 0.05 above it and 3 at 0.25
        // above.
        hero.GetStats()->moveSpeed = Character(kHeroTab)->moveSpeed + c.above;
        int stats[PopupAutoEquipResult::kStats] = {};
        PopupAutoEquipResult::ReadHeroStats(hero, stats);
        EXPECT_EQ(c.gauge, stats[PopupAutoEquipResult::kSpeedGauge]) << c.above;
    }
}

TEST_F(AutoEquipResult, MarkedUnitsMakeARowThatKeepsWithinTheBox)
{
    Open();
    // Both sets are empty, so nothing but the row of unit icons is under test.
    PopupAutoEquipResult* popup = Show({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    ASSERT_NE(nullptr, popup);
    // Marked out of order and with 3 twice. The marks form a set, so three icons remain, not four.
    for (int army : {3, 0, 7, 3})
        popup->MarkArmy(army);
    EXPECT_EQ((std::set<int>{0, 3, 7}), popup->GetMarkedArmies());
    double pitch = 0.0, first = 0.0;
    popup->IconRow(400.0, &pitch, &first);
    const double icon = testsupport::LobbySpriteFixtures::ItemPopupFrame(27).width;
    EXPECT_DOUBLE_EQ(icon, pitch);
    // Three icons fit at full width, so the first centre lies one icon left of the middle. With a
    // width of 40 the centres would be 360, 400 and 440.
    EXPECT_DOUBLE_EQ(400.0 - (icon * 3 / 2 - icon / 2), first) << "centred";
}

} // namespace equippingtest
