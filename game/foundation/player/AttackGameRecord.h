#pragma once
// The co-op attack game being played.

#include <cstdint>

struct AttackGameRecord {
    int32_t gameIdx = 0;
    int32_t hpMax = 0;
    int32_t hpIs = 0;
    // Damage dealt to the attack's boss in the battle now played; the stage result reports it.
    int32_t damageDealt = 0;
};
