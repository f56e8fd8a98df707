/*
 * Lays out one skill record as bytes. A caller fills in the public fields and
 * TableFixtureFile::Add passes the row to WriteTo, which appends them to a FixtureRecord. The
 * order of the Put calls, not of the members, decides the file layout.
 */
#pragma once
// A skill record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct SkillFileRow {
    static constexpr const char* kName = "skillproperties";
    // Fifteen 4-byte integers, 32 bytes of name and 32 reserved bytes: 60 + 32 + 32 = 124.
    // TableFixtureFile::AddRecord aborts on any other size, so a new field must change this too.
    static constexpr int kBytes = 124;

    int32_t id = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
    int32_t range = 0;
    int32_t value6 = 0;
    int32_t value7 = 0;
    int32_t basePower = 0;
    int32_t powerPerLevel = 0;
    int32_t interval = 0;
    int32_t duration = 0;
    int32_t coolTime = 0;
    int32_t areaMode = 0;
    int32_t skillParameter = 0;
    int32_t slowPerMille = 0;
    std::string name;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(id);
        record->PutInt32(value2);
        record->PutInt32(value3);
        record->PutInt32(value4);
        record->PutInt32(range);
        record->PutInt32(value6);
        record->PutInt32(value7);
        record->PutInt32(basePower);
        record->PutInt32(powerPerLevel);
        record->PutInt32(interval);
        record->PutInt32(duration);
        record->PutInt32(coolTime);
        record->PutInt32(areaMode);
        record->PutInt32(skillParameter);
        record->PutInt32(slowPerMille);
        record->PutText(32, name);
        record->PutReserved(32);
    }
};

} // namespace testsupport
