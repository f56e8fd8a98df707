#pragma once
// One key and value of a Kakao message's execute address.

#include <string>

struct VtKakaoMessageParameter {
    std::string key;
    std::string value;
};
