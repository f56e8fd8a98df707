#pragma once
// The player's profile block, as the player data tests read it.

#include "game/foundation/GameAccessors.h"

inline ProfileBlock* Profile()
{
    return Player()->GetProfile();
}
