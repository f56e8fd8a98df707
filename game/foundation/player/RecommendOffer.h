#pragma once
// One recommended-goods offer of the start-up reply.

#include <cstdint>

struct RecommendOffer {
    uint8_t inAppType = 0;
    uint8_t world = 0;
    uint8_t index = 0;
    uint8_t flag = 0;
    int32_t price = 0;
    int32_t count = 0;
    int32_t bonusCount = 0;
    int32_t percent = 0;
};
