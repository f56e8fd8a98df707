#pragma once
// The player's options, kept in the profile block and saved with it.

#include <cstdint>

struct UserOptions {
    int32_t musicOn = 0;
    int32_t effectSoundsOn = 0;
    float optionValue = 0.0f;
    uint8_t vibrationOn = 0;
    uint8_t worldMapFlag = 0;
    int32_t effectLevel = 0;
    int32_t cutSceneWord = 0;
    int32_t lastPlayed[2] = {};
    int32_t switches[2] = {};
    int32_t languageIndex = 0;

    // The values a fresh record starts with.
    void SetDefaults()
    {
        *this = UserOptions{};
        musicOn = 1;
        effectSoundsOn = 1;
        vibrationOn = 1;
        effectLevel = 2;
        switches[0] = 1;
        switches[1] = 1;
    }
};
