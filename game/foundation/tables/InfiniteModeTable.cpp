/*
 * Turns the infinity table's records into one block of values, wave entries and level rows.
 * ReadRecord reads the type first, then twenty 16-bit fields, and the type decides which part of
 * the block they fill. Wave entries go to the caller's list instead and reach the block only
 * through SetWaveEntries.
 */
#include "game/foundation/tables/InfiniteModeTable.h"

#include "game/foundation/tables/TableFieldSource.h"
#include "game/foundation/tables/TableFields.h"

namespace {

enum RecordType { kBase = 0, kMiddle = 1, kWave = 2, kUpper = 3, kLevelRow = 4 };

} // namespace

void InfiniteModeTable::Clear()
{
    *this = InfiniteModeTable();
}

void InfiniteModeTable::ReadRecord(TableFieldSource& source, std::vector<InfiniteWaveEntry>* collectedWaves)
{
    const uint16_t type = source.ReadUInt16();
    uint16_t fields[kDataFields] = {};
    int16_t signedFields[kDataFields] = {};
    // The twenty fields are consumed whatever the type, even an unknown one, so a record takes 2 +
    // 40 + 32 = 74 bytes and the next one starts in the right place.
    for (int i = 0; i < kDataFields; ++i) {
        if (type == kLevelRow)
            signedFields[i] = source.ReadInt16();
        else
            fields[i] = source.ReadUInt16();
    }
    source.SkipBytes(32);

    switch (type) {
    case kBase:
        ApplyBaseValues(fields);
        break;
    case kMiddle:
        ApplyMiddleValues(fields);
        break;
    case kWave:
        collectedWaves->push_back(MakeWaveEntry(fields));
        break;
    case kUpper:
        ApplyUpperValues(fields);
        break;
    case kLevelRow:
        ApplyLevelRow(signedFields);
        break;
    default:
        break;
    }
}

void InfiniteModeTable::ApplyBaseValues(const uint16_t* fields)
{
    for (int i = 0; i < 13; ++i)
        values[i] = fields[i];
    firstFactor = TableFields::Thousandths(fields[13]);
    secondFactor = TableFields::Thousandths(fields[14]);
}

void InfiniteModeTable::ApplyMiddleValues(const uint16_t* fields)
{
    for (int i = 0; i < 20; ++i)
        values[13 + i] = fields[i];
    // Records fill 13-32 here and 36-49 in ApplyUpperValues; these three between them come from no
    // record.
    values[33] = 110;
    values[34] = 150;
    values[35] = 150;
}

InfiniteWaveEntry InfiniteModeTable::MakeWaveEntry(const uint16_t* fields)
{
    InfiniteWaveEntry entry;
    entry.a = fields[0];
    entry.b = TableFields::Thousandths(fields[1]);
    entry.c = fields[2];
    for (int i = 0; i < 12; ++i)
        entry.values[i] = fields[3 + i];
    return entry;
}

void InfiniteModeTable::ApplyUpperValues(const uint16_t* fields)
{
    for (int i = 0; i < 14; ++i)
        values[36 + i] = fields[i];
}

void InfiniteModeTable::ApplyLevelRow(const int16_t* fields)
{
    // Rows past the tenth are dropped, which keeps the write inside levelRows.
    if (levelRowCount >= kMaxLevelRows)
        return;
    for (int i = 0; i < kLevelRowWidth; ++i)
        levelRows[levelRowCount][i] = fields[i];
    ++levelRowCount;
}
