#include "game/items/popups/PopupItemUpgradeRoulette.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtRandom.h"
#include "game/foundation/resources/SoundManager.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::ItemSoundList;
using testsupport::LobbySpriteFixtures;

constexpr int kTick = 65;
constexpr int kFailureStop = 98;
constexpr int kStop = 99;
// The wheel's pivot: the screen centre, lowered by half the 40-high title and 5.
constexpr double kPivotX = 400.0;
constexpr double kPivotY = 265.0;
constexpr double kMarkerRadius = 100.0;
constexpr double kPi = 3.14159265358979323846;

// What one spin did: the sounds heard, update by update, and the landing it logged.
struct Spin {
    int updates = 0;
    int ticks = 0;
    int stopSound = 0;
    // From the log line "angle, distance, angle + distance" at the start of the slow-down.
    double slowDownAngle = -1.0;
    double target = -1.0;
};

// Degrees from `from` to `to` going forward, in (-180, 180].
double Ahead(double from, double to)
{
    double d = std::fmod(to - from, 360.0);
    if (d <= -180.0)
        d += 360.0;
    if (d > 180.0)
        d -= 360.0;
    return d;
}

class Roulette : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(ItemSoundList::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    }

    static bool Heard(int sound)
    {
        return testsupport::SoundStateReader::PlayingCount(ItemSoundList::FileName(sound).c_str()) > 0;
    }

    // One frame of the game clock and one update, noting the sounds it played.
    void Step(Spin* spin)
    {
        SoundManager::GetInstance()->StopAllSounds();
        env.Tick();
        wheel.Update();
        ++spin->updates;
        spin->ticks += Heard(kTick) ? 1 : 0;
        for (int stop : {kFailureStop, kStop}) {
            if (Heard(stop))
                spin->stopSound = stop;
        }
    }

    // Updates (without drawing) until a stop sound plays; reads the landing from the log.
    Spin SpinToStop()
    {
        Spin spin;
        const size_t logged = env.Log().Lines().size();
        while (spin.stopSound == 0 && spin.updates < 1000)
            Step(&spin);
        const std::vector<std::string> lines = env.Log().Lines();
        for (size_t i = logged; i < lines.size(); ++i) {
            double angle = 0, distance = 0, sum = 0;
            if (std::sscanf(lines[i].c_str(), "%lf, %lf, %lf", &angle, &distance, &sum) == 3) {
                spin.slowDownAngle = angle;
                spin.target = distance - (360.0 - angle) - 720.0;
            }
        }
        return spin;
    }

    void Start(int mode, int code, uint32_t seed)
    {
        wheel.Init();
        VtRandom::Initialize(seed);
        wheel.SetMode(mode);
        wheel.SetResult(code);
    }

    void Draw()
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        wheel.Draw();
    }

    // The wheel's turn read from where its marker (a box 100 above the pivot when unturned)
    // was drawn, clockwise from straight up.
    double DrawnAngle(int mode)
    {
        Draw();
        const int marker = mode == 3 || mode == 4 ? 247 : LobbySpriteFixtures::kFirstWheelFrame + 1;
        const testsupport::ColourArea area =
            testsupport::FindColour(env.Gl(), 280, 145, 240, 240, LobbySpriteFixtures::ItemPopupColor(marker));
        EXPECT_GT(area.count, 50) << "the marker of mode " << mode;
        const double degrees = std::atan2(area.centreX - kPivotX, kPivotY - area.centreY) * 180.0 / kPi;
        EXPECT_NEAR(kMarkerRadius, std::hypot(area.centreX - kPivotX, area.centreY - kPivotY), 1.0);
        return degrees < 0 ? degrees + 360.0 : degrees;
    }

    testsupport::LobbyTestEnvironment env;
    PopupItemUpgradeRoulette wheel;
};

// Where each result lands: fixed angles for codes 0 to 2, a spread for the shop's codes; the
// wheel rests a degree or two past its target. Several seeds cover the spreads.
TEST_F(Roulette, EachResultLandsOnItsAngleWithItsStopSound)
{
    const struct {
        int mode, code;
        double lowest, highest;
        int stopSound;
        int seeds;
    } cases[] = {
        {0, 2, 90, 90, kFailureStop, 1}, {1, 1, 0, 0, kStop, 1},    {2, 0, 0, 0, kStop, 1},  {0, 7, 0, 0, kStop, 1},
        {3, 3, 80, 319, kStop, 4},       {3, 4, 25, 64, kStop, 4},  {3, 5, 2, 5, kStop, 4},  {4, 4, 30, 289, kStop, 4},
        {4, 5, 7, 16, kStop, 4},         {0, 3, 80, 319, kStop, 2}, {2, 5, 7, 16, kStop, 2},
    };
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= static_cast<uint32_t>(c.seeds); ++seed) {
            const std::string name = "mode " + std::to_string(c.mode) + ", code " + std::to_string(c.code) + ", seed " +
                                     std::to_string(seed);
            Start(c.mode, c.code, seed);
            const Spin spin = SpinToStop();
            ASSERT_EQ(c.stopSound, spin.stopSound) << name;
            EXPECT_GE(spin.target, c.lowest - 0.01) << name;
            EXPECT_LE(spin.target, c.highest + 0.01) << name;
            EXPECT_NEAR(std::round(spin.target), spin.target, 0.01) << name << ": a whole degree";
            const double past = Ahead(spin.target, DrawnAngle(c.mode));
            EXPECT_GE(past, -0.5) << name;
            EXPECT_LE(past, 2.5) << name;
        }
    }
}

// The code is read when the slow-down begins: a later one (a slow reply) does not move the
// landing, and the wheel lands for the code it had (0: straight up, sound 99).
TEST_F(Roulette, ACodeSetAfterTheSlowDownBeganDoesNotMoveTheLanding)
{
    Start(0, 0, 5);
    Spin spin;
    const size_t logged = env.Log().Lines().size();
    while (env.Log().Lines().size() == logged && spin.updates < 1000)
        Step(&spin);
    wheel.SetResult(2);
    while (spin.stopSound == 0 && spin.updates < 1000)
        Step(&spin);
    EXPECT_EQ(kStop, spin.stopSound);
    const double past = Ahead(0.0, DrawnAngle(0));
    EXPECT_GE(past, -0.5);
    EXPECT_LE(past, 2.5);
}

// After the stop the code is 0 again: a second spin of the same wheel (as the pet view does)
// without a new code lands straight up with sound 99.
TEST_F(Roulette, InitOnAStoppedWheelSpinsAgainWithTheCodeCleared)
{
    Start(3, 4, 6);
    const Spin first = SpinToStop();
    ASSERT_EQ(kStop, first.stopSound);
    ASSERT_GE(first.target, 25.0);
    wheel.Init();
    const Spin second = SpinToStop();
    EXPECT_EQ(kStop, second.stopSound);
    EXPECT_NEAR(0.0, second.target, 0.01);
    EXPECT_GT(second.updates, 200) << "a whole spin: acceleration, two seconds at top speed, slow-down";
    const double past = Ahead(0.0, DrawnAngle(3));
    EXPECT_GE(past, -0.5);
    EXPECT_LE(past, 2.5);
}

// The stop time and the finished flag belong to drawing: updates alone never finish the
// wheel; the first draw after the stop starts the one-second white fade.
TEST_F(Roulette, OnlyDrawingFinishesTheWheelOneSecondAfterTheStop)
{
    Start(1, 1, 7);
    ASSERT_EQ(kStop, SpinToStop().stopSound);
    Spin after;
    for (int i = 0; i < 180; ++i)
        Step(&after);
    EXPECT_FALSE(wheel.IsFinished());
    Draw();
    EXPECT_FALSE(wheel.IsFinished());
    // A point of the background frame that nothing else covers.
    const testsupport::Rgba fadeStart = env.PixelAt(250, 400);
    EXPECT_EQ(LobbySpriteFixtures::ItemPopupColor(0).g, fadeStart.g) << "no white yet";
    for (int i = 0; i < 30; ++i)
        env.Tick();
    Draw();
    EXPECT_GT(env.PixelAt(250, 400).g, fadeStart.g + 60) << "half white after half a second";
    for (int i = 0; i < 27; ++i)
        env.Tick();
    Draw();
    EXPECT_FALSE(wheel.IsFinished()) << "0.95 s after the stop";
    for (int i = 0; i < 6; ++i)
        env.Tick();
    Draw();
    EXPECT_TRUE(wheel.IsFinished()) << "1.05 s after the stop";
    const testsupport::Rgba white = env.PixelAt(250, 400);
    EXPECT_TRUE(white.r == 255 && white.g == 255 && white.b == 255);
}

// The pointer ticks once each time the wheel enters a peg's band (35 to 54 degrees of each
// 90): during the slow-down, from the logged angle to where it rests, and also while it
// creeps through the last band at a fraction of a degree per update.
TEST_F(Roulette, TheTickPlaysOncePerPegHoweverSlowTheWheel)
{
    const struct {
        int mode, code;
        uint32_t seed;
    } cases[] = {{0, 2, 8}, {3, 4, 9}, {3, 4, 10}, {4, 4, 11}};
    for (const auto& c : cases) {
        const std::string name = "mode " + std::to_string(c.mode) + ", seed " + std::to_string(c.seed);
        Start(c.mode, c.code, c.seed);
        Spin spin;
        const size_t logged = env.Log().Lines().size();
        while (env.Log().Lines().size() == logged && spin.updates < 1000)
            Step(&spin);
        double slowDownAngle = 0, distance = 0, sum = 0;
        ASSERT_EQ(3, std::sscanf(env.Log().Lines().back().c_str(), "%lf, %lf, %lf", &slowDownAngle, &distance, &sum));
        Spin slowDown;
        while (slowDown.stopSound == 0 && slowDown.updates < 1000)
            Step(&slowDown);
        // The angle grows from the logged one through two more turns to the resting one.
        const double rest = DrawnAngle(c.mode);
        const double end = slowDownAngle + distance - std::fmod(slowDownAngle + distance, 360.0) + rest;
        int pegs = 0;
        for (int peg = 35; peg <= end; peg += 90)
            pegs += peg > slowDownAngle ? 1 : 0;
        EXPECT_EQ(pegs, slowDown.ticks) << name << ": from " << slowDownAngle << " to " << end;
        Spin still;
        for (int i = 0; i < 60; ++i)
            Step(&still);
        EXPECT_EQ(0, still.ticks) << name << ": at rest";
    }
}

TEST_F(Roulette, TheCallersRecordIsKeptAsItIs)
{
    int record = 42;
    wheel.SetUpgradeResult(&record);
    Start(0, 1, 12);
    SpinToStop();
    EXPECT_EQ(&record, wheel.GetUpgradeResult());
    EXPECT_EQ(42, record);
}

} // namespace
