/*
 * Tests StageMapData from raw map bytes to the running stage: ground points and spans, object
 * layers, enemy waves, the reward factor and drop rolls. Map tests hand a MapFileWriter's bytes to
 * Build, which stores and then builds them, or go through LoadMap, which takes the map name from
 * the stage table. Wave tests add waves by hand and poll them against the frame clock or the
 * health of the enemy base's unit. The tests share one StageMapData instance, so a test sets up
 * the map, screen or random source it relies on before it checks results.
 */
#include "game/foundation/maps/StageMapData.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/TimeManager.h"
#include "port/audio/Vibration.h"
#include "port/core/Screen.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/testbeds/TestUnit.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>
#include <vector>

namespace {

using testsupport::MapFileWriter;

StageMapData* Map()
{
    return StageMapData::GetInstance();
}

// The byte string lives until BuildMap has returned, so the pointer given to SetRawMapData stays
// valid for the whole build. The result is BuildMap's own: false means the map was refused.
bool Build(const MapFileWriter& writer)
{
    const std::string bytes = writer.Bytes();
    Map()->SetRawMapData(bytes.data(), static_cast<int>(bytes.size()));
    return Map()->BuildMap();
}

// Trigger kinds as the tests below use them: 0 fires by time, 1 is a warning, 2 watches the enemy
// base's health. The casts bound the arguments: a health percent must fit 0 to 255 and a repeat
// limit 16 signed bits. The enemy character is fixed because the checks look at when a wave fires,
// not at who arrives.
StageWaveRecord Wave(int triggerKind, double startTime, double interval, int repeatLimit, int healthPercent)
{
    StageWaveRecord wave;
    wave.triggerKind = static_cast<uint8_t>(triggerKind);
    wave.startTime = startTime;
    wave.interval = interval;
    wave.repeatLimit = static_cast<int16_t>(repeatLimit);
    wave.healthPercent = static_cast<uint8_t>(healthPercent);
    wave.enemyCharacter = 99;
    return wave;
}

// Initializes UserDataManager ahead of the test body, because the reward factor depends on the
// stage progress stored there.
class StageMapDataTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override { UserDataManager::Initialize(); }

    // Registers the row through which LoadMap(world, stage) finds its map name. Both numbers are
    // stored as bytes, so they must lie within 0 to 255. The map file itself has to come from
    // WriteMap.
    void AddStage(int world, int stage, const std::string& mapName)
    {
        StageRecord record;
        record.world = static_cast<uint8_t>(world);
        record.stage = static_cast<uint8_t>(stage);
        record.mapName = mapName;
        StageTable::GetInstance()->AddStage(&record);
    }

    void WriteMap(const std::string& name, const MapFileWriter& writer)
    {
        std::string error;
        // A failed ASSERT here leaves this helper but not the calling test, which still goes on to
        // its own checks.
        ASSERT_TRUE(writer.WriteInto(SaveFolder(), name, &error)) << error;
    }
};

// The factor drops by 0.2 per clear: 1.0, 0.8, 0.6. Five clears would give 1 - 5 * 0.2 = 0 on that
// line, so the expected 0.4 shows that the factor has a floor.
TEST_F(StageMapDataTest, RewardFactorFollowsTheClearCount)
{
    AddStage(0, 0, "stage_0_0");
    WriteMap("stage_0_0", MapFileWriter::StandardMap());
    const std::pair<int, float> cases[] = {{0, 1.0f}, {1, 0.8f}, {2, 0.6f}, {5, 0.4f}};
    for (const auto& [clears, factor] : cases) {
        StageProgress progress;
        progress.clearCount = clears;
        // Progress goes in before the load, and the map is loaded again for each case, so the
        // factor read afterwards belongs to the new clear count.
        UserDataManager::GetInstance()->SetStageInfo(progress);
        ASSERT_TRUE(Map()->LoadMap(0, 0));
        EXPECT_FLOAT_EQ(factor, Map()->GetRewardFactor()) << clears;
    }
}

// The two kinds of base follow different rules. A second player base or a missing enemy base
// refuses the map, while a second enemy base is accepted and the first one in file order stays the
// enemy base, here the one at 900 rather than 950.
TEST_F(StageMapDataTest, BasesMustBeUniqueAndComplete)
{
    MapFileWriter twoPlayerBases;
    twoPlayerBases.Add(MapFileWriter::StraightGround())
        .Add(MapFileWriter::PlayerBase(10))
        .Add(MapFileWriter::PlayerBase(20))
        .Add(MapFileWriter::EnemyBase());
    EXPECT_FALSE(Build(twoPlayerBases));

    MapFileWriter noEnemyBase;
    noEnemyBase.Add(MapFileWriter::StraightGround()).Add(MapFileWriter::PlayerBase());
    EXPECT_FALSE(Build(noEnemyBase));

    MapFileWriter twoEnemyBases;
    twoEnemyBases.Add(MapFileWriter::StraightGround())
        .Add(MapFileWriter::EnemyBase(900))
        .Add(MapFileWriter::PlayerBase())
        .Add(MapFileWriter::EnemyBase(950));
    ASSERT_TRUE(Build(twoEnemyBases));
    EXPECT_EQ(900, Map()->GetEnemyBase()->x);
    // Three of the four objects share list 3. An index outside the lists, on either side, gives
    // null instead of an empty list.
    EXPECT_EQ(3u, Map()->GetObjectList(3)->size());
    EXPECT_EQ(nullptr, Map()->GetObjectList(7));
    EXPECT_EQ(nullptr, Map()->GetObjectList(-1));
}

// The ground runs from x 100 to 1100 and climbs 3.5 px for every 70. Kept points lie 70 px apart,
// the fifteenth at 100 + 14 * 70 = 1080. The sixteenth, at 1090, is only 10 px further on but is
// kept because it is the last.
TEST_F(StageMapDataTest, StraightGroundIsThinnedWithItsSpanAndSamples)
{
    // An 800 pixel wide logical screen: a sample about every 200 px.
    port::Screen::Set(800, 480, 1);
    VtDevice_SetApplication(nullptr, nullptr);
    VtDevice_SetOrientation(3);
    VtDevice_SetLogicalScreen(0, 800, 480);
    Map()->Reset();
    MapFileWriter writer = MapFileWriter::StandardMap();
    ASSERT_TRUE(Build(writer));
    const std::vector<GroundPoint>& points = Map()->GetGroundPoints();
    ASSERT_EQ(16u, points.size());
    for (int k = 0; k < 15; ++k) {
        EXPECT_DOUBLE_EQ(100 + 70 * k, points[static_cast<size_t>(k)].x);
        EXPECT_DOUBLE_EQ(300 + 0.5 * 7 * k, points[static_cast<size_t>(k)].y);
    }
    EXPECT_DOUBLE_EQ(1090, points.back().x);
    EXPECT_DOUBLE_EQ(349.5, points.back().y);

    ASSERT_EQ(1u, Map()->GetGroundSpans().size());
    const GroundSpan& span = Map()->GetGroundSpans()[0];
    // The span covers the ground piece itself, so it ends at 1100 although the last point is at
    // 1090. Its first point index is 1, not 0.
    EXPECT_EQ(100.0f, span.startX);
    EXPECT_EQ(1100.0f, span.endX);
    EXPECT_EQ(1, span.firstPoint);
    EXPECT_EQ(15, span.lastPoint);
    EXPECT_EQ(&Map()->GetGroundSpans()[0], Map()->FindGroundSpan(500));
    // The start edge does not belong to the span: x 500 finds it, but x 100, exactly startX, finds
    // nothing.
    EXPECT_EQ(nullptr, Map()->FindGroundSpan(100));

    std::vector<int> sampled;
    for (const GroundSample& sample : Map()->GetGroundSamples())
        sampled.push_back(sample.pointIndex);
    // Between the first and last point, these are the first points beyond each multiple of 200 px:
    // 240, 450, 660, 870 and 1010. Point 10 lies exactly at 800 and does not count as beyond it,
    // so index 11 is sampled.
    EXPECT_EQ((std::vector<int>{0, 2, 5, 8, 11, 13, 15}), sampled);
}

TEST_F(StageMapDataTest, CurvedGroundFollowsTheBezierToItsEndPoint)
{
    MapFileWriter writer;
    writer.Add(MapFileWriter::CurvedGround()).Add(MapFileWriter::PlayerBase()).Add(MapFileWriter::EnemyBase());
    ASSERT_TRUE(Build(writer));
    const std::vector<GroundPoint>& points = Map()->GetGroundPoints();
    ASSERT_GE(points.size(), 2u);
    // u = 0.01 of P0 (0, 200), P1 (100, 200), P2 (200, 300), P3 (300, 300).
    const double u = 0.01;
    const double a = 1 - u;
    // The first point is one step into the curve, not P0. The control points are evenly spaced in
    // x, so x is 300 * 0.01 = 3, while y has risen only to about 200.03.
    EXPECT_NEAR(3 * a * a * u * 100 + 3 * a * u * u * 200 + u * u * u * 300, points.front().x, 1e-9);
    EXPECT_NEAR(a * a * a * 200 + 3 * a * a * u * 200 + 3 * a * u * u * 300 + u * u * u * 300, points.front().y, 1e-9);
    EXPECT_DOUBLE_EQ(300, points.back().x);
    EXPECT_DOUBLE_EQ(300, points.back().y);
    // The last pair is left out because the end point is kept however close it lies to the point
    // before it.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        EXPECT_GT(points[i].x, points[i - 1].x + 64) << i;
    ASSERT_EQ(1u, Map()->GetGroundSpans().size());
    EXPECT_EQ(0.0f, Map()->GetGroundSpans()[0].endX);
}

// Both comparisons are strict. With half-second frames a start time of 5 fires at 5.5, and the
// next shot, due 3 seconds later at 8.5, comes at 9.0.
TEST_F(StageMapDataTest, TimedWaveFiresAfterItsStartThenByIntervalUpToItsLimit)
{
    testsupport::FrameClock frames;
    Map()->AddWave(Wave(0, 5, 3, 2, 0));
    Map()->ResetPlayTime();
    const double start = TimeManager::GetInstance()->GetTotalTime();
    std::vector<double> fired;
    // Forty frames cover 20 seconds, long enough for a third shot if the limit of 2 did not hold.
    for (int frame = 0; frame < 40; ++frame) {
        frames.Frame(0.5);
        double x = 0;
        double y = 0;
        if (Map()->PollWaveTrigger(&x, &y))
            fired.push_back(TimeManager::GetInstance()->GetTotalTime() - start);
    }
    ASSERT_EQ(2u, fired.size());
    EXPECT_NEAR(5.5, fired[0], 1e-9);
    EXPECT_NEAR(9.0, fired[1], 1e-9);
    EXPECT_TRUE(Map()->AreWavesExhausted());
}

// A warning wave does not hand a wave to the caller: PollWaveTrigger returns null even when it
// fires. The effects are that the wave leaves the list, the device vibrates once and one event of
// type 2 is queued.
TEST_F(StageMapDataTest, WarningWaveFiresOnceTheEnemyBaseFallsBelowItsPercent)
{
    ASSERT_TRUE(Build(MapFileWriter::StandardMap()));
    Map()->AddWave(Wave(1, 0, 0, 0, 50));
    double x = 0;
    double y = 0;
    EXPECT_EQ(nullptr, Map()->PollWaveTrigger(&x, &y));
    EXPECT_EQ(1, Map()->GetWaveCount());
    // The position is filled in although nothing fires. Without a unit the enemy base gives 1040,
    // 300; with one, the unit's place is used and y moves down by half its height, 250 + 40 / 2 =
    // 270.
    EXPECT_EQ(1040.0, x);
    EXPECT_EQ(300.0, y);

    testsupport::TestUnit base;
    base.SetPosition(1000, 250);
    base.SetSize(40, 40);
    Map()->GetEnemyBase()->unit = &base;
    // The play count is global and may already be above zero, so the check below compares against
    // this starting value.
    const int vibrations = port::Vibration::PlayCount();
    // SetHp takes the maximum first. Exactly 50 of 100 is not below 50 percent, so the wave stays
    // until the health reaches 49.
    base.SetHp(100, 50);
    EXPECT_EQ(nullptr, Map()->PollWaveTrigger(&x, &y));
    EXPECT_EQ(1, Map()->GetWaveCount());
    base.SetHp(100, 49);
    EXPECT_EQ(nullptr, Map()->PollWaveTrigger(&x, &y));
    EXPECT_EQ(0, Map()->GetWaveCount());
    EXPECT_EQ(vibrations + 1, port::Vibration::PlayCount());
    EXPECT_EQ(1000.0, x);
    EXPECT_EQ(270.0, y);

    BattleEvent event;
    ASSERT_TRUE(EventQueue::GetInstance()->Pop(&event));
    EXPECT_EQ(2, event.type);
    EXPECT_EQ(0, event.p1 + event.p2 + event.p3);
    EXPECT_FALSE(EventQueue::GetInstance()->Pop(&event));
}

// Unlike a warning, this kind returns the wave when it fires. It stays quiet while the base has no
// unit, and also with a maximum health of 0, where no percentage exists even though -5 is a low
// value. 99 of 200 is 49.5 percent and fires, once, because the repeat limit is 1.
TEST_F(StageMapDataTest, BaseHealthWaveNeedsABaseUnitBelowItsPercent)
{
    ASSERT_TRUE(Build(MapFileWriter::StandardMap()));
    Map()->AddWave(Wave(2, 0, 0, 1, 50));
    double x = 0;
    double y = 0;
    EXPECT_EQ(nullptr, Map()->PollWaveTrigger(&x, &y));
    testsupport::TestUnit base;
    base.SetHp(0, -5);
    Map()->GetEnemyBase()->unit = &base;
    EXPECT_EQ(nullptr, Map()->PollWaveTrigger(&x, &y));
    base.SetHp(200, 99);
    EXPECT_NE(nullptr, Map()->PollWaveTrigger(&x, &y));
    EXPECT_EQ(nullptr, Map()->PollWaveTrigger(&x, &y));
    EXPECT_TRUE(Map()->AreWavesExhausted());
}

// With timed waves alone the last wave time is theirs, 4. Once warnings exist they take over: the
// answer is 30, the later warning, although a timed wave at 50 is also in the list.
TEST_F(StageMapDataTest, WaveTimesComeFromWarningsFirst)
{
    Map()->AddWave(Wave(0, 4, 0, 0, 0));
    EXPECT_EQ(0, Map()->CountWarningWaves());
    EXPECT_EQ(4.0, Map()->GetLastWaveTime());
    Map()->AddWave(Wave(1, 20, 0, 0, 0));
    Map()->AddWave(Wave(1, 30, 0, 0, 0));
    Map()->AddWave(Wave(0, 50, 0, 1, 0));
    EXPECT_EQ(2, Map()->CountWarningWaves());
    EXPECT_EQ(20.0, Map()->GetFirstWarningTime(0));
    EXPECT_EQ(0.0, Map()->GetFirstWarningTime(1));
    EXPECT_EQ(30.0, Map()->GetLastWaveTime());
    EXPECT_FALSE(Map()->AreWavesExhausted());
    Map()->ClearWaves();
    // An empty wave list counts as exhausted, whether or not its waves had fired.
    EXPECT_TRUE(Map()->AreWavesExhausted());
}

// Objects without a unit go first in their old order, then units by rising y. Objects 2 and 4 both
// have y 10 and keep their order, so the sort has to be stable.
TEST_F(StageMapDataTest, LayerSortMovesUnitsBehindByTheirY)
{
    MapFileWriter writer = MapFileWriter::StandardMap();
    for (int n = 0; n < 4; ++n)
        writer.Add(MapFileWriter::Decoration(999));
    ASSERT_TRUE(Build(writer));
    std::vector<MapObject*>* layer = Map()->GetObjectList(0);
    ASSERT_EQ(5u, layer->size());
    // A copy of the starting order is needed because the sort rearranges the layer in place.
    std::vector<MapObject*> objects = *layer;
    testsupport::TestUnit low;
    testsupport::TestUnit high;
    testsupport::TestUnit alsoHigh;
    low.SetPosition(0, 50);
    high.SetPosition(0, 10);
    alsoHigh.SetPosition(0, 10);
    objects[1]->unit = &low;
    objects[2]->unit = &high;
    objects[4]->unit = &alsoHigh;
    Map()->SortLayerByUnitY(0);
    EXPECT_EQ((std::vector<MapObject*>{objects[0], objects[3], objects[2], objects[4], objects[1]}), *layer);
}

// Bonus code 1234 splits into 12 for blue and 34 for items, each compared at ten times its value.
// A draw of 119 is below 120 and wins blue, 120 does not; 339 is below 340 and wins an item, 340
// does not. An item win takes one more draw.
TEST_F(StageMapDataTest, BonusCodeSplitsIntoBlueAndItemChances)
{
    StageRecord stage;
    stage.blueMinimum = 10;
    stage.blueMaximum = 10;
    stage.dropWeight1 = stage.dropWeight2 = stage.dropWeight3 = 1;
    stage.dropLevelMinimum = 2;
    stage.dropLevelMaximum = 4;
    Map()->SetDropParameters(stage);
    struct Roll {
        std::deque<int> draws;
        bool dropped;
        int blue;
        int dropType;
    };
    const Roll rolls[] = {{{119, 340}, true, 10, 0}, {{120, 340}, false, 0, 0}, {{120, 339, 0}, true, 0, 3}};
    for (const Roll& roll : rolls) {
        // The source uses up its draws, so it works on a copy of the scripted list.
        std::deque<int> draws = roll.draws;
        VtRand_SetSource([&draws] {
            const int next = draws.front();
            draws.pop_front();
            return next;
        });
        StageMapData::EnemyDrop drop;
        EXPECT_EQ(roll.dropped, Map()->RollEnemyDrop(99, 1234, &drop)) << roll.draws.front();
        EXPECT_EQ(roll.blue, drop.blue);
        EXPECT_EQ(roll.dropType, drop.dropType);
        // An empty list proves that the roll took exactly the scripted number of draws. Blue from
        // 10 to 10 needs none for its amount.
        EXPECT_TRUE(draws.empty());
    }
    // The source refers to a local deque, so it must be removed before later code draws again.
    VtRand_SetSource({});
}

// From INT_MIN to INT_MAX there are 2^32 values, more than an int can count, so the range has to
// be computed in a wider type. The result is minimum plus draw: -5 + 7 = 2. A reversed range
// yields its minimum, and the draw of 9 has no influence on it.
TEST_F(StageMapDataTest, BlueRangesWiderThanAnIntStillRollWithinIt)
{
    const struct {
        int32_t minimum, maximum;
        int draw;
        int blue;
    } cases[] = {{-5, INT_MAX, 7, 2}, {INT_MIN, INT_MAX, 3, INT_MIN + 3}, {INT_MAX, INT_MIN, 9, INT_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        StageRecord stage;
        stage.blueMinimum = c.minimum;
        stage.blueMaximum = c.maximum;
        Map()->SetDropParameters(stage);
        std::deque<int> draws = {0, c.draw, 999};
        VtRand_SetSource([&draws] {
            const int next = draws.front();
            draws.pop_front();
            return next;
        });
        StageMapData::EnemyDrop drop;
        EXPECT_TRUE(Map()->RollEnemyDrop(99, 1234, &drop));
        EXPECT_EQ(c.blue, drop.blue);
    }
    VtRand_SetSource({});
}

TEST_F(StageMapDataTest, MalformedMapsFailFastWithALogLine)
{
    MapFileWriter huge = MapFileWriter::StandardMap();
    huge.SetDeclaredCount(1 << 28);
    MapFileWriter negative = MapFileWriter::StandardMap();
    negative.SetDeclaredCount(-3);
    MapFileWriter truncated = MapFileWriter::StandardMap();
    truncated.TruncateAt(60);
    MapFileWriter hugeFlags;
    testsupport::MapObjectEntry flagged = MapFileWriter::PlayerBase();
    // Without values the entry ends in its flag count and layer, four bytes each, which puts the
    // count at size - 8.
    flagged.values.clear();
    hugeFlags.Add(flagged);
    std::string flagBytes = hugeFlags.Bytes();
    // The flag count (before the layer) far beyond the file.
    flagBytes.replace(flagBytes.size() - 8, 4, std::string("\xff\xff\xff\x0f", 4));
    for (const std::string& bytes : {huge.Bytes(), negative.Bytes(), truncated.Bytes(), flagBytes}) {
        testsupport::LogCapture log;
        Map()->SetRawMapData(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_FALSE(Map()->BuildMap());
        EXPECT_TRUE(log.Contains("StageMapData : bad")) << bytes.size();
        // A refused map must not leave objects behind, neither its own nor those of an earlier
        // build.
        EXPECT_EQ(0, Map()->GetObjectCount());
    }
}

// Map files arrive in patches: coordinates far outside any map are refused before the
// ground arithmetic runs on them; the largest allowed ones still build.
TEST_F(StageMapDataTest, CoordinatesOutsideTheMapRangeRefuseTheMap)
{
    using testsupport::MapObjectEntry;
    constexpr int32_t kMax = StageMapData::kMaximumCoordinate;
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. They can still read
        // kMax because it is a constexpr value.
        void (*edit)(MapObjectEntry& ground);
        bool builds;
    } cases[] = {
        {"far right edge",
         [](MapObjectEntry& g) {
             // The limit applies to each field by itself. x and w both at the limit put the right
             // edge at twice kMax, and the map still builds.
             g.x = kMax;
             g.w = kMax;
         },
         true},
        {"far left edge",
         [](MapObjectEntry& g) {
             g.x = -kMax;
             g.y = -kMax;
             g.h = -kMax;
         },
         true},
        {"curve offsets at the edge",
         [](MapObjectEntry& g) {
             g.curve = 1;
             g.x = kMax;
             g.offsets[2][0] = kMax;
         },
         true},
        {"x past the edge", [](MapObjectEntry& g) { g.x = kMax + 1; }, false},
        {"y below the edge", [](MapObjectEntry& g) { g.y = -kMax - 1; }, false},
        {"INT_MAX width", [](MapObjectEntry& g) { g.w = INT_MAX; }, false},
        {"INT_MIN height", [](MapObjectEntry& g) { g.h = INT_MIN; }, false},
        {"INT_MAX curve offset",
         [](MapObjectEntry& g) {
             g.curve = 1;
             g.offsets[1][1] = INT_MAX;
         },
         false},
        {"curve offset past the edge",
         [](MapObjectEntry& g) {
             g.curve = 1;
             g.offsets[0][0] = -kMax - 1;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapObjectEntry ground = MapFileWriter::StraightGround();
        c.edit(ground);
        // A plain piece after it keeps two ground points when the edited one thins away.
        MapFileWriter writer;
        writer.Add(ground)
            .Add(MapFileWriter::StraightGround())
            .Add(MapFileWriter::PlayerBase())
            .Add(MapFileWriter::EnemyBase());
        testsupport::LogCapture log;
        EXPECT_EQ(c.builds, Build(writer));
        // A refusal logs exactly one line and a successful build logs nothing.
        EXPECT_EQ(c.builds ? 0u : 1u, log.Count()) << testing::PrintToString(log.Lines());
    }
    MapFileWriter wide = MapFileWriter::StandardMap();
    // The map's own width is checked separately from the ground pieces, which are all in range
    // here.
    wide.SetSize(INT_MAX, 480);
    testsupport::LogCapture log;
    EXPECT_FALSE(Build(wide));
    EXPECT_TRUE(log.Contains("StageMapData : bad map width"));
}

// These inputs are damaged files kept by name. Each must be refused with a single log line and
// leave an empty object list.
TEST_F(StageMapDataTest, DamagedMapFilesFromOutsideAreRefusedWithOneLine)
{
    for (const char* name :
         {"stage-map-min-ground17.map", "stage-map-min-ground59.map", "stage-map-repro-waves71.map"}) {
        SCOPED_TRACE(name);
        const std::string bytes = testsupport::RegressionInputs::Bytes(name);
        testsupport::LogCapture log;
        Map()->SetRawMapData(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_FALSE(Map()->BuildMap());
        EXPECT_EQ(1u, log.Count()) << testing::PrintToString(log.Lines());
        EXPECT_EQ(0, Map()->GetObjectCount());
    }
}

TEST_F(StageMapDataTest, RefusedMapNameFailsTheLoad)
{
    AddStage(0, 0, "../outside");
    testsupport::LogCapture log;
    EXPECT_FALSE(Map()->LoadMap(0, 0));
    // No such map file was written, so the load would fail anyway. The log line is what shows that
    // the name itself was refused.
    EXPECT_TRUE(log.Contains("StageMapData : map name [../outside] refused"));
}

// Runs the whole path on generated data: tables to disk, tables into memory, then LoadMap for the
// map data and BuildMap for the objects.
TEST_F(StageMapDataTest, GeneratedGameDataLoadsAndBuildsItsFirstStage)
{
    std::string error;
    ASSERT_TRUE(testsupport::MinimumGameData().WriteInto(SaveFolder(), &error)) << error;
    for (const std::string& name : testsupport::MinimumGameData::MapNames())
        WriteMap(name, MapFileWriter::StandardMap());
    GameTableLoader loader;
    // LoadNextTable returns a negative value while more tables remain and 0 when they have loaded,
    // so -1 gets the loop started.
    int result = -1;
    while (result < 0)
        result = loader.LoadNextTable();
    ASSERT_EQ(0, result);
    ASSERT_TRUE(Map()->LoadMap(0, 0));
    ASSERT_TRUE(Map()->BuildMap());
    EXPECT_TRUE(Map()->IsMapReady());
    EXPECT_EQ(3, Map()->GetWaveCount());
    EXPECT_EQ(4, Map()->GetObjectCount());
    EXPECT_FALSE(Map()->LoadMap(9, 9));
}

} // namespace
