/*
 * Builds a Terrain from a map the test supplies and steps it with the battle scene. The usual
 * order is LoadMap, which writes, loads and builds the map, then BuildTerrain, which reads the
 * StageMapData singleton, then Frame. A stage record must exist before its map is written, because
 * the record supplies the file name.
 */
#include "tests/support/app/testbeds/TerrainTestBed.h"

#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "tests/support/sprites/TerrainImageFixtures.h"

#include <gtest/gtest.h>

namespace testsupport {

TerrainTestBed::TerrainTestBed()
{
    EXPECT_TRUE(TerrainImageFixtures::Write(m_bed.Env().Bundle()));
}

TerrainTestBed::~TerrainTestBed()
{
    // The terrain was made in the scene's world, so it has to go while m_bed still holds that
    // scene.
    DeleteTerrain();
}

StageRecord* TerrainTestBed::Stage(int world, int stage)
{
    return StageTable::GetInstance()->FindStage(world, stage);
}

StageRecord* TerrainTestBed::AddStage(int world, int stage, const std::string& mapName)
{
    StageRecord record;
    record.world = static_cast<uint8_t>(world);
    record.stage = static_cast<uint8_t>(stage);
    record.mapName = mapName;
    StageTable::GetInstance()->AddStage(&record);
    // Looks the stage up again to return the table's record, not the address of the local one,
    // which ends with this call.
    return Stage(world, stage);
}

void TerrainTestBed::WriteMap(int world, int stage, const MapFileWriter& map)
{
    const StageRecord* record = Stage(world, stage);
    // ASSERT macros return from the function on failure, so WriteMap has to stay void.
    ASSERT_NE(nullptr, record) << world << "/" << stage;
    std::string error;
    ASSERT_TRUE(map.WriteInto(m_bed.Env().SaveFolder(), record->mapName, &error)) << error;
}

bool TerrainTestBed::LoadMap(const MapFileWriter& map, int world, int stage)
{
    WriteMap(world, stage, map);
    StageMapData* data = StageMapData::GetInstance();
    // BuildMap runs only when LoadMap succeeded, so a map that failed to load is never built.
    return data->LoadMap(world, stage) && data->BuildMap();
}

Terrain& TerrainTestBed::BuildTerrain()
{
    // Without this, make_unique would construct the new terrain while the old one was still in the
    // world. References from an earlier call end here.
    DeleteTerrain();
    m_terrain = std::make_unique<Terrain>(&m_bed.Scene(), m_bed.Scene().GetWorld(), StageMapData::GetInstance());
    return *m_terrain;
}

void TerrainTestBed::DeleteTerrain()
{
    m_terrain.reset();
}

void TerrainTestBed::Frame(double seconds)
{
    m_bed.Frame(seconds);
    // Frames may run before BuildTerrain or after DeleteTerrain; then the scene alone is stepped.
    if (m_terrain)
        m_terrain->Update();
}

void TerrainTestBed::Frames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        Frame(seconds);
}

} // namespace testsupport
