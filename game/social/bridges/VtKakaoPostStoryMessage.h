#pragma once
// A post to the player's Kakao story: its text and the image file (folder and name).

#include "game/social/bridges/VtKakaoMessageParameter.h"

#include <string>
#include <vector>

struct VtKakaoPostStoryMessage {
    std::string text;
    std::string imageFolder;
    std::string imageFileName;
    std::vector<VtKakaoMessageParameter> parameters;
};
