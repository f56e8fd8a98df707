/*
 * Lays out one enemy wave record as bytes. TableFixtureFile::Add runs WriteTo on a fresh
 * FixtureRecord, so a row can be changed and added again without affecting records already stored.
 */
#pragma once
// An enemy wave record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>

namespace testsupport {

struct WaveFileRow {
    static constexpr const char* kName = "mapenemy";
    // Thirteen 4-byte integers and 32 reserved bytes: 52 + 32 = 84, the exact size AddRecord
    // requires.
    static constexpr int kBytes = 84;

    int32_t value1 = 0;
    int32_t world = 0;
    int32_t stage = 0;
    int32_t value4 = 0;
    int32_t enemyCharacter = 0;
    int32_t costume = 0;
    int32_t strengthCode = 0;
    int32_t dropBonusCode = 0;
    int32_t triggerKind = 0;
    int32_t repeatLimit = 0;
    int32_t startTime = 0;
    int32_t healthPercent = 0;
    int32_t interval = 0;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(value1);
        record->PutInt32(world);
        record->PutInt32(stage);
        record->PutInt32(value4);
        record->PutInt32(enemyCharacter);
        record->PutInt32(costume);
        record->PutInt32(strengthCode);
        record->PutInt32(dropBonusCode);
        record->PutInt32(triggerKind);
        record->PutInt32(repeatLimit);
        record->PutInt32(startTime);
        record->PutInt32(healthPercent);
        record->PutInt32(interval);
        // Marked as reserved, these bytes take the table's fill value when the file is built.
        record->PutReserved(32);
    }
};

} // namespace testsupport
