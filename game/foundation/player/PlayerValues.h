#pragma once
// The player's main values: hero level and exp, currencies, soul (stamina) and its
// timing, social points, deck count and hero upgrade levels. Plain fields that screens
// read and write directly.

#include <cstdint>

struct PlayerValues {
    static constexpr int kHeroUpgradeCount = 6;

    int32_t level = 0;
    int32_t exp = 0;
    int32_t blue = 0;
    int32_t leaf = 0;
    int32_t soul = 0;
    int32_t bonusSoul = 0;
    int32_t maxSoul = 0;
    int32_t socialPoints = 0;
    int32_t todaySocialPoints = 0;
    int32_t maxSocialPoints = 0;
    int32_t maxSocialPointsPerDay = 0;
    int32_t lotterySpinPrice = 0;
    int32_t pointsPerSkill = 0;
    double soulChargeInterval = 0.0;
    // Game-clock seconds.
    double nextSoulChargeTime = 0.0;
    uint8_t deckCount = 0;
    uint8_t maxMiniGamePlays = 0;
    uint8_t miniGamePlays = 0;
    uint8_t spare = 0;
    int32_t heroSex = 0;
    // Base, mana maximum, mana speed, cool time, luck, exp.
    int32_t heroUpgrades[kHeroUpgradeCount] = {};
};
