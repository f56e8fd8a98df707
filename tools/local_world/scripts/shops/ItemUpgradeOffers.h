#pragma once
// The inventory page's upgrade offer for an item, as the game builds it from the sample
// tables: the first upgrade row of the next level, its prices scaled by the item's value
// in per mille and rounded up, and the bonus the next level brings.

#include "tests/support/tables/ItemUpgradeFileRow.h"

#include <cstdint>
#include <vector>

namespace localworld {

struct ItemRecord;

class ItemUpgradeOffers {
  public:
    struct Offer {
        int64_t maximumLevel = 0;
        int64_t successRate = 0;
        int64_t nextBonus = 0;
        int64_t bluePrice = 0;
        int64_t leafPrice = 0;
    };

    ItemUpgradeOffers();

    // False when the tables do not know the item, it is at its maximum level or no row
    // leads to the next one.
    bool For(const ItemRecord& item, Offer* offer) const;

  private:
    std::vector<testsupport::ItemUpgradeFileRow> m_rows;
};

} // namespace localworld
