/*
 * Wipes the block's duplicated progress values one by one, so the account texts, profile words,
 * options and world parts keep their contents.
 */
#include "game/foundation/saves/ProfileBlock.h"

#include <cstring>

void ProfileBlock::ClearProgressCopies()
{
    levelCopy = expCopy = blueCopy = leafCopy = 0;
    soulCopy = bonusSoulCopy = maxSoulCopy = 0;
    timeValue2 = 0.0;
    nextSoulChargeTimeCopy = 0.0;
    deckCountCopy = 0;
    std::memset(storedBytes, 0, sizeof storedBytes);
    spareByte = 0;
    heroSexCopy = 0;
    std::memset(heroUpgradeCopies, 0, sizeof heroUpgradeCopies);
}
