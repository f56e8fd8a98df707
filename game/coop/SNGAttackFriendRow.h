#pragma once
// One participant row of the participants list.

#include <cstdint>
#include <string>

class StringUnit;
class VtGraphicTexture2D;

struct SNGAttackFriendRow {
    static constexpr int kNoAddress = -1;
    static constexpr int kToFetch = 0;
    static constexpr int kFetching = 1;
    static constexpr int kFromCache = 2;

    int32_t seq = 0;
    // The damage share as a fraction.
    float share = 0.0f;
    std::string pictureUrl;
    StringUnit* nickname = nullptr;
    VtGraphicTexture2D* picture = nullptr;
    int32_t pictureState = kToFetch;
};
