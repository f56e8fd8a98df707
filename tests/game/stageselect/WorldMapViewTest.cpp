/*
 * Checks how the world map view turns a map file, the player's progress and the stage tables into
 * markers, buttons and a selected stage. The tests write a map into a test bed, set progress
 * through the player builder and build a view with MakeView before they query it. A stage number
 * is slot + 20 x mode: markers are looked up by stage, buttons by slot. A tap goes through the
 * environment's touch state and the view's Touch for both phases, then Update, after which the
 * selection can be taken once. Separate fixtures cover file loading, marker looks and world locks.
 */
#include "game/stageselect/WorldMapView.h"

#include "engine/platform/system/VtRect.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "tests/support/app/testbeds/StageMapTestBed.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/tables/MapFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::MapFileWriter;
using testsupport::MapObjectEntry;
using testsupport::PlayerStateBuilder;
using testsupport::StageMapTestBed;

// The mode is stored in the player before the view is built, so that it is in place for both the
// constructor and Init. The result of Init is dropped on purpose: a map that fails to load still
// gives a view that can be asked for markers.
std::unique_ptr<WorldMapView> MakeView(int world, int mode)
{
    Player()->SetCurrentMode(mode);
    auto view = std::make_unique<WorldMapView>();
    view->Init(world);
    return view;
}

// Screen point of a grid marker (the background is centred: map origin (50, 40)).
VtPoint ScreenPointOf(int slot)
{
    const VtPoint at = StageMapTestBed::GridPoint(slot);
    return VtPoint::Make(at.x + 50, at.y + 40);
}

// Stages 0 to 59 are the 20 slots of modes 0, 1 and 2, so a marker filed under another mode's
// number would be counted too.
int CountMarkers(const WorldMapView& view)
{
    int count = 0;
    for (int stage = 0; stage < 60; ++stage)
        count += view.FindMarker(stage) ? 1 : 0;
    return count;
}

// The bed starts with one world and no map written by the fixture; the tests place their own file
// in the save folder or the bundle, or leave it out.
class WorldMapFile : public ::testing::Test {
  protected:
    // Puts arbitrary bytes where world 0's map is looked up, for files that the map writer would
    // not produce. The stream is a temporary, so it is flushed and closed at the end of the
    // statement and the view can read the file straight after.
    void WriteRaw(const std::string& folder, const std::string& bytes)
    {
        std::filesystem::create_directories(folder + "/map");
        const std::string path = folder + "/map/" + MapFileWriter::WorldMapName(0);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Matches both "WorldMapView::Load [...]" and "WorldMapView::Load failed [...]". The log is
    // not emptied between loads, so the count grows through a test.
    size_t LoadLines() { return bed.Env().Log().Count("WorldMapView::Load"); }

    StageMapTestBed bed{1, StageMapTestBed::Pixels::Unread};
};

TEST_F(WorldMapFile, EachSlotGetsOneMarkerAndTheLaterObjectOfASlotWins)
{
    // A valid slot on another sheet: only the sheet number keeps this object from becoming the
    // marker of slot 2.
    MapObjectEntry scenery = MapFileWriter::StageMarker(2, 300, 300);
    scenery.sheet = 7;
    MapObjectEntry noValues = MapFileWriter::StageMarker(3, 300, 300);
    noValues.values.clear();
    MapObjectEntry negative = MapFileWriter::StageMarker(-1, 300, 300);
    MapObjectEntry flagged = MapFileWriter::StageMarker(5, 320, 200);
    // Tags are bit numbers. 3 gives 8, 262 is cut to its low byte 6 and gives 64, and 40 lies
    // beyond the mask, so the expected value is 72.
    flagged.tags = {40, 3, 256 + 6};
    MapFileWriter map;
    // Order matters here: slot 24 folds onto slot 4 and comes after it, so x = 200 must replace x
    // = 100. The slot of -1 must not fold onto 19, which the total of three markers would reveal.
    map.Add(MapFileWriter::StageMarker(4, 100, 100))
        .Add(scenery)
        .Add(MapFileWriter::StageMarker(0, 60, 60))
        .Add(noValues)
        .Add(negative)
        .Add(MapFileWriter::StageMarker(24, 200, 120))
        .Add(flagged);
    bed.WriteWorldMap(0, map);
    auto view = MakeView(0, 0);

    EXPECT_EQ(3, CountMarkers(*view)) << "slots 0, 4 and 5; scenery and objects without a usable value are no markers";
    ASSERT_NE(nullptr, view->FindMarker(4));
    EXPECT_EQ(200, view->FindMarker(4)->object->x) << "the later object naming slot 4 (24 mod 20)";
    EXPECT_EQ(nullptr, view->FindMarker(2));
    EXPECT_EQ(nullptr, view->FindMarker(3));
    ASSERT_NE(nullptr, view->FindMarker(5));
    EXPECT_EQ((1 << 3) | (1 << 6), view->FindMarker(5)->object->tags) << "40 sets nothing; 262 & 0xFF sets bit 6";
    EXPECT_EQ(0u, LoadLines());
}

TEST_F(WorldMapFile, ADamagedFileGivesNoMarkersAndOneLogLine)
{
    MapFileWriter truncated = StageMapTestBed::GridMap();
    // Only the last six bytes are lost, so the objects before the cut are still whole. Marker 0
    // must be absent all the same: a load that fails late keeps nothing of what it had read.
    truncated.TruncateAt(truncated.Bytes().size() - 6);
    bed.WriteWorldMap(0, truncated);
    EXPECT_FALSE(MakeView(0, 0)->FindMarker(0));
    EXPECT_EQ(1u, LoadLines());

    // One marker whose value count (after a 1-byte title) declares 2^31 values.
    std::string huge = MapFileWriter().SetTitle("w").Add(MapFileWriter::StageMarker(0, 60, 60)).Bytes();
    // The sum of the bytes in front of the count, 61; the 1 is the title "w", so a longer title
    // would move the offset. The count is little-endian, which makes byte 64 its highest, and 0x80
    // there adds 2^31. The loader has to refuse such a count instead of reserving room for it.
    const size_t valueCount = 4 + 1 + 8 + 4 + 24 + 16 + 4;
    huge[valueCount + 3] = static_cast<char>(0x80);
    WriteRaw(bed.Env().SaveFolder(), huge);
    auto view = MakeView(0, 0);
    EXPECT_EQ(0, CountMarkers(*view));
    // One line from the truncated file and one from this one.
    EXPECT_EQ(2u, LoadLines());
    EXPECT_TRUE(bed.Env().Log().Contains("WorldMapView::Load [map/rx_world_worldmap_new_0.dat]"));
}

TEST_F(WorldMapFile, AMissingFileLogsNothingAndAnEmptyOneItsSize)
{
    WorldMapView missing;
    EXPECT_FALSE(missing.Init(0));
    EXPECT_EQ(0u, LoadLines());

    // An existing file of zero bytes is told apart from a missing one: Init fails for both, but
    // only this one is logged, with its size of 0.
    WriteRaw(bed.Env().SaveFolder(), std::string());
    WorldMapView empty;
    EXPECT_FALSE(empty.Init(0));
    EXPECT_TRUE(bed.Env().Log().Contains("WorldMapView::Load failed [ 0 ]"));
    EXPECT_EQ(1u, LoadLines());
}

TEST_F(WorldMapFile, TheBundleCopyServesWhenTheSaveFolderHasNone)
{
    std::string error;
    // Written to the bundle alone, so the 20 markers, one for each slot of mode 0, can only come
    // from the fallback.
    ASSERT_TRUE(StageMapTestBed::GridMap().WriteInto(bed.Env().Bundle(), MapFileWriter::WorldMapName(0), &error))
        << error;
    auto view = MakeView(0, 0);
    EXPECT_EQ(20, CountMarkers(*view));
}

// The look of a marker from the player's progress, the stage record and the mode.
class WorldMapMarker : public ::testing::Test {
  protected:
    void SetUp() override { bed.WriteGridMaps(1); }

    StageMapTestBed bed{1, StageMapTestBed::Pixels::Unread};
};

// Each row sets up one stage and names the look expected of it. Bit n of the mask means that stage
// n is cleared, and a stage opens when its predecessor is: slot 0 in mode 1 is stage 20, so it
// needs bit 19, and bit 18 leaves it closed with badge 22. A cleared stage takes taps only with a
// progress record, and "current" is expected for open stages not yet cleared.
TEST_F(WorldMapMarker, LookFollowsProgressRecordAndMode)
{
    struct Case {
        const char* name;
        uint64_t mask;
        int progressStars; // -1: no progress record
        int stageType, kind;
        bool special;
        int mode, slot;
        int icon, badge;
        bool clickable, current;
    };
    const Case cases[] = {
        {"stage 0 opens with nothing cleared", 0, -1, 0, 0, false, 0, 0, 4, 16, true, true},
        {"stage 1 waits for stage 0", 0, -1, 0, 0, false, 0, 1, -1, 0, false, false},
        {"stage 20 opens with 19", 1ull << 19, -1, 0, 0, false, 1, 0, 4, 16, true, true},
        {"stage 20 waits for 19", 1ull << 18, -1, 0, 0, false, 1, 0, -1, 22, false, false},
        {"stage 40 in chaos waits for 39", 0, -1, 0, 0, false, 2, 0, -1, 23, false, false},
        {"cleared without progress: icon, no tap", 1ull << 3, -1, 0, 0, false, 0, 3, 5, -1, false, false},
        {"cleared with progress", 1ull << 3, 2, 0, 0, false, 0, 3, 5, -1, true, false},
        {"cleared special", 1ull << 3, 3, 0, 0, true, 0, 3, 1, -1, true, false},
        {"defence stage loses the badge", 0, -1, 2, 0, false, 0, 2, -1, -1, false, false},
        {"marked stage", 0, -1, 1, 0, false, 0, 2, -1, 26, false, false},
        {"boss pair closed", 0, -1, 0, 100, false, 0, 2, 2, -1, false, false},
        {"boss pair open", 1ull << 1, -1, 0, 100, false, 0, 2, 8, -1, true, true},
        {"wide boss open on the right half", 1ull << 7, -1, 0, 101, false, 0, 8, 13, -1, true, true},
        {"wide boss closed", 0, -1, 0, 101, false, 0, 8, 3, -1, false, false},
        {"open special", 1ull << 1, -1, 0, 0, true, 0, 2, 7, 16, true, true},
        {"open on the right half", 1ull << 8, -1, 0, 0, false, 0, 9, 4, 17, true, true},
    };
    for (const Case& c : cases) {
        // Progress from the previous row must not leak into this one. The three record fields
        // below are likewise written for each row, because several rows share a stage, such as
        // slot 2 with its different types and kinds.
        Player()->Reset();
        StageMapTestBed::SetWorlds(1);
        const int stage = c.slot + 20 * c.mode;
        StageRecord* record = StageMapTestBed::Stage(0, stage);
        record->stageType = c.stageType;
        record->stageRewardKind = static_cast<int8_t>(c.kind);
        record->flag19 = c.special;
        PlayerStateBuilder().ClearMask(0, c.mask);
        if (c.progressStars >= 0)
            StageMapTestBed::Progress(0, stage, c.progressStars, 4);
        auto view = MakeView(0, c.mode);
        // The leading :: is needed: inside these tests the plain name means the fixture class, not
        // the view's marker type.
        const ::WorldMapMarker* marker = view->FindMarker(stage);
        ASSERT_NE(nullptr, marker) << c.name;
        EXPECT_EQ(c.icon, marker->icon) << c.name;
        EXPECT_EQ(c.badge, marker->badge) << c.name;
        EXPECT_EQ(c.clickable, marker->clickable) << c.name;
        EXPECT_EQ(c.current, marker->current) << c.name;
        // The button is asked for by slot, not by stage. A width of 0 stands for "no button", so
        // it has to agree with the clickable flag.
        EXPECT_EQ(c.clickable, view->GetStageButtonRect(c.slot).width > 0) << c.name;
        if (c.progressStars >= 0) {
            EXPECT_EQ(c.progressStars, marker->stars) << c.name;
        }
    }
}

TEST_F(WorldMapMarker, AWaveBadgeComesFromTheFirstWaveOfAThousandOrMore)
{
    StageRecord* record = StageMapTestBed::Stage(0, 5);
    record->stageRewardKind = 102;
    // 40 is below a thousand and is passed over, 1004 is the first that counts, and 1010 comes too
    // late. The badge is then 1004 - 973 = 31.
    for (int character : {40, 1004, 1010}) {
        StageWaveRecord wave;
        wave.world = 0;
        wave.stage = 5;
        wave.enemyCharacter = static_cast<int16_t>(character);
        StageTable::GetInstance()->AddWave(&wave);
    }
    auto view = MakeView(0, 0);
    EXPECT_EQ(1004 - 973, view->FindMarker(5)->badge);
}

TEST_F(WorldMapMarker, SpecialStagesShowHalfAStarPerClear)
{
    struct Case {
        bool special;
        int stars, clearCount;
        int full;
        bool half;
    };
    // Special stages count clears and ignore stars: 5 clears give 2 full stars and a half, while 8
    // would give 4 and are held at 3 with no half. Other stages count stars and ignore clears,
    // with the same limit, so 7 stars show as 3.
    const Case cases[] = {
        {true, 0, 5, 2, true}, {true, 0, 8, 3, false},  {true, 0, 6, 3, false},
        {true, 0, 1, 0, true}, {false, 2, 9, 2, false}, {false, 7, 0, 3, false},
    };
    for (const Case& c : cases) {
        ::WorldMapMarker marker;
        marker.special = c.special;
        marker.stars = c.stars;
        marker.clearCount = c.clearCount;
        int full = -1;
        bool half = true;
        WorldMapView::CountStars(marker, &full, &half);
        EXPECT_EQ(c.full, full) << c.clearCount;
        EXPECT_EQ(c.half, half) << c.clearCount;
    }
}

// The paired boss markers reach over the neighbour's half: icon 8 or badge 16 to the right,
// icon 13 to the left.
TEST_F(WorldMapMarker, WideMarkersDoubleTheirButton)
{
    // Kind 100 widens the button to the right and kind 101 to the left. Both stages must be open
    // to have a button at all, hence bits 1 and 7 in the mask, their predecessors.
    StageMapTestBed::Stage(0, 2)->stageRewardKind = 100;
    StageMapTestBed::Stage(0, 8)->stageRewardKind = 101;
    PlayerStateBuilder().ClearMask(0, (1ull << 1) | (1ull << 7));
    StageMapTestBed::Progress(0, 0, 3, 1);
    auto view = MakeView(0, 0);
    const VtRect plain = view->GetStageButtonRect(0);
    ASSERT_GT(plain.width, 0);
    EXPECT_DOUBLE_EQ(56.0, plain.width) << "1.4 times the marker animation";
    const VtPoint zero = ScreenPointOf(0);
    EXPECT_DOUBLE_EQ(zero.x - 28, plain.x);
    EXPECT_DOUBLE_EQ(zero.y - 28, plain.y);

    // The plain button is 56 wide and reaches 28 to each side of the marker. Doubling to the right
    // keeps the left edge and ends at +84; doubling to the left moves the left edge to -84 and
    // ends at +28.
    const VtRect right = view->GetStageButtonRect(2);
    EXPECT_DOUBLE_EQ(ScreenPointOf(2).x - 28, right.x);
    EXPECT_DOUBLE_EQ(112.0, right.width);
    const VtRect left = view->GetStageButtonRect(8);
    EXPECT_DOUBLE_EQ(ScreenPointOf(8).x - 28 - 56, left.x);
    EXPECT_DOUBLE_EQ(112.0, left.width);
}

TEST_F(WorldMapMarker, ATapInHardModeReportsTheHardStage)
{
    // Stage 23 is slot 3 in mode 1 and opens with stage 22, so bit 22 is added to the normal
    // stages. The tap lands on slot 3 and must come back as 23.
    PlayerStateBuilder().ClearMask(0, StageMapTestBed::kNormalStagesMask | (1ull << 22));
    auto view = MakeView(0, 1);
    bed.Env().Touch(LobbyTestEnvironment::kBegan, ScreenPointOf(3));
    view->Touch();
    bed.Env().Touch(LobbyTestEnvironment::kEnded, ScreenPointOf(3));
    view->Touch();
    view->Update();
    EXPECT_EQ(23, view->TakeSelectedStage());
    EXPECT_EQ(-1, view->TakeSelectedStage()) << "taking clears it";
    EXPECT_EQ(1, view->GetMode());
}

// The tables hold stages 0-2 alone: stages 3 and 23, their predecessors cleared, stay closed
// with their mode's badge and no button, so a tap on it selects nothing; an open stage with a record
// still takes taps.
TEST_F(WorldMapMarker, AStageTheTablesLackIsNeverOpen)
{
    StageTable* table = StageTable::GetInstance();
    table->Clear();
    for (int stage = 0; stage < 3; ++stage) {
        StageRecord record;
        record.stage = static_cast<uint8_t>(stage);
        table->AddStage(&record);
    }
    // Bits 0 to 2 clear the predecessor of stage 3, and bit 22 that of stage 23. Progress alone
    // would open both, so the missing record is the only thing left to keep them closed.
    PlayerStateBuilder().ClearMask(0, 0x7 | 1ull << 22);
    for (const int mode : {0, 1}) {
        auto view = MakeView(0, mode);
        const ::WorldMapMarker* lacking = view->FindMarker(3 + 20 * mode);
        ASSERT_NE(nullptr, lacking) << mode;
        EXPECT_FALSE(lacking->clickable) << mode;
        EXPECT_FALSE(lacking->current) << mode;
        EXPECT_EQ(-1, lacking->icon) << mode;
        EXPECT_EQ(mode == 0 ? 0 : 22, lacking->badge) << mode;
        EXPECT_EQ(0, view->GetStageButtonRect(3).width) << mode;
    }
    auto view = MakeView(0, 0);
    bed.Env().Touch(LobbyTestEnvironment::kBegan, ScreenPointOf(3));
    view->Touch();
    bed.Env().Touch(LobbyTestEnvironment::kEnded, ScreenPointOf(3));
    view->Touch();
    view->Update();
    EXPECT_EQ(-1, view->TakeSelectedStage());
    // Same progress, but now with a record for stage 3: the table is the only difference from the
    // closed case above.
    table->Clear();
    for (int stage = 0; stage < 4; ++stage) {
        StageRecord record;
        record.stage = static_cast<uint8_t>(stage);
        table->AddStage(&record);
    }
    EXPECT_TRUE(MakeView(0, 0)->FindMarker(3)->clickable) << "with its record the stage opens";
}

class WorldMapLock : public ::testing::Test {
  protected:
    void SetUp() override { bed.WriteGridMaps(3); }
    // The clock moves before each Update, so the view sees one more frame of time per step.
    void Step(WorldMapView& view, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            bed.Env().Tick();
            view.Update();
        }
    }

    StageMapTestBed bed{3, StageMapTestBed::Pixels::Unread};
};

TEST_F(WorldMapLock, AWorldIsLockedWhileANormalStageOfThePreviousOneIsUncleared)
{
    EXPECT_FALSE(MakeView(0, 0)->IsLocked()) << "world 0 is never locked";

    // Clears all normal stages of world 0 except stage 11; a single gap is enough to lock world 1.
    PlayerStateBuilder().ClearMask(0, StageMapTestBed::kNormalStagesMask & ~(1ull << 11));
    auto locked = MakeView(1, 0);
    EXPECT_TRUE(locked->IsLocked());
    const ::WorldMapMarker* marker = locked->FindMarker(0);
    ASSERT_NE(nullptr, marker);
    // A locked world still has its markers, but they show neither icon nor badge, and the tap
    // below selects nothing.
    EXPECT_EQ(-1, marker->icon);
    EXPECT_EQ(-1, marker->badge);
    bed.Env().Touch(LobbyTestEnvironment::kBegan, ScreenPointOf(0));
    locked->Touch();
    bed.Env().Touch(LobbyTestEnvironment::kEnded, ScreenPointOf(0));
    locked->Touch();
    Step(*locked, 2);
    EXPECT_EQ(-1, locked->TakeSelectedStage());

    PlayerStateBuilder().ClearMask(0, StageMapTestBed::kNormalStagesMask);
    EXPECT_FALSE(MakeView(1, 0)->IsLocked());
    // World 0 is complete and world 1 is not, so world 2 stays locked: what counts is the world
    // directly before.
    EXPECT_TRUE(MakeView(2, 0)->IsLocked());
}

// The one-time unlock: 2 s wait, 3 s fade, 0.25 s flash with its sound, on the game clock.
TEST_F(WorldMapLock, TheNewWorldUnlockPlaysOnceOnTheGameClock)
{
    PlayerStateBuilder().ClearMask(0, StageMapTestBed::kNormalStagesMask);
    // The flag asks for the unlock animation, and building the view uses it up. World 1 reports
    // locked while the animation runs, although its predecessor is already cleared.
    Player()->GetOptions()->worldMapFlag = 1;
    auto view = MakeView(1, 0);
    EXPECT_EQ(0, Player()->GetOptions()->worldMapFlag);
    EXPECT_TRUE(view->IsUnlockPlaying());
    EXPECT_TRUE(view->IsLocked());

    // At 60 frames a second this stops at frame 290, or 4.83 s, just before the flash at 5 s. The
    // next 20 frames reach 5.17 s, inside the flash, and the last 20 reach 5.5 s, past its end at
    // 5.25 s.
    Step(*view, 60 * 5 - 10);
    EXPECT_TRUE(view->IsLocked());
    EXPECT_EQ(0u, bed.Env().Log().Count("PlaySound [ 73 ]")) << "the flash starts after the wait and the fade";
    Step(*view, 20);
    EXPECT_EQ(1u, bed.Env().Log().Count("PlaySound [ 73 ]"));
    EXPECT_TRUE(view->IsUnlockPlaying());
    Step(*view, 20);
    EXPECT_FALSE(view->IsUnlockPlaying());
    EXPECT_FALSE(view->IsLocked());
    EXPECT_EQ(1u, bed.Env().Log().Count("PlaySound [ 73 ]"));

    // The cleared flag was saved: reading the save back does not bring it again.
    Player()->GetOptions()->worldMapFlag = 1;
    // Memory holds 1 at this point, so a 0 afterwards can only have come from the file.
    Player()->LoadPrivateData();
    EXPECT_EQ(0, Player()->GetOptions()->worldMapFlag);
    EXPECT_FALSE(MakeView(1, 0)->IsUnlockPlaying());
}

} // namespace
