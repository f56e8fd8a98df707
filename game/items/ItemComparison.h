#pragma once
// Gives every owned item one comparable score for the equipment slot of its kind and keeps
// each kind's scores highest first, equal scores in inventory order. The base of the
// automatic equip and sell passes, which also share here the rule by which army units
// choose their items. Scores are 32-bit integers; the single-precision steps are truncated
// one by one in a fixed order, so equal items always score alike.

#include "game/items/ArmyEntry.h"
#include "game/items/ItemScoreEntry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class ItemData;

class ItemComparison {
  public:
    static constexpr int kItemKinds = 7;
    static constexpr int kHeroSlots = 5;
    static constexpr int kFirstArmySlot = 5;
    static constexpr int kLastArmySlot = 6;
    static constexpr int kHeroId = 30;

    ItemComparison() = default;
    virtual ~ItemComparison() = default;
    ItemComparison(const ItemComparison&) = delete;
    ItemComparison& operator=(const ItemComparison&) = delete;

    // Scores every owned item and orders each kind's list. A second build adds a second set.
    void Build();
    // Scores one item and appends the score to the list of its kind.
    const ItemScoreEntry& ScoreItem(const ItemData& item);
    void Clear();
    // Empty for a kind without scores.
    const std::vector<ItemScoreEntry>& GetList(int kind) const;

  protected:
    // The player's value cell 0.
    static int32_t PlayerLevel();
    // Owned army units, highest level first; equal levels keep ascending ids.
    static std::vector<ArmyEntry> ListOwnedArmies();
    // Each unit in list order takes for slot 5, then slot 6, the highest-scoring unworn item
    // its class may wear when that item scores above the one it wears; `taken` hears of each
    // change with the unit's id and the item. Required levels play no part.
    void EquipArmies(const std::vector<ArmyEntry>& armies, const std::function<void(int, ItemData&)>& taken);

  private:
    // The score of the listed item with that number; 0 when it is not listed.
    int32_t TotalOf(int kind, int32_t seq) const;

    std::map<int, std::vector<ItemScoreEntry>> m_lists;
};
