#pragma once
// A user of the social network: the player's own record or a friend's.

#include <cstdint>

class VtGraphicTexture2D;

struct SocialUser {
    static constexpr int kLongestIdText = 62;

    // Keeps at most 62 characters.
    void SetIdText(const char* text);

    char idText[64] = {};
    int16_t petType = -1;                         // below 1 for none
    VtGraphicTexture2D* profileTexture = nullptr; // not owned
};
