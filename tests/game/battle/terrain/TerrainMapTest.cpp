// The map file as the stage and the terrain's reloads read it: the ground line, the tags
// and layers of records, and damaged files from outside.
#include "engine/scene/Box2dBodyData.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/tables/StageRecord.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/TerrainTestBed.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MapFileWriter;
using testsupport::MapObjectEntry;

// Writes map files in memory and checks what the reader makes of them: which ground points it
// keeps, how it maps tags and layers, and how it turns damaged files down. Some tests parse
// straight into a StageMapFile through Read(); others go through the bed's LoadMap() or the
// terrain's LoadNextRandomMap(), with scripted rolls naming world and stage. DamagedMaps() feeds
// one list of broken files to two tests that expect different outcomes: a stage load fails and
// ends up without objects, while a reload leaves the terrain on the ground it had.
MapFileWriter WithBases(const std::vector<MapObjectEntry>& ground)
{
    MapFileWriter writer;
    writer.Add(ground).Add(MapFileWriter::PlayerBase(150, 380)).Add(MapFileWriter::EnemyBase(1050, 380));
    return writer;
}

// Needs no bed: the reader is static and fills the caller's struct.
bool Read(const MapFileWriter& writer, StageMapFile* file)
{
    const std::string bytes = writer.Bytes();
    return StageMapData::ReadMapFile(bytes.data(), static_cast<int>(bytes.size()), file);
}

std::vector<double> Xs(const std::vector<GroundPoint>& points)
{
    std::vector<double> xs;
    for (const GroundPoint& point : points)
        xs.push_back(point.x);
    return xs;
}

// Needs a terrain with a ground body, which means at least two separate ground points, and takes
// the body's first fixture to be the chain.
int ChainVertexCount(const Terrain& terrain)
{
    const b2Body* body = terrain.GetGroundBody()->GetBody();
    return static_cast<const b2ChainShape*>(body->GetFixtureList()->GetShape())->m_count;
}

// The piece has points 10 pixels apart, and a point is kept once it lies more than 64 beyond the
// last kept one: after 0, 60 is too near and 70 is taken. The last point is kept whatever its
// distance, here 990, just 10 after 980.
TEST(TerrainMap, StraightPieceKeepsEverySeventhPointAndTheLast)
{
    StageMapFile file;
    ASSERT_TRUE(Read(WithBases({MapFileWriter::GroundPiece(0, 300, 1000, 0)}), &file));
    std::vector<double> expected;
    for (int x = 0; x <= 980; x += 70)
        expected.push_back(x);
    expected.push_back(990);
    EXPECT_EQ(expected, Xs(file.groundPoints));
    for (const GroundPoint& point : file.groundPoints)
        EXPECT_EQ(300.0, point.y);
}

TEST(TerrainMap, OverlappingPieceLosesThePointsBehindTheFirst)
{
    StageMapFile file;
    const MapFileWriter writer =
        WithBases({MapFileWriter::GroundPiece(0, 300, 1000, 0), MapFileWriter::GroundPiece(500, 300, 1000, 0)});
    ASSERT_TRUE(Read(writer, &file));
    // The first piece's last point (990) is no longer the last of the line, and the second
    // piece starts beyond 980 + 64.
    std::vector<double> expected;
    for (int x = 0; x <= 980; x += 70)
        expected.push_back(x);
    // The limit is 980 + 64 = 1044, so the second piece's points from 500 to 1040 are dropped and
    // 1050 is the first to stay. From there the steps are 70 again, up to 1470, with 1490 kept as
    // the last.
    for (int x = 1050; x <= 1470; x += 70)
        expected.push_back(x);
    expected.push_back(1490);
    EXPECT_EQ(expected, Xs(file.groundPoints));
}

// Points are taken in the order the pieces are listed, not sorted by x. The left piece lies behind
// the points already kept, so it loses them all but the final one, and the line ends by running
// back from beyond 1100 to 594.
TEST(TerrainMap, PiecesListedRightToLeftKeepOnlyTheLastPointOfTheLeftOne)
{
    StageMapFile file;
    ASSERT_TRUE(Read(WithBases(MapFileWriter::RightToLeftGround(400)), &file));
    ASSERT_GE(file.groundPoints.size(), 3u);
    EXPECT_EQ(600.0, file.groundPoints.front().x);
    EXPECT_EQ(594.0, file.groundPoints.back().x);
    EXPECT_GT(file.groundPoints[file.groundPoints.size() - 2].x, 1100.0);
}

TEST(TerrainMap, TagsSetTheBitOfTheirLowByte)
{
    // A tag's low byte is the number of the bit: 259 is 256 + 3 and sets bit 3, the water bit,
    // while 0, 1 and 258 together give 7. A low byte above 31 sets nothing, as with 40 and with
    // -1, whose low byte is 255. Bit 31 is shifted as unsigned because it does not fit a positive
    // int32_t.
    const struct {
        std::vector<int32_t> tags;
        int32_t mask;
    } cases[] = {
        {{259}, 1 << MapObject::kWaterTag},
        {{40}, 0},
        {{31}, static_cast<int32_t>(1u << 31)},
        {{0, 1, 256 + 2}, 0x7},
        {{-1}, 0},
    };
    MapFileWriter writer = WithBases({MapFileWriter::GroundPiece(0, 400, 1200, 0)});
    for (const auto& c : cases) {
        MapObjectEntry water = MapFileWriter::Water(100, 380, 200, 60);
        water.tags = c.tags;
        writer.Add(water);
    }
    StageMapFile file;
    ASSERT_TRUE(Read(writer, &file));
    // Objects keep the order they were written in; 0 to 2 are the ground piece and the two bases,
    // so the first water area is number 3.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].mask, file.objects[3 + i].tags) << testing::PrintToString(cases[i].tags);
    EXPECT_TRUE(file.objects[3].HasTag(MapObject::kWaterTag));
}

TEST(TerrainMap, LayersOutsideZeroToSixAreInNoList)
{
    testsupport::TerrainTestBed bed;
    MapFileWriter writer = MapFileWriter::BattleMap();
    for (int32_t layer : {7, -1, 6}) {
        MapObjectEntry decoration = MapFileWriter::Scenery(layer, 1, 2, 300, 100);
        writer.Add(decoration);
    }
    ASSERT_TRUE(bed.LoadMap(writer));
    StageMapData* map = StageMapData::GetInstance();
    // Objects on layers 7 and -1 still count as objects of the map; they are just missing from the
    // lists, which hold 4 of the 6.
    EXPECT_EQ(6, map->GetObjectCount());
    size_t listed = 0;
    for (int layer = 0; layer < StageMapData::kLayerCount; ++layer)
        listed += map->GetObjectList(layer)->size();
    EXPECT_EQ(4u, listed);
    EXPECT_EQ(1u, map->GetObjectList(6)->size());
    // Asking for a layer out of range gives null and not an empty list, so callers have to check.
    EXPECT_EQ(nullptr, map->GetObjectList(7));
}

// The reload goes through the same reader: the same file gives the same line.
TEST(TerrainMap, ReloadGivesTheSamePointsAsTheStage)
{
    testsupport::TerrainTestBed bed;
    MapFileWriter curved = WithBases({MapFileWriter::CurvedGround(), MapFileWriter::GroundPiece(300, 300, 900, -60)});
    ASSERT_TRUE(bed.LoadMap(curved, 0, 1));
    // Copied, because the next LoadMap() overwrites the singleton's points.
    const std::vector<GroundPoint> stagePoints = StageMapData::GetInstance()->GetGroundPoints();

    // Loading a different map in between means the reload has to bring the curved line back;
    // without it, a reload that did nothing would pass.
    ASSERT_TRUE(bed.LoadMap(MapFileWriter::BattleMap(), 0, 0));
    Terrain& terrain = bed.BuildTerrain();
    testsupport::ScriptedRand rolls({0, 1});
    ASSERT_TRUE(terrain.LoadNextRandomMap());
    const std::vector<GroundPoint>& reloaded = StageMapData::GetInstance()->GetGroundPoints();
    ASSERT_EQ(stagePoints.size(), reloaded.size());
    // Coordinates are compared exactly: the same bytes through the same arithmetic leave no room
    // for rounding differences.
    for (size_t i = 0; i < reloaded.size(); ++i) {
        EXPECT_EQ(stagePoints[i].x, reloaded[i].x) << i;
        EXPECT_EQ(stagePoints[i].y, reloaded[i].y) << i;
    }
}

// One broken file: `name` labels the failure trace and `logged` is text the single log line has to
// contain.
struct DamagedMap {
    const char* name;
    std::string bytes;
    const char* logged;
};

std::vector<DamagedMap> DamagedMaps()
{
    const MapFileWriter battle = MapFileWriter::BattleMap();
    MapFileWriter huge = battle;
    // The header promises 268,435,456 objects while the file holds a handful, so the count has to
    // be turned down before it is used for reading or reserving.
    huge.SetDeclaredCount(1 << 28);
    MapFileWriter negative = battle;
    negative.SetDeclaredCount(-3);
    MapFileWriter noGround;
    noGround.Add(MapFileWriter::PlayerBase(150, 380)).Add(MapFileWriter::EnemyBase(1050, 380));
    // Source of the shortened files. The loop below stops before the full size, so each of them
    // lacks at least its last bytes; which message a cut gives depends on where it falls, so just
    // the common prefix is expected.
    const std::string whole = battle.Bytes();
    std::vector<DamagedMap> maps = {
        {"huge count", huge.Bytes(), "StageMapData : bad object count"},
        {"negative count", negative.Bytes(), "StageMapData : bad object count"},
        {"no ground", noGround.Bytes(), "StageMapData : 0 separate ground points"},
        {"one ground point", WithBases({MapFileWriter::PointGround(300, 400)}).Bytes(),
         "StageMapData : 1 separate ground points"},
        {"title only", whole.substr(0, 9), "StageMapData : map file ends inside the header"},
    };
    // Cut inside every record, at every field.
    for (size_t cut = 24; cut < whole.size(); cut += 4)
        maps.push_back({"cut", whole.substr(0, cut), "StageMapData : "});
    return maps;
}

TEST(TerrainMap, DamagedMapsFailTheStageWithOneLogLine)
{
    testsupport::TerrainTestBed bed;
    StageMapData* map = StageMapData::GetInstance();
    for (const DamagedMap& damaged : DamagedMaps()) {
        SCOPED_TRACE(std::string(damaged.name) + ", " + std::to_string(damaged.bytes.size()) + " bytes");
        // A new capture for each file, so the count of one applies to that file alone.
        testsupport::LogCapture log;
        map->SetRawMapData(damaged.bytes.data(), static_cast<int>(damaged.bytes.size()));
        EXPECT_FALSE(map->BuildMap());
        EXPECT_EQ(1u, log.Count()) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains(damaged.logged)) << testing::PrintToString(log.Lines());
        // Records read before the damage was met must not stay behind: a failed map has no
        // objects.
        EXPECT_EQ(0, map->GetObjectCount());
    }
}

TEST(TerrainMap, DamagedMapsKeepTheTerrainsGroundWithOneLogLine)
{
    testsupport::TerrainTestBed bed;
    // The sound map is stage 0, 1, while the damaged bytes go into the file of stage 0, 0, the one
    // the rolls pick. The ground in use and the file being read are thus separate.
    ASSERT_TRUE(bed.LoadMap(MapFileWriter::BattleMap(), 0, 1));
    Terrain& terrain = bed.BuildTerrain();
    const std::vector<GroundPoint> before = StageMapData::GetInstance()->GetGroundPoints();
    const b2Body* chain = terrain.GetGroundBody()->GetBody();
    for (const DamagedMap& damaged : DamagedMaps()) {
        SCOPED_TRACE(std::string(damaged.name) + ", " + std::to_string(damaged.bytes.size()) + " bytes");
        bed.Env().WriteSaveFile("map/" + bed.Stage(0, 0)->mapName, damaged.bytes);
        testsupport::LogCapture log;
        testsupport::ScriptedRand rolls({0, 0});
        // The result is true although the ground stays as it was, unlike a missing file or a
        // refused name, which give false. A caller cannot take true to mean that new ground was
        // loaded.
        EXPECT_TRUE(terrain.LoadNextRandomMap());
        EXPECT_EQ(1u, log.Count()) << testing::PrintToString(log.Lines());
        EXPECT_EQ(before.size(), StageMapData::GetInstance()->GetGroundPoints().size());
        EXPECT_EQ(chain, terrain.GetGroundBody()->GetBody());
    }
}

TEST(TerrainMap, RefusedMapNamesLoadNothingWithOneLogLine)
{
    testsupport::TerrainTestBed bed;
    ASSERT_TRUE(bed.LoadMap(MapFileWriter::BattleMap(), 0, 1));
    Terrain& terrain = bed.BuildTerrain();
    // Taken as a path, this name would leave the map folder, so it is refused before a file is
    // opened.
    bed.AddStage(2, 0, "../stage_0_1");
    {
        testsupport::LogCapture log;
        testsupport::ScriptedRand rolls({2, 0});
        EXPECT_FALSE(terrain.LoadNextRandomMap());
        // Comparing the whole list checks the wording and also that no second line was logged.
        EXPECT_EQ((std::vector<std::string>{"Terrain : map name [../stage_0_1] refused"}), log.Lines());
    }
    // Loading the stage directly has to refuse the name too. The first capture ended with its
    // block, so this one counts just the line from LoadMap().
    testsupport::LogCapture log;
    EXPECT_FALSE(StageMapData::GetInstance()->LoadMap(2, 0));
    EXPECT_EQ(1u, log.Count());
}

// More points than the old fixed buffers held (166 strip segments, 2998 chain points).
TEST(TerrainMap, LongGroundLinesLoadWhole)
{
    testsupport::TerrainTestBed bed;
    for (int count : {170, 3000}) {
        SCOPED_TRACE(count);
        MapFileWriter writer = WithBases(MapFileWriter::GroundOfPoints(count, 400));
        // The field grows with the line, 70 pixels for each point: 11,900 for 170 points and
        // 210,000 for 3000.
        writer.SetSize(70 * count, 480);
        ASSERT_TRUE(bed.LoadMap(writer));
        ASSERT_EQ(count, StageMapData::GetInstance()->GetGroundPointCount());
        Terrain& terrain = bed.BuildTerrain();
        EXPECT_EQ(count + 2 + 1, ChainVertexCount(terrain)); // a loop repeats its first vertex
        // Six vertices for each segment: 1014 for 170 points and 17,994 for 3000.
        EXPECT_EQ(6 * (count - 1), terrain.GetGroundMesh().GetVertexCount());
    }
}

} // namespace
