/*
 * Feeds scripted touches to a Scroll list and checks its answers, its offset and the target it
 * glides to. A Step is injected into the test host, the list's Touch reads it, and the answer says
 * whether the list took the touch. Dragging moves the offset directly; the release sets a target,
 * and each Update then closes a tenth of the distance to it. Game time has to advance between
 * steps, because the speed of a flick is distance over time.
 */
#include "game/foundation/ui/Scroll.h"

#include "engine/platform/device/VtDevice.h"
#include "port/app/TouchPoint.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/TestAppHost.h"

#include <gtest/gtest.h>

#include <vector>

// A named namespace, so the fixture can carry the class's name as its suite name.
namespace scrolltest {

// These are the phase codes handed to InjectTouch; note that ended is 3, not 2.
constexpr int kBegan = 0, kMoved = 1, kEnded = 3;

struct Step {
    int phase;
    double x, y;
};

class Scroll : public ::testing::Test {
  protected:
    Scroll()
    {
        // The logical screen is the host's 800 x 480 points.
        VtDevice_SetApplication(nullptr, nullptr);
        VtDevice_SetOrientation(3);
        VtDevice_SetLogicalScreen(1, 800, 480);
    }

    // Each step comes `seconds` of game time after the one before; returns Touch's answers.
    std::vector<bool> Run(const std::vector<Step>& steps, double seconds = 0.1)
    {
        std::vector<bool> taken;
        for (const Step& step : steps) {
            // The clock moves before the touch is injected, so the list sees the new time when it
            // handles the step.
            clock.Frame(seconds);
            port::TouchPoint point;
            point.x = step.x;
            point.y = step.y;
            // A new touch has no earlier point, so it reports its own position as the previous one
            // and the jump from the last stroke does not look like movement.
            point.previousX = step.phase == kBegan ? step.x : m_last.x;
            point.previousY = step.phase == kBegan ? step.y : m_last.y;
            m_last = VtPoint::Make(step.x, step.y);
            host.InjectTouch(step.phase, {point});
            taken.push_back(list.Touch());
        }
        return taken;
    }

    // A vertical stroke at x = 150 through the given heights, then a release at `releaseY`.
    std::vector<bool> Stroke(const std::vector<double>& ys, double releaseY)
    {
        // ys must not be empty, since its first entry is where the touch begins. The result holds
        // one answer per height plus one for the release.
        std::vector<Step> steps{{kBegan, 150, ys.front()}};
        for (size_t i = 1; i < ys.size(); ++i)
            steps.push_back({kMoved, 150, ys[i]});
        steps.push_back({kEnded, 150, releaseY});
        return Run(steps);
    }

    // Members are built before the constructor body runs, so the host is there when the device
    // calls set up the screen.
    testsupport::TestAppHost host{800, 480};
    testsupport::FrameClock clock;
    ::Scroll list;

  private:
    VtPoint m_last;
};

TEST_F(Scroll, AnAxisWithoutMoreContentThanViewNeverMoves)
{
    const double contentHeights[] = {200, 150, 0};
    for (double height : contentHeights) {
        // The arguments are position, view size, content size, glide speed and whether the list is
        // bounded. The heights tried are equal to the view, smaller than it, and zero.
        list.Init(100, 100, 200, 200, 200, height, 30, false);
        const std::vector<bool> taken = Stroke({250, 230, 210, 190, 170}, 150);
        EXPECT_EQ(std::vector<bool>(taken.size(), false), taken) << "content height " << height;
        list.Update();
        EXPECT_EQ(VtPoint(), list.GetOffset());
    }
}

TEST_F(Scroll, ATapIsNotTakenButADragIsAlsoAtItsRelease)
{
    list.Init(100, 100, 200, 200, 200, 1000, 30, false);
    // The touch that begins is never claimed, so a tap without movement stays free for whatever
    // lies under the list.
    EXPECT_EQ((std::vector<bool>{false, false}), Run({{kBegan, 150, 150}, {kEnded, 150, 150}}));
    EXPECT_EQ((std::vector<bool>{false, true, true, true}), Stroke({250, 244, 238}, 238));
    EXPECT_EQ(12, list.GetOffset().y) << "the content follows the finger";

    list.Init(100, 100, 200, 200, 1000, 200, 30, false);
    const std::vector<bool> horizontal =
        Run({{kBegan, 250, 150}, {kMoved, 240, 150}, {kMoved, 230, 150}, {kEnded, 230, 150}});
    EXPECT_EQ((std::vector<bool>{false, true, true, true}), horizontal);
    EXPECT_EQ(20, list.GetOffset().x);
    EXPECT_EQ(0, list.GetOffset().y);
}

TEST_F(Scroll, ABoundedListReleasedBeyondAnEndSnapsBack)
{
    list.Init(100, 100, 200, 200, 200, 1000, 30, true);
    // The finger goes down 20 units from the top end, so the offset becomes -20 and the nearest
    // allowed position is 0.
    Stroke({150, 155, 160, 165, 170}, 170);
    EXPECT_EQ(-20, list.GetOffset().y);
    EXPECT_EQ(0, list.GetTarget().y);
    list.Update();
    EXPECT_DOUBLE_EQ(-18, list.GetOffset().y) << "10 % a frame";
    // The remaining distance shrinks by a tenth each frame and approaches 0 without a last jump,
    // hence the tolerance below.
    for (int frame = 0; frame < 200; ++frame)
        list.Update();
    EXPECT_NEAR(0, list.GetOffset().y, 0.01);

    // The same at the far end: 790 + 20 = 810 against a limit of 1000 - 200 = 800, and the first
    // update takes back 1 of the 10 units.
    list.SetOffset(0, 790);
    Stroke({170, 165, 160, 155, 150}, 150);
    EXPECT_EQ(810, list.GetOffset().y);
    EXPECT_EQ(800, list.GetTarget().y) << "content - view";
    list.Update();
    EXPECT_DOUBLE_EQ(809, list.GetOffset().y);
}

TEST_F(Scroll, AFlickGlidesAndOnlyTheLastStrokeCounts)
{
    list.Init(100, 100, 200, 200, 200, 1000, 30, false);
    // 60 units in 0.5 s: 120 units/s, kept at 30 % a step: 36 + 10.8 + 3.24 + 0.972 + 0.2916.
    EXPECT_EQ(true, Stroke({290, 280, 270, 260, 250}, 230).back());
    // The release at 230 counts for the speed but does not move the content: the offset stops at
    // 290 - 250 = 40.
    EXPECT_EQ(40, list.GetOffset().y);
    // The glide of 51.3036 is cut to whole units.
    EXPECT_EQ(40 + 51, list.GetTarget().y);
    list.Update();
    EXPECT_DOUBLE_EQ(45.1, list.GetOffset().y);

    // Up to 250, back down from 260: the measure restarts at 260; -40 units in 0.2 s
    // (-200 units/s, a glide of -85.65).
    list.SetOffset(0, 0);
    // The offset sums the whole stroke up to the last move, 290 - 280 = 10, while the speed covers
    // the part after the turn.
    Stroke({290, 270, 250, 260, 280}, 300);
    EXPECT_EQ(10, list.GetOffset().y);
    EXPECT_EQ(10 - 85, list.GetTarget().y);
}

TEST_F(Scroll, ASpeedOutsideTheRangeBehavesAs30)
{
    // 0 and 100 themselves are outside the range. 120 units/s at 30 gives the target of 40 + 51 =
    // 91.
    const double speeds[] = {0, 100, -5, 250, 30};
    for (double speed : speeds) {
        list.Init(100, 100, 200, 200, 200, 1000, speed, false);
        Stroke({290, 280, 270, 260, 250}, 230);
        EXPECT_EQ(91, list.GetTarget().y) << "speed " << speed;
    }
    // At 50 the first term alone is 60, already more than the whole glide at 30.
    list.Init(100, 100, 200, 200, 200, 1000, 50, false);
    Stroke({290, 280, 270, 260, 250}, 230);
    EXPECT_NE(91, list.GetTarget().y);
}

TEST_F(Scroll, TheBoundedHorizontalFlickIsLimitedByTheScreenHeight)
{
    list.Init(0, 100, 800, 100, 10000, 100, 30, true);
    // 790 units in 1.25 s, limited to 480 (384 units/s): 115.2 + 34.56 + 10.368 + 3.1104 + 0.93312 +
    // 0.279936; the screen width alone would give 632 units/s and a glide of 270.
    Run({{kBegan, 790, 150},
         {kMoved, 590, 150},
         {kMoved, 390, 150},
         {kMoved, 190, 150},
         {kMoved, 10, 150},
         {kEnded, 0, 150}},
        0.25);
    // The last move ends at 10, so the offset is 790 - 10 = 780. The target of 944 lies far below
    // the end at 10000 - 800 = 9200, so the bound plays no part.
    EXPECT_EQ(780, list.GetOffset().x);
    EXPECT_EQ(780 + 164, list.GetTarget().x);
}

TEST_F(Scroll, SizesAndDirectMoves)
{
    list.Init(10, 20, 100, 50, 300, 400, 30, true);
    list.AddViewSize(5, 5);
    list.AddContentSize(10, 0);
    EXPECT_EQ(VtPoint::Make(105, 55), list.GetViewSize());
    EXPECT_EQ(VtPoint::Make(310, 400), list.GetContentSize());
    list.SetPosition(30, 40);
    EXPECT_EQ(30, list.GetViewRect().x);
    // Offset and target move together, so a later Update has no distance left to close.
    list.ScrollBy(7, 9);
    EXPECT_EQ(VtPoint::Make(7, 9), list.GetOffset());
    EXPECT_EQ(list.GetOffset(), list.GetTarget()) << "no glide";
}

} // namespace scrolltest
