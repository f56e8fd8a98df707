#include "game/items/ItemComparison.h"

#include "tests/game/items/ItemScoringTest.h"

#include <gtest/gtest.h>

#include <vector>

// A named namespace, so the fixture can carry the class's name as its suite name.
namespace itemcomparisontest {

using itemscoring::kHero;
using testsupport::OwnedItem;

class ItemComparison : public itemscoring::ItemScoringTest {};

// Each kind's score, worked by hand. Truncation after every single-precision step shows in
// the gloves (3.5 then 0.6 give 3, not 4), the armour and boots; the ring adds option B
// before option A (-0.9 truncates to 0 before 1.5 is added).
TEST_F(ItemComparison, ScoresEachKindByItsFormula)
{
    const struct {
        const char* name;
        OwnedItem item;
        int heroCritical;
        int base, bonus;
    } cases[] = {
        // D = 28 + 17 = 45, multiplier 0.537, chance 0.053: 45 x 947 + (45 + 24.165) x 53 = 42615 + 3665.745.
        {"weapon", OwnedItem::Of(0, 1).Stats(20, 5, 13, 37).Upgrade(3).Level(2), 40, 28, 46280},
        // Without options or critical chance the weapon scores its base plus D x 1000.
        {"plain weapon", OwnedItem::Of(0, 2).Stats(20, 0, 0, 0), 0, 20, 37000},
        {"gloves", OwnedItem::Of(1, 3).Stats(10, 2, 7, 3).Upgrade(1), 40, 13, 3},
        {"armour", OwnedItem::Of(2, 4).Stats(10, 2, 6, 4), 40, 12, 2},
        {"boots", OwnedItem::Of(3, 5).Stats(10, 2, 5, 5), 40, 12, 2},
        {"ring", OwnedItem::Of(4, 6).Stats(10, 2, 3, -3), 40, 12, 1},
        {"army weapon", OwnedItem::Of(5, 7).Stats(30, 4, 9, 9).Upgrade(2), 40, 36, 0},
        {"army armour", OwnedItem::Of(6, 8).Stats(8, 1, 6, 4), 40, 9, 2},
    };
    for (const auto& c : cases) {
        items.Add(c.item);
        Character(kHero)->criticalChance = static_cast<int16_t>(c.heroCritical);
        ::ItemComparison comparison;
        const ItemScoreEntry& entry = comparison.ScoreItem(*Item(c.item.seq));
        EXPECT_EQ(c.item.seq, entry.seq) << c.name;
        EXPECT_EQ(c.item.requiredLevel, entry.requiredLevel) << c.name;
        EXPECT_EQ(c.base, entry.base) << c.name;
        EXPECT_EQ(c.bonus, entry.bonus) << c.name;
        EXPECT_EQ(c.base + c.bonus, entry.total) << c.name;
        ASSERT_EQ(1u, comparison.GetList(c.item.kind).size()) << c.name;
    }
}

TEST_F(ItemComparison, BuildListsEachKindHighestFirstAndEqualTotalsInInventoryOrder)
{
    items.Add(OwnedItem::Of(2, 10).Stats(14, 0, 0, 0))
        .Add(OwnedItem::Of(2, 11).Stats(20, 0, 0, 0))
        .Add(OwnedItem::Of(2, 12).Stats(10, 4, 0, 0))
        .Add(OwnedItem::Of(2, 13).Stats(18, 2, 0, 0))
        .Add(OwnedItem::Of(3, 14).Stats(1, 0, 0, 0));
    ::ItemComparison comparison;
    comparison.Build();
    std::vector<int32_t> order;
    for (const ItemScoreEntry& entry : comparison.GetList(2))
        order.push_back(entry.seq);
    EXPECT_EQ(std::vector<int32_t>({11, 13, 10, 12}), order);
    EXPECT_EQ(1u, comparison.GetList(3).size());
    EXPECT_TRUE(comparison.GetList(4).empty());
}

} // namespace itemcomparisontest
