#include "game/items/AutoEquimentSimulation.h"

#include "tests/game/items/ItemScoringTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using itemscoring::kArmyArmour;
using itemscoring::kArmyWeapon;
using itemscoring::kHero;
using testsupport::OwnedItem;

class AutoEquipPass : public itemscoring::ItemScoringTest {
  protected:
    void Run()
    {
        pass.Initialize();
        pass.Run();
        ASSERT_TRUE(pass.IsDone());
    }

    std::vector<int32_t> ChangedArmies() const
    {
        std::vector<int32_t> armies;
        for (int i = 0; i < pass.GetChangedArmyCount(); ++i)
            armies.push_back(pass.GetChangedArmy(i));
        return armies;
    }

    static uint32_t Bit(int army) { return 1u << army; }

    AutoEquimentSimulation pass;
};

// Slot 0 swaps to the best item of the player's level (not the better one of level 9);
// slot 1 has no items; slot 2 already wears its best; slot 3 has only an item of level 9;
// slot 4 wears an item it can no longer use and has no other, so it keeps it but counts.
TEST_F(AutoEquipPass, EachHeroSlotTakesItsBestUsableItem)
{
    items.Add(OwnedItem::Of(0, 100).Stats(5, 0, 0, 0).WornBy(kHero))
        .Add(OwnedItem::Of(0, 101).Stats(9, 0, 0, 0).Level(3))
        .Add(OwnedItem::Of(0, 102).Stats(30, 0, 0, 0).Level(9))
        .Add(OwnedItem::Of(2, 200).Stats(40, 0, 0, 0).WornBy(kHero))
        .Add(OwnedItem::Of(2, 201).Stats(10, 0, 0, 0))
        .Add(OwnedItem::Of(3, 300).Stats(10, 0, 0, 0).Level(9))
        .Add(OwnedItem::Of(4, 400).Stats(10, 0, 0, 0).Level(9).WornBy(kHero));
    Run();
    EXPECT_EQ(AutoEquimentSimulation::HeroSeqs({100, -1, 200, -1, 400}), pass.GetBefore());
    EXPECT_EQ(AutoEquimentSimulation::HeroSeqs({101, -1, 200, -1, -1}), pass.GetAfter());
    EXPECT_FALSE(pass.IsUnchanged());
    const int32_t worn[5] = {101, -1, 200, -1, 400};
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(worn[slot], Worn(kHero, slot)) << "slot " << slot;
    for (int32_t seq : {101, 200, 400})
        EXPECT_TRUE(Item(seq)->equippedFlag) << seq;
    for (int32_t seq : {100, 102, 201, 300})
        EXPECT_FALSE(Item(seq)->equippedFlag) << seq;
}

// Unit 7 (level 9) chooses first, then units 1 and 3 of level 5 in id order; each takes the
// best unworn item with its class bit. An item only as good as the worn one is not taken.
TEST_F(AutoEquipPass, ArmiesChooseByLevelWithTheirClassBit)
{
    items.Army(3, 5).Army(7, 9).Army(1, 5);
    items.Add(OwnedItem::Of(kArmyWeapon, 500).Stats(50, 0, 0, 0).Classes(Bit(7) | Bit(3)))
        .Add(OwnedItem::Of(kArmyWeapon, 501).Stats(40, 0, 0, 0).Classes(Bit(3) | Bit(1)))
        .Add(OwnedItem::Of(kArmyWeapon, 502).Stats(30, 0, 0, 0).Classes(Bit(3)))
        .Add(OwnedItem::Of(kArmyArmour, 600).Stats(20, 0, 0, 0).Classes(Bit(3)).WornBy(3))
        .Add(OwnedItem::Of(kArmyArmour, 601).Stats(20, 0, 0, 0).Classes(Bit(3)))
        .Add(OwnedItem::Of(kArmyArmour, 602).Stats(25, 0, 0, 0).Classes(Bit(9)));
    Run();
    EXPECT_EQ(std::vector<int32_t>({7, 1, 3}), ChangedArmies());
    EXPECT_EQ(500, Worn(7, kArmyWeapon));
    EXPECT_EQ(501, Worn(1, kArmyWeapon));
    EXPECT_EQ(502, Worn(3, kArmyWeapon));
    EXPECT_EQ(600, Worn(3, kArmyArmour));
    const struct {
        int32_t seq;
        int32_t wearer;
    } wearers[] = {{500, 7}, {501, 1}, {502, 3}, {600, 3}, {601, -1}, {602, -1}};
    for (const auto& w : wearers) {
        EXPECT_EQ(w.wearer, Item(w.seq)->wornBy) << w.seq;
        EXPECT_EQ(w.wearer != -1, Item(w.seq)->equippedFlag != 0) << w.seq;
    }
    EXPECT_FALSE(pass.IsUnchanged());
}

TEST_F(AutoEquipPass, AnItemReleasedByOneUnitIsTakenByALaterOne)
{
    items.Army(5, 9).Army(2, 3);
    items.Add(OwnedItem::Of(kArmyWeapon, 700).Stats(10, 0, 0, 0).Classes(Bit(5) | Bit(2)).WornBy(5))
        .Add(OwnedItem::Of(kArmyWeapon, 701).Stats(30, 0, 0, 0).Classes(Bit(5)));
    Run();
    EXPECT_EQ(std::vector<int32_t>({5, 2}), ChangedArmies());
    EXPECT_EQ(701, Worn(5, kArmyWeapon));
    EXPECT_EQ(700, Worn(2, kArmyWeapon));
    EXPECT_EQ(2, Item(700)->wornBy);
    EXPECT_EQ(5, Item(701)->wornBy);
}

TEST_F(AutoEquipPass, APassThatChangesNothingReportsUnchanged)
{
    items.Army(0, 4);
    items.Add(OwnedItem::Of(0, 100).Stats(9, 0, 0, 0).WornBy(kHero))
        .Add(OwnedItem::Of(0, 101).Stats(5, 0, 0, 0))
        .Add(OwnedItem::Of(kArmyWeapon, 500).Stats(20, 0, 0, 0).Classes(Bit(0)).WornBy(0))
        .Add(OwnedItem::Of(kArmyWeapon, 501).Stats(10, 0, 0, 0).Classes(Bit(0)));
    Run();
    EXPECT_TRUE(pass.IsUnchanged());
    EXPECT_EQ(0, pass.GetChangedArmyCount());
    EXPECT_EQ(pass.GetBefore(), pass.GetAfter());
    EXPECT_EQ(100, Worn(kHero, 0));
    EXPECT_EQ(500, Worn(0, kArmyWeapon));
    pass.Reset();
    EXPECT_FALSE(pass.IsDone());
}

} // namespace
