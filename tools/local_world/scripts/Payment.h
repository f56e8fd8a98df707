#pragma once
// A price in the player's two currencies, taken off the player's values in one step.

#include <cstdint>

namespace localworld {

struct PlayerRecord;

struct Payment {
    int64_t blue = 0;
    int64_t leaf = 0;

    // Takes the price off `player`; throws ScriptRefusal, leaving it unchanged, when its
    // currencies do not cover the price.
    void TakeFrom(PlayerRecord* player) const;
};

} // namespace localworld
