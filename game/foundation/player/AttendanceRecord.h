#pragma once
// The login reply's attendance count and its rewards.

#include <cstdint>
#include <vector>

struct AttendanceRecord {
    struct Reward {
        int32_t reward = 0;
        uint8_t rewardDay = 0;
        uint8_t rewardType = 0;
    };

    uint8_t attendanceCount = 0;
    std::vector<Reward> rewards;
};
