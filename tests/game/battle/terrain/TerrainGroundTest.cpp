// The terrain's ground: the chain units stand on, the walls, the ground strip, the parallax
// of the background layers, the ground picture and the reload between infinity waves.
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/Box2dWorld.h"
#include "game/battle/GameCamera.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/units/UnitKind.h"
#include "game/units/UnitSimpleObject.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/TerrainTestBed.h"
#include "tests/support/sprites/TerrainImageFixtures.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MapFileWriter;
using testsupport::TerrainImageFixtures;

// Builds a terrain from small written maps and checks the physics chain, walls, strip mesh, ground
// picture and layer shift that result. SetUp() loads the plain battle map; a test that needs other
// ground loads another map or overwrites the points in the StageMapData singleton, and does so
// before BuildTerrain(), which works from those points. The physics test then steps frames and
// reads box positions back in pixels. The reload tests script the two random rolls with which
// LoadNextRandomMap() picks world and stage, then compare the ground with what stood before.
class TerrainGround : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_bed.LoadMap(MapFileWriter::BattleMap())); }

    // A 32 x 32 pixel box centred on (x, y), moving at `speed` pixels per second.
    b2Body* DropBox(double x, double y, double speed)
    {
        // CreateBoxBody is given the top left corner, so half the box's size is taken off to
        // centre it on (x, y).
        Box2dBodyData* box =
            m_bed.Scene().GetWorld()->CreateBoxBody(x - 16, y - 16, 32, 32, nullptr, 1.0, 0.5, 0.0, false);
        // Box2D takes metres per second: 900 pixels per second become 28.125.
        box->GetBody()->SetLinearVelocity(b2Vec2(static_cast<float>(speed / 32), 0.0f));
        return box->GetBody();
    }

    // Turns Box2D metres back into pixels. For a box from DropBox() this is its centre, so one
    // resting on y 400 reads 384.
    static VtPoint Pixels(const b2Body* body)
    {
        return VtPoint{body->GetPosition().x * 32.0, body->GetPosition().y * 32.0};
    }

    // googletest makes a new fixture object for each test, so a test starts with its own bed.
    testsupport::TerrainTestBed m_bed;
};

TEST_F(TerrainGround, BoxesRestOnTheGroundLineBetweenTheWalls)
{
    // The battle map's ground: y 400 from x 0 to its last point, 1188; the bases stand at
    // 118-182 and 1018-1082; an extra wall rises at x 800.
    ASSERT_TRUE(m_bed.LoadMap(MapFileWriter::BattleMap().Add(MapFileWriter::ExtraWall(800, 400, 0, -200))));
    m_bed.BuildTerrain();
    b2Body* dropped = DropBox(600, 200, 0);
    // The box starts between the wall and the player's base: its right edge at 106 is clear of the
    // base's left edge at 118. The next box mirrors this, its left edge at 1094 being clear of
    // 1082. At y 370 the boxes begin 14 pixels above the ground.
    b2Body* toLeft = DropBox(90, 370, -900);
    b2Body* toRight = DropBox(1110, 370, 900);
    b2Body* toExtraWall = DropBox(700, 370, 900);
    m_bed.Frames(180);
    // A box stops with its edge at the wall, so its centre stays half a box, 16 pixels, short: 784
    // here.
    EXPECT_NEAR(800 - 16, Pixels(toExtraWall).x, 1.0);
    EXPECT_NEAR(600, Pixels(dropped).x, 0.5);
    EXPECT_NEAR(400 - 16, Pixels(dropped).y, 1.0);
    EXPECT_NEAR(0, dropped->GetLinearVelocity().Length(), 0.01);
    // The outer walls stand 30 pixels inside the first and last ground points, which puts the
    // centres at 46 and 1142.
    EXPECT_NEAR(30 + 16, Pixels(toLeft).x, 1.0);
    EXPECT_NEAR(1188 - 30 - 16, Pixels(toRight).x, 1.0);
    for (const b2Body* box : {toLeft, toRight, toExtraWall})
        EXPECT_NEAR(400 - 16, Pixels(box).y, 1.0);
}

TEST_F(TerrainGround, ChainKeepsOnlyPointsPhysicsCanTellApart)
{
    // The third point is about 0.14 pixels from the second, or 0.0044 m, which is below Box2D's
    // linear slop of 0.005 m; a chain shape does not accept vertices that close. The last point
    // repeats the fourth exactly. Three of the five remain.
    const GroundPoint points[] = {{0, 400}, {70, 400}, {70.1, 400.1}, {140, 400}, {140, 400}};
    StageMapData::GetInstance()->SetGroundPoints(points, 5);
    Terrain& terrain = m_bed.BuildTerrain();
    const b2Fixture* fixture = terrain.GetGroundBody()->GetBody()->GetFixtureList();
    const auto* chain = static_cast<const b2ChainShape*>(fixture->GetShape());
    // Three kept points, two vertices the terrain adds to close the shape, and the first vertex
    // again, as Box2D stores a loop.
    ASSERT_EQ(3 + 2 + 1, chain->m_count);
    // The ground points come first in the chain, so index 1 is x 70 and index 2 is x 140; the
    // added vertices follow them.
    EXPECT_FLOAT_EQ(70.0f / 32, chain->m_vertices[1].x);
    EXPECT_FLOAT_EQ(140.0f / 32, chain->m_vertices[2].x);
    EXPECT_EQ(UNIT_KIND_GROUND, fixture->GetFilterData().categoryBits);

    // One point left: walls, but no chain, and one line saying so.
    const GroundPoint single[] = {{300, 400}, {300.05, 400}};
    // These two lie 0.05 pixels apart and merge into one point, too few for a chain.
    StageMapData::GetInstance()->SetGroundPoints(single, 2);
    testsupport::LogCapture log;
    Terrain& flat = m_bed.BuildTerrain();
    // The ground body can be null after a build, so code that uses it has to check first, while
    // the walls are still there.
    EXPECT_EQ(nullptr, flat.GetGroundBody());
    EXPECT_NE(nullptr, flat.GetLeftWall());
    EXPECT_EQ(1u, log.Count()) << testing::PrintToString(log.Lines());
}

TEST_F(TerrainGround, StripHangsFromTheLineWithColumnsRepeatingAcrossThePicture)
{
    ASSERT_TRUE(m_bed.LoadMap(MapFileWriter()
                                  .Add(MapFileWriter::GroundOfPoints(167, 400))
                                  .Add(MapFileWriter::PlayerBase(150, 380))
                                  .Add(MapFileWriter::EnemyBase(1050, 380))));
    const Terrain& terrain = m_bed.BuildTerrain();
    const TerrainMesh& strip = terrain.GetGroundMesh();
    // Each segment between neighbouring points is two triangles of its own, six vertices: 166
    // segments for 167 points make 996.
    ASSERT_EQ(996, strip.GetVertexCount());
    // The picture is 128 wide: two columns of 64, the segments taking them in turn.
    const std::vector<GroundPoint>& points = StageMapData::GetInstance()->GetGroundPoints();
    const double height = TerrainImageFixtures::kGroundHeight;
    // Segments 0, 1 and 2 show the columns taking turns, and 165 is the last one, whose vertices
    // end at index 995.
    for (size_t segment : {0u, 1u, 2u, 165u}) {
        SCOPED_TRACE(segment);
        const size_t v = 6 * segment;
        const double u0 = (segment % 2) * 64.0;
        // Of a segment's six vertices, v is the top left corner, v + 1 the bottom left and v + 5
        // the bottom right.
        EXPECT_EQ(u0, strip.texCoords[v].x);
        EXPECT_EQ(u0 + 64, strip.texCoords[v + 5].x);
        EXPECT_EQ(height, strip.texCoords[v + 5].y);
        EXPECT_EQ(points[segment].x, strip.positions[v].x);
        // The strip begins 40 pixels above the line units stand on, so ground at y 400 has its top
        // edge at 360.
        EXPECT_EQ(points[segment].y - 40, strip.positions[v].y);
        EXPECT_EQ(points[segment].y - 40 + height, strip.positions[v + 1].y);
        EXPECT_EQ(points[segment + 1].x, strip.positions[v + 5].x);
    }
}

TEST_F(TerrainGround, LayersShiftAgainstTheCameraByTheirFactorAndTheZoom)
{
    MapFileWriter writer = MapFileWriter::BattleMap();
    writer.SetSize(2000, 480);
    for (int32_t layer : {1, 2})
        writer.Add(MapFileWriter::Scenery(layer, 1, 2, 700, 200));
    ASSERT_TRUE(m_bed.LoadMap(writer));
    m_bed.BuildTerrain();
    GameCamera* camera = GameCamera::GetInstance();
    camera->SetWorld(2000, 480, 1000, 240);
    camera->SetZoom(1.2f);
    // The view's left edge is 1000 - 400. It is checked first because the expected shifts below
    // are worked out from this 600.
    ASSERT_FLOAT_EQ(600, camera->GetViewLeft());
    m_bed.Ground().DrawBackground();
    const struct {
        int layer;
        double factor;
    } cases[] = {{1, 0.07}, {2, 0.3}};
    for (const auto& c : cases) {
        // The scenery was written after the battle map's own objects, so the last entry of the
        // layer's list is the one added here.
        const MapObject* decoration = StageMapData::GetInstance()->GetObjectList(c.layer)->back();
        ASSERT_NE(nullptr, decoration->unit) << c.layer;
        // The 0.8 goes with the zoom of 1.2. Layer 1 ends at 700 - 0.07 * 600 * 0.8 = 666.4 and
        // layer 2 at 556; the height does not shift.
        EXPECT_NEAR(700 - c.factor * 600 * 0.8, decoration->unit->GetPosition().x, 1e-3) << c.layer;
        EXPECT_EQ(200, decoration->unit->GetPosition().y) << c.layer;
    }
}

TEST_F(TerrainGround, GroundPictureNumberComesFromTheWorldOrTheDefenceStage)
{
    // The w3 in the second name counts on a defence stage alone: the first case takes picture 3
    // although its world is 1, the third has the same w3 but takes its world's picture 1. World
    // 102 takes picture 2.
    const struct {
        const char* name;
        int world, stage;
        bool defence;
        const char* secondName;
        std::string picture;
    } cases[] = {
        {"defence stage with w3", 1, 0, true, "stage_w3_b", TerrainImageFixtures::GroundName(3)},
        {"defence stage without w", 0, 1, true, "stage_b", TerrainImageFixtures::GroundName(0)},
        {"world 1", 1, 0, false, "stage_w3", TerrainImageFixtures::GroundName(1)},
        {"world 102", 102, 0, false, "", TerrainImageFixtures::GroundName(2)},
    };
    m_bed.AddStage(102, 0, "special_102");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_bed.Stage(c.world, c.stage)->secondName = c.secondName;
        // The flag lives in a singleton and would carry over from the case before, so each case
        // sets it, before the terrain is built.
        UserDataManager::GetInstance()->SetDefenceStage(c.defence);
        ASSERT_TRUE(m_bed.LoadMap(MapFileWriter::BattleMap(), c.world, c.stage));
        const Terrain& terrain = m_bed.BuildTerrain();
        ASSERT_NE(nullptr, terrain.GetGroundTexture());
        EXPECT_EQ(c.picture, terrain.GetGroundTexture()->GetName());
        EXPECT_EQ(TerrainImageFixtures::kGroundWidth, terrain.GetGroundTexture()->GetWidth());
    }
}

TEST_F(TerrainGround, MissingGroundPictureLeavesTheStripUndrawnWithOneLine)
{
    m_bed.AddStage(4, 0, "stage_4_0")->defenceBaseValue = testsupport::MinimumGameData::kEnemyBaseValue;
    ASSERT_TRUE(m_bed.LoadMap(MapFileWriter::BattleMap(), 4, 0));
    testsupport::LogCapture log;
    const Terrain& terrain = m_bed.BuildTerrain();
    EXPECT_EQ(nullptr, terrain.GetGroundTexture());
    EXPECT_EQ(1u, log.Count());
    EXPECT_TRUE(log.Contains("ground4.png")) << testing::PrintToString(log.Lines());
    // Nothing is checked after this call: drawing without a picture has to get through without a
    // crash.
    m_bed.Ground().DrawBackground();
}

// Another stage's map: a wider field with the bases elsewhere.
MapFileWriter WideMap()
{
    MapFileWriter writer;
    writer.SetSize(3000, 600);
    writer.Add(MapFileWriter::GroundPiece(0, 500, 3000, 0))
        .Add(MapFileWriter::PlayerBase(1500, 470))
        .Add(MapFileWriter::EnemyBase(2810, 470));
    return writer;
}

TEST_F(TerrainGround, AnotherMapBringsNewGroundAndMovesTheBasesAndCamera)
{
    Terrain& terrain = m_bed.BuildTerrain();
    // Remembers the addresses of the object units, to show at the end that the reload moved these
    // same units and did not make new ones or reorder them.
    const std::vector<const UnitBasic*> units = [&terrain] {
        std::vector<const UnitBasic*> list;
        for (const auto& unit : terrain.GetObjectUnits())
            list.push_back(unit.get());
        return list;
    }();
    // This replaces the file of world 0, stage 0 and nothing in memory; the terrain keeps its old
    // ground until the reload reads the file.
    m_bed.WriteMap(0, 0, WideMap());
    testsupport::ScriptedRand rolls({5, 20}); // world 0, stage 0
    ASSERT_TRUE(terrain.LoadNextRandomMap());

    StageMapData* map = StageMapData::GetInstance();
    EXPECT_EQ(3000, map->GetMapWidth());
    // The width follows the new file, but the height stays 480 although the file says 600.
    EXPECT_EQ(480, map->GetMapHeight());
    // The expected points come from reading the same bytes directly, so the test does not depend
    // on how many points the reader keeps.
    StageMapFile wide;
    const std::string bytes = WideMap().Bytes();
    ASSERT_TRUE(StageMapData::ReadMapFile(bytes.data(), static_cast<int>(bytes.size()), &wide));
    const int count = static_cast<int>(wide.groundPoints.size());
    ASSERT_EQ(count, map->GetGroundPointCount());
    EXPECT_EQ(500, map->GetGroundPoints().front().y);
    const b2Body* chain = terrain.GetGroundBody()->GetBody();
    EXPECT_EQ(count + 2 + 1, static_cast<const b2ChainShape*>(chain->GetFixtureList()->GetShape())->m_count);
    EXPECT_EQ(6 * (count - 1), terrain.GetGroundMesh().GetVertexCount());
    EXPECT_NEAR(map->GetGroundPoints().back().x - 30, terrain.GetRightWall()->GetPosition().x, 1e-3);

    // Whole metres: 1500 / 32 = 46, 470 / 32 = 14; 2810 / 32 = 87.
    EXPECT_NEAR(46 * 32, terrain.GetPlayerBaseUnit()->GetPosition().x, 1e-3);
    // A base's position is cut to whole metres before it is placed, so the base lands at 1472, 448
    // and not at 1500, 470.
    EXPECT_NEAR(14 * 32, terrain.GetPlayerBaseUnit()->GetPosition().y, 1e-3);
    EXPECT_NEAR(87 * 32, terrain.GetEnemyBaseUnit()->GetPosition().x, 1e-3);
    GameCamera* camera = GameCamera::GetInstance();
    // The camera centres on the moved player's base: 1472 - 400 = 1072.
    EXPECT_FLOAT_EQ(46 * 32 - 400, camera->GetViewLeft());
    EXPECT_FLOAT_EQ(1.2f, camera->GetZoom());
    std::vector<const UnitBasic*> after;
    for (const auto& unit : terrain.GetObjectUnits())
        after.push_back(unit.get());
    EXPECT_EQ(units, after);
}

TEST_F(TerrainGround, NoStageNoFileOrARefusedNameKeepsTheGround)
{
    Terrain& terrain = m_bed.BuildTerrain();
    m_bed.AddStage(2, 0, "no_such_map");
    m_bed.AddStage(3, 0, "map/../../secret");
    // A copy, since a reload would change the singleton's own list.
    const std::vector<GroundPoint> before = StageMapData::GetInstance()->GetGroundPoints();
    const Box2dBodyData* chain = terrain.GetGroundBody();
    const struct {
        const char* name;
        int world, stage;
    } cases[] = {{"no stage record", 4, 19}, {"no file", 2, 0}, {"refused name", 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedRand rolls({c.world, c.stage});
        EXPECT_FALSE(terrain.LoadNextRandomMap());
        EXPECT_EQ(before.size(), StageMapData::GetInstance()->GetGroundPoints().size());
        // The same body address shows that the chain was not torn down and built again.
        EXPECT_EQ(chain, terrain.GetGroundBody());
        EXPECT_EQ(1200, StageMapData::GetInstance()->GetMapWidth());
    }
}

} // namespace
