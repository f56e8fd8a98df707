#pragma once
// The player's profile as kept on the device: account texts, profile words, plain
// copies of the main values, options and the world parts. Texts end with a NUL inside
// their arrays. The e-mail comes first, so its address is the address of the block.

#include "game/foundation/player/SaleOfferSchedule.h"
#include "game/foundation/player/UserOptions.h"
#include "game/foundation/player/WorldEvents.h"
#include "game/foundation/player/WorldFlags.h"

#include <cstdint>

struct ProfileBlock {
    static constexpr int kWordCount = 12;
    // The index of the last notice the player saw.
    static constexpr int kNoticeWord = 0;
    // The login type: 0 e-mail account, 1 guest play, 2 publisher-platform account.
    static constexpr int kLoginTypeWord = 3;
    static constexpr int kReviewCounterWord = 4;
    // The friend-battle week and the last-week ranking's week.
    static constexpr int kVsWeekWord = 5;
    static constexpr int kLastWeekRankWord = 6;
    static constexpr int kFlagBitsWord = 7;
    // The stage-rank refresh interval in seconds.
    static constexpr int kStageRankRefreshWord = 9;
    // 1 once the friend-battle page was opened.
    static constexpr int kVsSeenWord = 10;
    static constexpr int kHeroUpgradeCount = 6;

    char email[64] = {};
    char shortTextA[16] = {};
    char deviceId[64] = {};
    char nickname[42] = {};
    char agreementVersion[16] = {};
    double timeValue = 0.0;
    int32_t words[kWordCount] = {};
    int32_t levelCopy = 0;
    int32_t expCopy = 0;
    int32_t blueCopy = 0;
    int32_t leafCopy = 0;
    int32_t soulCopy = 0;
    int32_t bonusSoulCopy = 0;
    int32_t maxSoulCopy = 0;
    double timeValue2 = 0.0;
    double nextSoulChargeTimeCopy = 0.0;
    uint8_t deckCountCopy = 0;
    uint8_t storedBytes[2] = {};
    uint8_t spareByte = 0;
    int32_t heroSexCopy = 0;
    uint8_t heroUpgradeCopies[kHeroUpgradeCount] = {};
    UserOptions options;
    SaleOfferSchedule saleOffer;
    WorldEvents worldEvents;
    WorldFlags worldFlags;

    // Zeroes the plain copies from the level to the hero upgrade levels.
    void ClearProgressCopies();
};
