#pragma once
// An achievement record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct AchievementFileRow {
    static constexpr const char* kName = "achievement";
    static constexpr int kBytes = 242;

    int32_t id = 0;
    uint8_t conditionKind = 0;
    int32_t conditionMode = 0;
    int32_t target = 0;
    uint8_t rewardKind = 0;
    int32_t rewardAmount = 0;
    std::string name;
    std::string description;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(id);
        record->PutUInt8(conditionKind);
        record->PutInt32(conditionMode);
        record->PutInt32(target);
        record->PutUInt8(rewardKind);
        record->PutInt32(rewardAmount);
        record->PutBytes(64, name);
        record->PutBytes(128, description);
        record->PutReserved(32);
    }
};

} // namespace testsupport
