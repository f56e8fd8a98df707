#pragma once
// Fills the player record for save, upload and screen tests: army and skill slots (owned
// or not, in the deck or not), pets, inventory items over chosen kinds, pending items and
// pending results, and the server's settings the lobby reads. Values distinct per field,
// so a field taken from the wrong place shows.

#include <array>
#include <cstdint>
#include <string>

class ItemData;
struct BattleResultRecord;

namespace testsupport {

// An owned item with the fields the equipment pages read.
struct OwnedItemSpec {
    int kind = 0;
    int32_t seq = 0;
    int16_t index = 0;
    int16_t requiredLevel = 1;
    int32_t grade = 1;
    int32_t upgradeCount = 0;
    int32_t upgradeValue = 0;
    // Bit n: army unit n may wear it.
    int32_t classMask = 0;
    // The character wearing it (the item is then equipped); -1 for none.
    int32_t wornBy = -1;
    bool isNew = false;
    std::array<int16_t, 16> stats = {};
    std::string name = "owned";
};

class PlayerStateBuilder {
  public:
    // Distinct main values, hero upgrades, deck count, page 0 capacity and boss pet bits.
    PlayerStateBuilder& Values();
    PlayerStateBuilder& Army(int slot, bool owned, uint8_t unitIndex, int32_t level, int32_t awakeLevel);
    PlayerStateBuilder& Skill(int slot, bool owned, uint8_t skillIndex, int32_t count);
    // Deck positions (-1 none) of an army unit and a skill; the deck count.
    PlayerStateBuilder& ArmyDeck(int slot, int position);
    PlayerStateBuilder& SkillDeck(int slot, int position);
    PlayerStateBuilder& DeckCount(int count);
    // The NEW flag of a freshly won army unit or skill.
    PlayerStateBuilder& ArmyNew(int slot, bool isNew);
    PlayerStateBuilder& SkillNew(int slot, bool isNew);
    // An owned item whose new flag is on or off.
    PlayerStateBuilder& Item(int kind, int32_t seq, bool isNew);
    PlayerStateBuilder& BagCapacity(int capacity);
    PlayerStateBuilder& OwnedItem(const OwnedItemSpec& owned);
    // The server's event mask and the pet-combination switch.
    PlayerStateBuilder& EventBits(uint64_t bits);
    PlayerStateBuilder& PetCombine(bool enabled);
    // The notice, review and update addresses of the service settings.
    PlayerStateBuilder& ServiceAddresses(const std::string& notice, const std::string& review,
                                         const std::string& update);
    // A current sale offer and its schedule (wall-clock seconds and plays).
    PlayerStateBuilder& SaleOffer(double nextOfferTime, int plays);
    // Adds the bits of `mask` to the world's clear mask.
    PlayerStateBuilder& ClearMask(int world, uint64_t mask);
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
