#pragma once
// Everything the binary player save holds, as plain values: what the writer takes from
// the player data and what the reader hands back before anything is applied.

#include "game/foundation/player/BattleResultRecord.h"
#include "game/foundation/player/CurrentDate.h"
#include "game/foundation/player/ItemData.h"

#include <cstdint>
#include <vector>

struct PlayerSaveRecord {
    static constexpr int kUpgradeCount = 6;
    static constexpr int kArmyCount = 12;
    static constexpr int kSkillCount = 11;
    static constexpr int kItemKindCount = 7;

    // Index, deck position, spare byte and the low byte of the weapon (army) or level (skill).
    struct SlotHead {
        uint8_t index = 0;
        uint8_t deckPosition = 0;
        uint8_t spare = 0;
        uint8_t lowByte = 0;
    };
    struct ArmyEntry {
        SlotHead head;
        uint8_t owned = 0;
        int32_t level = 0;
        int32_t awakeLevel = 0;
    };
    struct SkillEntry {
        SlotHead head;
        uint8_t owned = 0;
        int32_t count = 0;
    };
    struct PetEntry {
        uint8_t type = 0;
        uint8_t level = 0;
        int32_t exp = 0;
    };

    int32_t blue = 0;
    int32_t leaf = 0;
    int32_t heroLevel = 0;
    int32_t exp = 0;
    int32_t soul = 0;
    int32_t bonusSoul = 0;
    int32_t maxSoul = 0;
    double chargeInterval = 0.0;
    double nextChargeTime = 0.0;
    CurrentDate date;
    uint8_t deckCount = 0;
    int32_t pageCapacity = 0;
    int32_t bossPetBits = 0;
    std::vector<int32_t> upgrades;
    int16_t selectedPetType = -1;
    uint8_t miniGamePlays = 0;
    std::vector<ArmyEntry> army;
    std::vector<SkillEntry> skills;
    std::vector<PetEntry> pets;
    // One list per kind, kinds 0 upwards.
    std::vector<std::vector<ItemData>> items;
    std::vector<BattleResultRecord> results;
};
