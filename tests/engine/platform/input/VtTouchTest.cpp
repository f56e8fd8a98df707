/*
 * Tests the touch table from single reports up to whole batches dispatched while another thread
 * runs frames. VtTouch_Process matches a report to one of ten slots by position and updates it;
 * the search and count functions then read the slots. VtTouch_Dispatch feeds a batch of one phase
 * through the table and tells the scene only if something changed. A frame brackets its reads with
 * BeginFrame and EndFrame, which give it a steady copy. The table is shared by all tests, so the
 * fixture resets it.
 */
#include "engine/platform/input/VtTouch.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtEngine.h"
#include "engine/scene/VtSceneManager.h"
#include "port/app/TouchPoint.h"
#include "port/core/Screen.h"
#include "tests/support/app/recorders/RecordingScene.h"
#include "tests/support/app/recorders/SceneEventLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A landscape screen of `width` x `height` points at `scale`, stretched to 800 x `logicalHeight`.
void SetScreen(double width, double height, double scale, double logicalHeight)
{
    port::Screen::Set(width, height, scale);
    VtDevice_SetApplication(nullptr, nullptr);
    VtDevice_SetOrientation(3);
    VtDevice_SetLogicalScreen(1, 800, logicalHeight);
}

// One touch report: a state from 1 to 4 for began, moved, ended and cancelled, and the position
// now and before.
struct Report {
    int state;
    VtPoint current;
    VtPoint previous;
};

int Send(const Report& report)
{
    return VtTouch_Process(report.state, 0, report.current, report.previous);
}

// Ended and cancelled touches still count as busy, because their slots are not free until a later
// dispatch clears them.
int BusySlots()
{
    return VtTouch_SlotCount - VtTouch_CountInState(VtTouchState_Free);
}

class Touch : public ::testing::Test {
  protected:
    Touch()
    {
        SetScreen(800, 480, 1, 480); // view points are logical units
        VtTouch_Reset();
    }
};

// The reports in `before` set up the table, then `report` is the one under test. The fields after
// `returns` describe the expected slot, while `busySlots` catches a report that took a slot it
// should not have.
struct ProcessCase {
    const char* name;
    std::vector<Report> before;
    Report report;
    int returns;
    int slot;
    int state;
    VtPoint current;
    VtPoint previous;
    int lastState;
    int busySlots;
};

// Fills all ten slots in order, with slot i at x = 10 * i + 5, so a test can pick a slot by its x.
std::vector<Report> TenBeganTouches()
{
    std::vector<Report> reports;
    for (int i = 0; i < 10; ++i)
        reports.push_back({1, {i * 10.0 + 5, 5}, {}});
    return reports;
}

TEST_F(Touch, ProcessAppliesEachReport)
{
    const Report began10{1, {10, 10}, {10, 10}};
    const Report moved20{2, {20, 20}, {10, 10}};
    // A report finds its touch by position, compared in whole units: 20.2 and 20.9 both count as
    // 20. A move that finds none starts a new touch. A began touch stores its own position as the
    // previous one, whatever the report says. Ending keeps the stored previous position, while
    // cancelling replaces it with the last current one: after 10 to 20, ending at 25 leaves 10 and
    // cancelling leaves 20. A move to x 810 on a screen 800 wide becomes an end.
    const std::vector<ProcessCase> cases{
        {"repeated began is absorbed", {began10}, began10, 1, 0, 1, {10, 10}, {10, 10}, 1, 1},
        {"began elsewhere takes the next free slot", {began10}, {1, {30, 30}, {}}, 1, 1, 1, {30, 30}, {30, 30}, 1, 2},
        {"moved from a began touch", {began10}, moved20, 1, 0, 2, {20, 20}, {10, 10}, 2, 1},
        {"moved without a match starts a touch", {began10}, {2, {50, 50}, {40, 40}}, 1, 1, 1, {50, 50}, {50, 50}, 1, 2},
        {"moved to where it is changes nothing", {began10}, {2, {10, 10}, {10, 10}}, 1, 0, 1, {10, 10}, {10, 10}, 2, 1},
        {"ended keeps the previous position",
         {began10, moved20},
         {3, {25, 25}, {20, 20}},
         1,
         0,
         3,
         {25, 25},
         {10, 10},
         3,
         1},
        {"cancelled shifts the previous position",
         {began10, moved20},
         {4, {25, 25}, {20, 20}},
         1,
         0,
         4,
         {25, 25},
         {20, 20},
         4,
         1},
        {"ended matches a moved touch in whole units",
         {began10, {2, {20.2, 20.7}, {10, 10}}},
         {3, {20.9, 20.1}, {20.9, 20.1}},
         1,
         0,
         3,
         {20.9, 20.1},
         {10, 10},
         3,
         1},
        {"ended matching no touch is ignored",
         {began10},
         {3, {300, 300}, {301, 301}},
         0,
         0,
         1,
         {10, 10},
         {10, 10},
         1,
         1},
        {"a move off the screen ends the touch there",
         {began10, moved20},
         {2, {810, 20}, {20, 20}},
         1,
         0,
         3,
         {810, 20},
         {10, 10},
         3,
         1},
        {"an 11th touch replaces slot 9",
         TenBeganTouches(),
         {1, {300, 300}, {}},
         1,
         9,
         1,
         {300, 300},
         {300, 300},
         1,
         10},
    };
    for (const ProcessCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so touches left by the previous case would take slots and
        // shift the expected numbers.
        VtTouch_Reset();
        for (const Report& report : c.before)
            ASSERT_EQ(1, Send(report));

        EXPECT_EQ(c.returns, Send(c.report));

        const VtTouchInfo* info = VtTouch_GetInfo(c.slot);
        EXPECT_EQ(c.state, info->state);
        EXPECT_EQ(c.current, info->current) << info->current.x << ", " << info->current.y;
        EXPECT_EQ(c.previous, info->previous) << info->previous.x << ", " << info->previous.y;
        // The released flag goes with states 3 and 4 only.
        EXPECT_EQ(c.state >= 3, info->released != 0);
        // The last state follows the report, not the slot: a move to the same place leaves the
        // slot at 1 but sets this to 2.
        EXPECT_EQ(c.lastState, VtTouch_GetLastState());
        EXPECT_EQ(c.busySlots, BusySlots());
    }
}

TEST_F(Touch, SearchVisitsEveryMatchingSlotIncludingTheLast)
{
    for (const Report& report : TenBeganTouches())
        Send(report);
    // The previous position picks the slot: x 15 belongs to slot 1 and x 35 to slot 3.
    Send({2, {60, 60}, {15, 5}}); // slot 1 moves
    Send({3, {35, 5}, {35, 5}});  // slot 3 ends

    std::vector<int> active;
    // The search remembers its place between calls: FindFirst starts it, FindNext moves on, and
    // IsEnd must be asked before GetIndex is used as a slot.
    for (VtTouch_FindFirst(VtTouchState_Active); !VtTouch_IsEnd(); VtTouch_FindNext())
        active.push_back(VtTouch_GetIndex());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}), active);
    // After the last match the index is the slot count, which is not a valid slot.
    EXPECT_EQ(10, VtTouch_GetIndex());

    EXPECT_EQ(1, VtTouch_FindFirst(VtTouchState_Moved));
    EXPECT_EQ(VtPoint::Make(60, 60), VtTouch_GetPosition(1));

    // State 5 covers began and moved together, 8 + 1 = 9, and leaves out the ended touch. Unknown
    // states such as 7 and -1 count as zero.
    const std::pair<int, int> counts[] = {{0, 0}, {1, 8}, {2, 1}, {3, 1}, {4, 0}, {5, 9}, {7, 0}, {-1, 0}};
    for (const auto& [state, count] : counts)
        EXPECT_EQ(count, VtTouch_CountInState(state)) << "state " << state;
    EXPECT_EQ(9, VtTouch_GetActiveCount());
}

TEST_F(Touch, ViewPointsBecomeLogicalUnitsAtScaleTwo)
{
    // Points map to 800 x 450 logical units on each axis by itself: x 284 * 800 / 568 = 400 and y
    // 160 * 450 / 320 = 225. The screen scale must not change the result.
    SetScreen(568, 320, 2, 450); // 1136 x 640 pixels
    const std::pair<VtPoint, VtPoint> cases[] = {
        {{0, 0}, {0, 0}},
        {{284, 160}, {400, 225}},
        {{142, 64}, {200, 90}},
    };
    for (const auto& [view, logical] : cases) {
        VtTouch_Reset();
        Send({1, view, view});
        EXPECT_NEAR(logical.x, VtTouch_GetPosition(0).x, 1e-9);
        EXPECT_NEAR(logical.y, VtTouch_GetPosition(0).y, 1e-9);
    }
}

TEST_F(Touch, BadSlotsAndStatesAreRefused)
{
    // Slot 10 is the first past the end. It gives an entry in the free state instead of null, so
    // callers can read the result without a check.
    EXPECT_EQ(VtTouchState_Free, VtTouch_GetInfo(10)->state);
    EXPECT_EQ(VtPoint{}, VtTouch_GetPosition(-1));
    // An unknown state returns 0 and takes no slot.
    EXPECT_EQ(0, VtTouch_Process(7, 0, {1, 1}, {1, 1}));
    EXPECT_EQ(0, BusySlots());
}

port::TouchPoint Point(int phase, double x, double y, double previousX, double previousY)
{
    port::TouchPoint point;
    point.phase = phase;
    point.x = x;
    point.y = y;
    point.previousX = previousX;
    point.previousY = previousY;
    return point;
}

// The scene manager of the engine, with one initialised scene that records touches.
class TouchDispatch : public Touch {
  protected:
    // The scene has to be registered, set and brought up by an event update before it can receive
    // touches. The log is cleared afterwards so that the events of this start-up are not counted.
    TouchDispatch()
    {
        scene = new testsupport::RecordingScene(&log, 0, "S");
        manager->Scene_Register(scene);
        manager->Scene_Set(0, false, true);
        manager->Event_Update();
        log.Clear();
        VtEngine_SetSceneManager(manager.get());
    }
    // The body runs before the members are destroyed, so the engine lets go of the manager while
    // it still exists.
    ~TouchDispatch() override { VtEngine_SetSceneManager(nullptr); }

    int TouchEvents() const { return log.Count("S", VtSceneEvent_Type_Touch); }

    // Declared before the manager and so destroyed after it, which keeps the log the scene points
    // to alive while the manager is torn down.
    testsupport::SceneEventLog log;
    std::unique_ptr<VtSceneManager> manager = std::make_unique<VtSceneManager>();
    testsupport::RecordingScene* scene;
};

TEST_F(TouchDispatch, OnlyBatchesThatChangeTheTableReachTheScene)
{
    struct Step {
        const char* name;
        int phase;
        std::vector<port::TouchPoint> touches;
        int touchEvents;
    };
    // The steps build on one another: the last one moves the touch that the first one began.
    // Phases are numbered apart from states, with 0 for began, 1 for moved and 3 for ended.
    const std::vector<Step> steps{
        {"a touch begins", 0, {Point(0, 10, 10, 10, 10)}, 1},
        {"no touch of the dispatched phase", 1, {Point(0, 10, 10, 10, 10)}, 0},
        {"an end that matches no touch", 3, {Point(3, 300, 300, 300, 300)}, 0},
        {"an unknown phase", 2, {Point(2, 10, 10, 10, 10)}, 0},
        {"the touch moves", 1, {Point(1, 20, 20, 10, 10)}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        log.Clear();
        VtTouch_Dispatch(step.phase, step.touches);
        EXPECT_EQ(step.touchEvents, TouchEvents());
    }
}

TEST_F(TouchDispatch, RefusedTouchesReachNoScene)
{
    scene->AcceptTouches(false);
    VtTouch_Dispatch(0, {Point(0, 10, 10, 10, 10)});
    // The scene's refusal only stops the event; the table has already taken the touch.
    EXPECT_EQ(VtTouchState_Began, VtTouch_GetInfo(0)->state);
    EXPECT_EQ(0, TouchEvents());
}

TEST_F(TouchDispatch, EndedTouchIsReadableInTheNextFrameAndFreeAfterTheNextDispatch)
{
    VtTouch_Dispatch(0, {Point(0, 10, 10, 10, 10)});
    VtTouch_Dispatch(3, {Point(3, 10, 10, 10, 10)});

    // The touch began and ended before any frame ran. The frame's copy must still show it as
    // ended, or a quick tap would go unnoticed.
    VtTouch_BeginFrame();
    EXPECT_EQ(0, VtTouch_FindFirst(VtTouchState_Ended));
    EXPECT_EQ(VtTouchState_Ended, VtTouch_GetLastState());
    VtTouch_EndFrame();

    VtTouch_Dispatch(1, {}); // any phase frees it
    EXPECT_EQ(VtTouchState_Free, VtTouch_GetInfo(0)->state);
    EXPECT_EQ(0, BusySlots());
}

// The main thread moves every finger to the same x at once; a frame must never see two
// fingers apart, nor see its copy change while it runs.
TEST_F(TouchDispatch, FrameSeesAConsistentCopyWhileTheMainThreadDispatches)
{
    // The fingers share an x but stand 20 units apart in y, so each move matches its own slot.
    std::vector<port::TouchPoint> fingers;
    for (int i = 0; i < 5; ++i)
        fingers.push_back(Point(0, 10, 10 + 20 * i, 10, 10 + 20 * i));
    VtTouch_Dispatch(0, fingers);

    std::atomic<bool> stop{false};
    // Counts the frames that saw the fingers apart or saw their copy change. The check waits for
    // the end, when the thread has stopped.
    std::atomic<int> torn{0};
    std::atomic<int> frames{0};
    std::thread frameThread([&] {
        while (!stop) {
            VtTouch_BeginFrame();
            std::vector<double> first;
            for (VtTouch_FindFirst(VtTouchState_Active); !VtTouch_IsEnd(); VtTouch_FindNext())
                first.push_back(VtTouch_GetPosition(VtTouch_GetIndex()).x);
            // Invites the main thread to dispatch between the two reads, which must still agree
            // because both belong to one frame.
            std::this_thread::yield();
            std::vector<double> second;
            for (VtTouch_FindFirst(VtTouchState_Active); !VtTouch_IsEnd(); VtTouch_FindNext())
                second.push_back(VtTouch_GetPosition(VtTouch_GetIndex()).x);
            VtTouch_EndFrame();
            // Requires all five fingers as well, so a frame that catches the table with a touch
            // missing also counts as torn.
            bool together = first.size() == 5;
            for (double x : first)
                together = together && x == first[0];
            if (!together || first != second)
                ++torn;
            ++frames;
        }
    });
    // Runs at least 2000 steps, and longer until 50 frames are done, so a frame thread that starts
    // late still gets its share of overlap.
    for (int step = 1; step <= 2000 || frames < 50; ++step) {
        for (auto& finger : fingers) {
            finger.phase = 1;
            // The old position must be carried over before x changes, since the move is matched by
            // it.
            finger.previousX = finger.x;
            finger.previousY = finger.y;
            // Stays between 10 and 709, inside the 800 units of the screen, so no move turns into
            // an end.
            finger.x = 10 + step % 700;
        }
        VtTouch_Dispatch(1, fingers);
    }
    // The loop in the thread runs until this is set, so it must come before the join.
    stop = true;
    frameThread.join();

    EXPECT_EQ(0, torn.load());
    EXPECT_GT(frames.load(), 0);
}

} // namespace
