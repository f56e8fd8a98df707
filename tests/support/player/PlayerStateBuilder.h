#pragma once
// Fills the player record for save and upload tests: army and skill slots (owned or
// not), pets, inventory items over chosen kinds, pending items and pending results.
// Values distinct per field, so a field taken from the wrong place shows.

#include <cstdint>

class ItemData;
struct BattleResultRecord;

namespace testsupport {

class PlayerStateBuilder {
  public:
    // Distinct main values, hero upgrades, deck count, page 0 capacity and boss pet bits.
    PlayerStateBuilder& Values();
    PlayerStateBuilder& Army(int slot, bool owned, uint8_t unitIndex, int32_t level, int32_t awakeLevel);
    PlayerStateBuilder& Skill(int slot, bool owned, uint8_t skillIndex, int32_t count);
    PlayerStateBuilder& Pet(uint8_t type, uint8_t level, int32_t exp);
    PlayerStateBuilder& InventoryItem(int kind, int32_t seq);
    PlayerStateBuilder& PendingItem(int kind, int32_t seq);
    PlayerStateBuilder& PendingResult(uint8_t world, uint8_t stage);
    // A bit of everything: values, owned slots around unowned ones, two pets, three pending
    // items over two kinds and two results.
    PlayerStateBuilder& Typical();

    // An item whose ten saved fields all derive from `seq`.
    static ItemData MakeItem(int kind, int32_t seq);
};

} // namespace testsupport
