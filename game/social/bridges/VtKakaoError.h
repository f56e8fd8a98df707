#pragma once
// An error the Kakao bridge reports: the package's code, or one of the bridge's own
// negative codes, with its message.

#include <string>

struct VtKakaoError {
    static constexpr int kTimeLimit = -10320;
    static constexpr int kPending = -10321;
    static constexpr int kUndefinedType = -10322;

    int code = 0;
    std::string message;
};
