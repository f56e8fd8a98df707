#include "game/items/ItemAutoSell.h"

#include "tests/game/items/ItemScoringTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace {

using itemscoring::kArmyArmour;
using itemscoring::kArmyWeapon;
using itemscoring::kHero;
using testsupport::OwnedItem;

class AutoSellPass : public itemscoring::ItemScoringTest {
  protected:
    std::vector<int32_t> Proposed()
    {
        ItemAutoSell pass;
        pass.Initialize();
        pass.Run();
        EXPECT_TRUE(pass.TakeDone());
        const ItemSellList list = pass.GetSellList();
        pass.Reset();
        return list.seqs;
    }

    static uint32_t Bit(int army) { return 1u << army; }
};

// The hero-slot cases, one slot each: a tie at best keeps the earlier item and a worse
// usable one goes; worn items stay (below best, or tying with an earlier one); items better
// than best or not yet usable stay; two unworn copies behind a worn first copy both go.
TEST_F(AutoSellPass, HeroSlotsProposeWhatCanNeverBeTheBestChoice)
{
    items.Add(OwnedItem::Of(2, 10).Stats(20, 0, 0, 0))
        .Add(OwnedItem::Of(2, 11).Stats(20, 0, 0, 0))
        .Add(OwnedItem::Of(2, 12).Stats(8, 0, 0, 0))
        .Add(OwnedItem::Of(0, 20).Stats(5, 0, 0, 0).WornBy(kHero))
        .Add(OwnedItem::Of(0, 21).Stats(9, 0, 0, 0))
        .Add(OwnedItem::Of(0, 22).Stats(30, 0, 0, 0).Level(9))
        .Add(OwnedItem::Of(0, 23).Stats(2, 0, 0, 0).Level(9))
        .Add(OwnedItem::Of(1, 30).Stats(7, 0, 0, 0))
        .Add(OwnedItem::Of(1, 31).Stats(7, 0, 0, 0).WornBy(kHero))
        .Add(OwnedItem::Of(3, 40).Stats(6, 0, 0, 0).WornBy(kHero))
        .Add(OwnedItem::Of(3, 41).Stats(6, 0, 0, 0))
        .Add(OwnedItem::Of(3, 42).Stats(6, 0, 0, 0));
    EXPECT_EQ(std::vector<int32_t>({11, 12, 41, 42}), Proposed());
}

TEST_F(AutoSellPass, WithoutArmyUnitsEveryUnwornArmyItemIsProposed)
{
    items.Add(OwnedItem::Of(kArmyWeapon, 50).Stats(9, 0, 0, 0).Classes(Bit(0)))
        .Add(OwnedItem::Of(kArmyWeapon, 51).Stats(12, 0, 0, 0).Classes(Bit(4)).WornBy(4))
        .Add(OwnedItem::Of(kArmyArmour, 60).Stats(3, 0, 0, 0).Classes(Bit(0)))
        .Add(OwnedItem::Of(kArmyArmour, 61).Stats(5, 0, 0, 0));
    EXPECT_EQ(std::vector<int32_t>({50, 61, 60}), Proposed());
}

// Unit 2 would swap its item 70 for 71 and unit 6 would take 70, so neither is proposed;
// 72 (only unit 6 may wear it, and it has better) and 73 (no owned unit may) are, after the
// hero's. Afterwards every unit wears what it wore, with the same flags and wearers.
TEST_F(AutoSellPass, ArmyItemsAUnitWouldTakeStayAndEveryUnitKeepsWhatItWore)
{
    items.Army(2, 8).Army(6, 4);
    items.Add(OwnedItem::Of(1, 80).Stats(9, 0, 0, 0))
        .Add(OwnedItem::Of(1, 81).Stats(4, 0, 0, 0))
        .Add(OwnedItem::Of(kArmyWeapon, 70).Stats(10, 0, 0, 0).Classes(Bit(2) | Bit(6)).WornBy(2))
        .Add(OwnedItem::Of(kArmyWeapon, 71).Stats(30, 0, 0, 0).Classes(Bit(2)))
        .Add(OwnedItem::Of(kArmyWeapon, 72).Stats(5, 0, 0, 0).Classes(Bit(6)))
        .Add(OwnedItem::Of(kArmyWeapon, 73).Stats(3, 0, 0, 0).Classes(Bit(9)))
        .Add(OwnedItem::Of(kArmyArmour, 74).Stats(6, 0, 0, 0).Classes(Bit(6)).WornBy(6));
    struct Wear {
        uint8_t equipped;
        int32_t wornBy;
        bool operator==(const Wear& other) const { return equipped == other.equipped && wornBy == other.wornBy; }
    };
    auto snapshot = [] {
        std::map<int32_t, Wear> wear;
        for (int32_t seq : {70, 71, 72, 73, 74})
            wear[seq] = Wear{Item(seq)->equippedFlag, Item(seq)->wornBy};
        std::vector<int32_t> slots;
        for (int army : {2, 6})
            for (int slot : {kArmyWeapon, kArmyArmour})
                slots.push_back(Worn(army, slot));
        return std::make_pair(wear, slots);
    };
    const auto before = snapshot();
    EXPECT_EQ(std::vector<int32_t>({81, 72, 73}), Proposed());
    EXPECT_TRUE(before == snapshot());
    EXPECT_EQ(std::vector<int32_t>({70, -1, -1, 74}), before.second);
}

TEST_F(AutoSellPass, StartRunsThePassOnAWorkerThread)
{
    items.Add(OwnedItem::Of(4, 90).Stats(9, 0, 0, 0)).Add(OwnedItem::Of(4, 91).Stats(3, 0, 0, 0));
    ItemAutoSell pass;
    ASSERT_TRUE(pass.Start());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool done = false;
    while (!(done = pass.TakeDone()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done);
    EXPECT_FALSE(pass.TakeDone());
    EXPECT_EQ(std::vector<int32_t>({91}), pass.GetSellList().seqs);
}

TEST_F(AutoSellPass, NothingToSellGivesAnEmptyList)
{
    items.Add(OwnedItem::Of(0, 95).Stats(9, 0, 0, 0));
    ItemAutoSell pass;
    pass.Run();
    EXPECT_EQ(0, pass.GetSellList().GetCount());
}

} // namespace
