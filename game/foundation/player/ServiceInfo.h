#pragma once
// Service settings received at start-up: notice, review, update and description pages.

#include <cstdint>
#include <string>

struct ServiceInfo {
    int32_t noticeIndex = 0;
    std::string noticeUrl;
    std::string reviewUrl;
    std::string updateUrl;
    std::string texts[7];
    int32_t words[2] = {};
    std::string moreTexts[3];
    std::string defenceDescriptionUrl;
};
