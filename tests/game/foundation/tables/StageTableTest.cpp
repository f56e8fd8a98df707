/*
 * Fills the one shared StageTable through small helpers and looks the contents up again by world
 * and stage. The tests have no fixture, so they start from whatever the table holds at that
 * moment; an exact count, such as two stages in world 1, needs that world to be empty beforehand.
 */
#include "game/foundation/tables/StageTable.h"

#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageWaveRecord.h"

#include <gtest/gtest.h>

namespace {

StageTable* Stages()
{
    return StageTable::GetInstance();
}

void AddStage(int world, int stage, int stageType = 0)
{
    // This record ends with the call, yet the tests read its contents later, so the table must not
    // hold on to its address.
    StageRecord record;
    record.world = static_cast<uint8_t>(world);
    record.stage = static_cast<uint8_t>(stage);
    record.stageType = stageType;
    Stages()->AddStage(&record);
}

void AddWave(int world, int stage, int16_t enemy)
{
    StageWaveRecord record;
    record.world = static_cast<uint8_t>(world);
    record.stage = static_cast<uint8_t>(stage);
    record.enemyCharacter = enemy;
    Stages()->AddWave(&record);
}

} // namespace

TEST(StageTableTest, DuplicateStageKeepsTheFirstPlaceWithTheSecondContents)
{
    AddStage(1, 1, 5);
    AddStage(1, 2);
    StageRecord* first = Stages()->FindStage(1, 1);
    AddStage(1, 1, 9);

    EXPECT_EQ(first, Stages()->FindStage(1, 1));
    EXPECT_EQ(9, first->stageType);
    EXPECT_EQ(2, Stages()->CountStages(1));
}

TEST(StageTableTest, WavesOfAStageComeInOrderAndEndInNull)
{
    AddWave(0, 0, 12);
    AddWave(0, 1, 99);
    AddWave(0, 0, 13);

    ASSERT_EQ(2, Stages()->CountStageWaves(0, 0));
    EXPECT_EQ(12, Stages()->GetStageWave(0, 0, 0)->enemyCharacter);
    EXPECT_EQ(13, Stages()->GetStageWave(0, 0, 1)->enemyCharacter);
    EXPECT_EQ(nullptr, Stages()->GetStageWave(0, 0, 2));
    EXPECT_EQ(nullptr, Stages()->GetStageWave(0, 0, -1));
    EXPECT_EQ(0, Stages()->CountStageWaves(2, 0));
}

TEST(StageTableTest, LookupsCompareTheEightBitKeysWithTheArgumentsAsTheyAre)
{
    // World 2 passes its current count as the stage, giving stages 0 and 1; a repeated key would
    // replace the first one and leave the count at 1.
    for (int world : {1, 2, 2, 3, 101})
        AddStage(world, world == 2 ? Stages()->CountStages(2) : 0);
    // The helper narrows 300 to 300 - 256 = 44, so the stage is found under 44 and not under 300.
    AddStage(300, 1);

    EXPECT_EQ(2, Stages()->CountStages(2));
    EXPECT_EQ(1, Stages()->CountStages(101));
    EXPECT_NE(nullptr, Stages()->FindStage(44, 1));
    EXPECT_EQ(nullptr, Stages()->FindStage(300, 1));
    EXPECT_EQ(0, Stages()->CountStages(300));
}

TEST(StageTableTest, ClearEmptiesTheListsAndKeepsTheWorldCount)
{
    AddStage(0, 0);
    AddWave(0, 0, 12);
    Stages()->SetWorldCount(3);

    Stages()->Clear();

    EXPECT_EQ(nullptr, Stages()->FindStage(0, 0));
    EXPECT_EQ(0, Stages()->CountStageWaves(0, 0));
    EXPECT_EQ(3, Stages()->GetWorldCount());
}
