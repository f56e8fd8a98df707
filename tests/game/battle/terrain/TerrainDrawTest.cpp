// One battle frame of the terrain drawn offscreen in the battle's order: background and
// ground strip, bases, the walkers, then the water over them.
#include "engine/graphics/Vtgraphic.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/units/UnitCharacter.h"
#include "tests/support/app/testbeds/TerrainTestBed.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/TerrainImageFixtures.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

using testsupport::InkRow;
using testsupport::MapFileWriter;
using testsupport::Rgba;
using testsupport::TerrainImageFixtures;

Rgba Of(const testsupport::BoxColor& color)
{
    return Rgba{color.r, color.g, color.b, 255};
}

TEST(TerrainDraw, WaterCoversTheWalkerStandingInItAndTheStripHangsUnderTheLine)
{
    testsupport::TerrainTestBed bed;
    MapFileWriter writer = MapFileWriter::BattleMap();
    writer.Add(MapFileWriter::Water(250, 410, 300, 60));
    ASSERT_TRUE(bed.LoadMap(writer));
    // A pool 40 pixels deep from x 300 to 500.
    const GroundPoint ground[] = {{0, 400}, {200, 400}, {300, 440}, {500, 440}, {600, 400}, {1200, 400}};
    StageMapData::GetInstance()->SetGroundPoints(ground, 6);
    Terrain& terrain = bed.BuildTerrain();
    ASSERT_EQ(1u, terrain.GetWaterAreas().size());
    UnitCharacter* walker = bed.Bed().Add(12, 400, 440, true);
    bed.Frame();
    EXPECT_TRUE(terrain.CheckUnitInWater(walker));

    auto drawFrame = [&](bool water) {
        Vtgraphic_Clear(0, 0, 0);
        terrain.DrawBackground();
        terrain.DrawBasesBack();
        bed.Scene().DrawGroundUnits();
        terrain.DrawBasesFront();
        bed.Scene().DrawAirUnits();
        if (water)
            terrain.DrawWater();
    };
    const testsupport::GlTestContext& gl = bed.Env().Gl();
    drawFrame(false);
    // The walker as drawn without the water: the first row at its x that is not ground.
    const Rgba soil = Of(TerrainImageFixtures::GroundColor(0, 0));
    int walkerY = 400;
    while (walkerY < 480 && InkRow::Near(gl.LogicalPixelAt(400, walkerY), soil))
        ++walkerY;
    ASSERT_LT(walkerY, 470);
    const Rgba dry = gl.LogicalPixelAt(400, walkerY + 4);
    drawFrame(true);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // Columns of the ground picture: 0 on the first segment, 1 on the second, 0 on the fifth,
    // where the ground line is at 400 and the water ends above 425.
    EXPECT_TRUE(InkRow::Near(soil, gl.LogicalPixelAt(100, 380)));
    EXPECT_TRUE(InkRow::Near(Of(TerrainImageFixtures::GroundColor(0, 1)), gl.LogicalPixelAt(250, 385)));
    EXPECT_TRUE(InkRow::Near(soil, gl.LogicalPixelAt(700, 440)));
    EXPECT_FALSE(InkRow::Near(soil, gl.LogicalPixelAt(700, 350)));

    // The walker shows through the water, tinted by it.
    EXPECT_FALSE(InkRow::Near(dry, Rgba{0, 0, 0, 255}));
    const Rgba wet = gl.LogicalPixelAt(400, walkerY + 4);
    EXPECT_FALSE(InkRow::Near(wet, dry, 10));
    EXPECT_GT(wet.g, dry.g + 20);
}

} // namespace
