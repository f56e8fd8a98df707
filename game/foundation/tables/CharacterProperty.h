#pragma once
// One character record (hero, army unit, enemy or pet) as held by GameDataTable. A unit's
// property block is a copy of it. The item references are filled at run time for the hero.

#include <cstdint>

class ItemData;
class TableFieldSource;

// The hero's character id.
inline constexpr int kHeroCharacterId = 30;

class CharacterProperty {
  public:
    static constexpr int kItemKinds = 7;

    // Takes the 240-byte file record; the item references become null.
    void Read(TableFieldSource& source);

    int16_t value1 = 0;
    int16_t id = 0;
    int32_t attackType = 0;
    uint8_t canRoll = 0;
    // Non-zero: may attack flyers.
    int32_t hitsFlying = 0;
    float value6 = 0;
    float value7 = 0;
    // Pixels.
    int32_t bodySize = 0;
    int32_t hp = 0;
    // Added per level above 1, like the growth after each attack value.
    int16_t hpGrowth = 0;
    float moveSpeed = 0;
    int32_t nearAttackMin = 0;
    int32_t nearAttackMinGrowth = 0;
    int32_t nearAttackMax = 0;
    int32_t nearAttackMaxGrowth = 0;
    int32_t longAttackMin = 0;
    int32_t longAttackMinGrowth = 0;
    int32_t longAttackMax = 0;
    int32_t longAttackMaxGrowth = 0;
    // Pixels; seconds.
    int16_t attackRange = 0;
    float attackInterval = 0;
    float levelSurchargeRate = 0;
    // Pixels.
    int16_t attackReach = 0;
    int16_t singleTarget = 0;
    int16_t defence = 0;
    int16_t defence2 = 0;
    // Per mille of the maximum per step; milliseconds between steps.
    int16_t hpRegen = 0;
    int16_t hpRegenInterval = 0;
    int16_t blueDropChance = 0;
    int16_t itemDropChance = 0;
    // Per mille.
    int16_t criticalChance = 0;
    // Per mille added to a critical hit's multiplier; not in the file, raised by equipment.
    int16_t criticalDamage = 0;
    float objectDamageBonus = 0;
    float specialFactor = 0;
    // Pet records: the share of the maximum healed every pet interval (milliseconds).
    float petRegen = 0;
    int16_t petRegenInterval = 0;
    // Blue per level; enemy records keep the experience a kill gives per level here.
    int32_t levelUpPrice = 0;
    int32_t coolTime = 0;
    uint8_t baseMaximumLevel = 0;
    char name[32] = {};
    // Pet records: the sound of a pet strike (-1 for the default), the damage factor of the
    // triple shot, the share of the maximum a kill heals and the share of the attack interval
    // the allies' attacks come sooner.
    int16_t attackSound = 0;
    float petPower = 0;
    // Pet records: how near (pixels) the pet magnet pulls dropped items.
    int16_t magnetRange = 0;
    float killHeal = 0;
    float attackSpeedSupport = 0;
    // Sound id of the walk (pet records: the hero's walk in pet form).
    int16_t moveSound = 0;
    // Pet records: the share of a hit sent back to the attacker.
    float petReflect = 0;
    float petAttackBonus = 0;
    float petDefenceBonus = 0;
    // Per mille.
    int16_t awakenHpBonus = 0;
    int16_t awakenAttackBonus = 0;
    // Pet records: bit set; terrain 1 level, 2 body angle of -10 degrees or less, 4 of +10 or
    // more, 8 in water; abilities from 0x40 up.
    int16_t petAbilities = 0;
    uint8_t maximumEvolutions = 0;
    uint8_t levelsPerEvolution = 0;
    float value54 = 0;
    int32_t evolutionPrice = 0;
    uint16_t jewelEvolutionPrice = 0;
    float jewelEvolutionDiscount = 0;
    float value58 = 0;

    // Army records: the number of their texts ("desc_army_<n>").
    int16_t GetTextNumber() const { return value1; }
    int32_t GetExpReward() const { return levelUpPrice; }
    // Army records keep the mana a summon costs here.
    int32_t GetManaCost() const { return levelUpPrice; }
    // The hero's record keeps its mana regeneration here: amount per step in the last two
    // decimal digits, the step in tenths of a second above them (1005: 5 every second).
    int32_t GetManaField() const { return levelUpPrice; }

    // Worn items by kind 0-6 (not owned).
    ItemData* equipment[kItemKinds] = {};
};
