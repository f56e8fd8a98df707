// The terrain's water: which units stand in it, the surface mesh over the ground it covers,
// and where its pictures come from.
#include "engine/graphics/VtGraphicTexture2D.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/units/UnitCharacter.h"
#include "tests/support/app/testbeds/TerrainTestBed.h"
#include "tests/support/sprites/TerrainImageFixtures.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::MapFileWriter;
using testsupport::TerrainImageFixtures;

// The battle map with water over (x, y, w, h) and the ground line given.
class TerrainWater : public testing::Test {
  protected:
    // Puts the water record into the map file, but replaces the ground line in memory after the
    // load. The load check is an EXPECT because an ASSERT returns without a value, which a
    // function returning a reference cannot do.
    Terrain& Build(const std::vector<GroundPoint>& ground, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        MapFileWriter writer = MapFileWriter::BattleMap();
        writer.Add(MapFileWriter::Water(x, y, w, h));
        EXPECT_TRUE(m_bed.LoadMap(writer));
        // Has to stand between load and build: the water surface is shaped from the ground points
        // found during the build, and those must be the given ones.
        StageMapData::GetInstance()->SetGroundPoints(ground.data(), static_cast<int>(ground.size()));
        return m_bed.BuildTerrain();
    }

    // A pool: ground at 380, down to 440 from x 300 to 500, back up at 600.
    static std::vector<GroundPoint> Pool()
    {
        return {{0, 380},   {100, 380}, {200, 380}, {300, 440}, {400, 440},
                {500, 440}, {600, 380}, {700, 380}, {800, 380}};
    }

    static void Place(UnitCharacter* unit, double x, double y)
    {
        // Physics positions are in metres of 32 pixels: x 300 becomes 9.375. Setting the transform
        // moves the unit at once, without a physics step.
        unit->GetPhysicsBody()->SetTransform(b2Vec2(static_cast<float>(x / 32), static_cast<float>(y / 32)), 0.0f);
    }

    testsupport::TerrainTestBed m_bed;
};

TEST_F(TerrainWater, WalkersAreInWaterOnceLessThan30PixelsAboveItsTop)
{
    // The water runs from x 150 to 550 with its top at 400, so the limit lies at y 370, which
    // itself still counts as dry.
    Terrain& terrain = Build(Pool(), 150, 400, 400, 60);
    const struct {
        double x, y;
        bool inWater;
    } points[] = {
        {300, 370, false},                    // 30 above the top
        {300, 371, true},                     // 29 above
        {300, 500, true},                     // the area's height does not count
        {150, 450, false},                    // on its left edge
        {549, 450, true},  {550, 450, false}, // on its right edge
    };
    for (const auto& p : points)
        EXPECT_EQ(p.inWater, terrain.IsInWater(VtPoint{p.x / 32, p.y / 32})) << p.x << ", " << p.y;

    UnitCharacter* walker = m_bed.Bed().Add(12, 300, 480, true);
    UnitCharacter* flyer = m_bed.Bed().Add(20, 300, 480, true);
    // The dry point comes first and the wet one second, so the walker's flag is seen both off and
    // on.
    for (const auto& p : {points[0], points[1]}) {
        Place(walker, p.x, p.y);
        Place(flyer, p.x, p.y);
        // Set by hand so that the check can be seen to leave flyers alone: it returns false, yet
        // the flag must still be on afterwards.
        flyer->SetInWater(1);
        EXPECT_EQ(p.inWater, terrain.CheckUnitInWater(walker)) << p.y;
        EXPECT_EQ(p.inWater, walker->IsInWater()) << p.y;
        EXPECT_FALSE(terrain.CheckUnitInWater(flyer)) << p.y;
        EXPECT_TRUE(flyer->IsInWater()) << p.y;
    }
}

TEST_F(TerrainWater, SurfaceRunsFromTwoPointsBeforeTheDipTo30PixelsBelowTheGround)
{
    const Terrain& terrain = Build(Pool(), 150, 400, 400, 60);
    ASSERT_EQ(1u, terrain.GetWaterAreas().size());
    const WaterArea& water = terrain.GetWaterAreas()[0];
    // The area keeps the record's own y of 400, though the mesh below starts at the ground height
    // of 380.
    EXPECT_EQ(400, water.y);
    EXPECT_EQ(400, water.w);
    // The first point below the corner is (300, 440): the water starts at (100, 380) and ends
    // at (600, 380), segments 100-200 to 600-700: a triangle at each end, two in between.
    const TerrainMesh& mesh = water.mesh;
    // Six segments make 1 + 4 * 2 + 1 = 10 triangles of three vertices each, 30 in all.
    ASSERT_EQ(6 * 5, mesh.GetVertexCount());
    const auto [left, right] = std::minmax_element(mesh.positions.begin(), mesh.positions.end(),
                                                   [](const VtPoint& a, const VtPoint& b) { return a.x < b.x; });
    EXPECT_EQ(100, left->x);
    EXPECT_EQ(700, right->x);
    double top = 1e9;
    double bottom = -1e9;
    for (const VtPoint& p : mesh.positions) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_EQ(380, top);
    // The bottom follows the deepest ground point, 440, plus 30. The record's own lower edge, 400
    // + 60 = 460, plays no part.
    EXPECT_EQ(440 + 30, bottom);
    // Depth coordinates measure from the surface; columns of 32 repeat across the 64-wide picture.
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // A vertex at y 470 that carries its depth holds 470 - 380 = 90.
        EXPECT_TRUE(mesh.texCoords[i].y == 0 || mesh.texCoords[i].y == mesh.positions[i].y - 380) << i;
        EXPECT_LE(mesh.texCoords[i].x, 64) << i;
    }
}

TEST_F(TerrainWater, WaterOverTheFirstOrLastPointsStaysOnTheLine)
{
    // The surface normally begins two points before the dip, which these lines do not have room
    // for, so it must be cut at their ends. Three segments give 1 + 2 + 1 triangles, or 12
    // vertices, and a single segment gives one triangle. Ground that never rises again holds no
    // water.
    const struct {
        const char* name;
        std::vector<GroundPoint> ground;
        int32_t x;
        int vertices;
        double firstX;
    } cases[] = {
        {"dip at point 0", {{0, 440}, {100, 440}, {200, 380}, {300, 380}}, -50, 12, 0},
        {"dip at point 1", {{0, 380}, {100, 440}, {200, 380}, {300, 380}}, 50, 12, 0},
        {"back up at the last point", {{0, 380}, {100, 380}, {200, 440}, {300, 380}}, 50, 12, 0},
        {"only two points", {{0, 440}, {100, 380}}, -50, 3, 0},
        {"never back up", {{0, 380}, {100, 440}, {200, 440}}, 50, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Terrain& terrain = Build(c.ground, c.x, 400, 300, 60);
        // Zero vertices means that no area is made at all, so there is no mesh to read and the
        // case ends here.
        if (c.vertices == 0) {
            EXPECT_TRUE(terrain.GetWaterAreas().empty());
            continue;
        }
        ASSERT_EQ(1u, terrain.GetWaterAreas().size());
        const TerrainMesh& mesh = terrain.GetWaterAreas()[0].mesh;
        EXPECT_EQ(c.vertices, mesh.GetVertexCount());
        for (const VtPoint& p : mesh.positions) {
            // Holds the mesh inside the ground line even where the water record starts at x -50,
            // before the first point.
            EXPECT_GE(p.x, c.ground.front().x);
            EXPECT_LE(p.x, c.ground.back().x);
        }
    }
}

TEST_F(TerrainWater, DownloadedPicturesComeFirstTheLanguagesBeforeTheShared)
{
    const std::string saveFolder = m_bed.Env().SaveFolder();
    // The order matters, as pictures written for one case stay on disk for the next. In the last
    // case both folders hold a picture and the language's must win; with none written, the name
    // has no folder in front.
    const struct {
        const char* folder;
        std::string expected;
    } cases[] = {
        {nullptr, TerrainImageFixtures::WaterName(1)},
        {"attach", "attach/" + TerrainImageFixtures::WaterName(1)},
        {"en/attach", "en/attach/" + TerrainImageFixtures::WaterName(1)},
    };
    for (const auto& c : cases) {
        if (c.folder) {
            std::filesystem::create_directories(saveFolder + "/" + c.folder);
            ASSERT_TRUE(TerrainImageFixtures::WriteWater(saveFolder + "/" + c.folder));
        }
        // Built again after the files are written, so that the new pictures can be found.
        const Terrain& terrain = Build(Pool(), 150, 400, 400, 60);
        ASSERT_NE(nullptr, terrain.GetWaterTexture(0));
        EXPECT_EQ(c.expected, terrain.GetWaterTexture(0)->GetName());
        ASSERT_NE(nullptr, terrain.GetWaterTexture(9));
    }
}

} // namespace
