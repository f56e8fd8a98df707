/*
 * Fills one stage record from a table source in file order. The 178 bytes are nineteen 32-bit
 * integers, a run of 16-bit numbers around two 32-byte texts and one more 32-bit integer, then a
 * skipped tail. Resetting the record first also restores the run-time fields, which the file does
 * not carry.
 */
#include "game/foundation/tables/StageRecord.h"

#include "game/foundation/tables/TableFieldSource.h"

void StageRecord::Read(TableFieldSource& source)
{
    *this = StageRecord();
    world = static_cast<uint8_t>(source.ReadInt32());
    stage = static_cast<uint8_t>(source.ReadInt32());
    stageType = source.ReadInt32();
    blueMinimum = source.ReadInt32();
    blueMaximum = source.ReadInt32();
    dropWeight1 = static_cast<int16_t>(source.ReadInt32());
    dropWeight2 = static_cast<int16_t>(source.ReadInt32());
    dropWeight3 = static_cast<int16_t>(source.ReadInt32());
    dropLevelMinimum = static_cast<int16_t>(source.ReadInt32());
    dropLevelMaximum = static_cast<int16_t>(source.ReadInt32());
    // The signed cast keeps -1, the mark for no reward; an unsigned byte would turn it into 255.
    stageRewardKind = static_cast<int8_t>(source.ReadInt32());
    stageRewardId = static_cast<int16_t>(source.ReadInt32());
    grade2Chance = static_cast<int16_t>(source.ReadInt32());
    grade3Factor = static_cast<int16_t>(source.ReadInt32());
    value15 = static_cast<int16_t>(source.ReadInt32());
    defenceBaseValue = source.ReadInt32();
    timeLimitSeconds = source.ReadInt32();
    manaPerOrb = static_cast<uint8_t>(source.ReadInt32());
    flag19 = source.ReadInt32() != 0;
    // From here the file mixes 16-bit and 32-bit fields, so each read must keep its width or all
    // later fields shift.
    soulCost = static_cast<uint8_t>(source.ReadUInt16());
    music = static_cast<uint8_t>(source.ReadUInt16());
    petRevivalPrice = static_cast<uint8_t>(source.ReadUInt16());
    source.ReadText(32, &mapName);
    source.ReadText(32, &secondName);
    value25 = static_cast<int16_t>(source.ReadUInt16());
    rewardCode = static_cast<uint32_t>(source.ReadInt32());
    threeStarTime = source.ReadUInt16();
    // Read and dropped to move past two bytes.
    source.ReadUInt16();
    source.SkipBytes(22);
}
