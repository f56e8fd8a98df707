/*
 * Lays out one stage record of mixed field widths as bytes. TableFixtureFile::Add calls WriteTo,
 * which appends the fields one after another with no padding between them, so the file layout does
 * not depend on how the compiler aligns the struct.
 */
#pragma once
// A stage record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct StageFileRow {
    static constexpr const char* kName = "maplist";
    // Nineteen 4-byte integers (76), three 2-byte values (6), two 32-byte texts (64), then 2 + 4 +
    // 2 + 2 and 22 reserved bytes: 178 in all. AddRecord aborts if WriteTo yields another size.
    static constexpr int kBytes = 178;

    int32_t world = 0;
    int32_t stage = 0;
    int32_t stageType = 0;
    int32_t blueMinimum = 0;
    int32_t blueMaximum = 0;
    int32_t dropWeight1 = 0;
    int32_t dropWeight2 = 0;
    int32_t dropWeight3 = 0;
    int32_t dropLevelMinimum = 0;
    int32_t dropLevelMaximum = 0;
    int32_t stageRewardKind = 0;
    int32_t stageRewardId = 0;
    int32_t grade2Chance = 0;
    int32_t grade3Factor = 0;
    int32_t value15 = 0;
    int32_t defenceBaseValue = 0;
    int32_t timeLimitSeconds = 0;
    int32_t manaPerOrb = 0;
    int32_t flag19 = 0;
    // Written as two bytes, so the range is 0 to 65535; a larger value is already reduced modulo
    // 65536 when assigned, 65536 becoming 0.
    uint16_t soulCost = 0;
    uint16_t music = 0;
    uint16_t petRevivalPrice = 0;
    std::string mapName;
    std::string secondName;
    uint16_t value25 = 0;
    uint32_t rewardCode = 0;
    uint16_t threeStarTime = 0;
    uint16_t notKept = 0;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(world);
        record->PutInt32(stage);
        record->PutInt32(stageType);
        record->PutInt32(blueMinimum);
        record->PutInt32(blueMaximum);
        record->PutInt32(dropWeight1);
        record->PutInt32(dropWeight2);
        record->PutInt32(dropWeight3);
        record->PutInt32(dropLevelMinimum);
        record->PutInt32(dropLevelMaximum);
        record->PutInt32(stageRewardKind);
        record->PutInt32(stageRewardId);
        record->PutInt32(grade2Chance);
        record->PutInt32(grade3Factor);
        record->PutInt32(value15);
        record->PutInt32(defenceBaseValue);
        record->PutInt32(timeLimitSeconds);
        record->PutInt32(manaPerOrb);
        record->PutInt32(flag19);
        record->PutUInt16(soulCost);
        record->PutUInt16(music);
        record->PutUInt16(petRevivalPrice);
        record->PutText(32, mapName);
        record->PutText(32, secondName);
        record->PutUInt16(value25);
        // The cast keeps all 32 bits, so a code with the top bit set, such as 0x80000000, passes
        // through as a negative integer with the same bit pattern.
        record->PutInt32(static_cast<int32_t>(rewardCode));
        record->PutUInt16(threeStarTime);
        record->PutUInt16(notKept);
        record->PutReserved(22);
    }
};

} // namespace testsupport
