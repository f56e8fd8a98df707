/*
 * Drives a PetLevelup frame by frame and checks both what its getters report and what reaches the
 * screen, from the blank picture before the first update to the tap that ends it. The fixture
 * writes two pet sprite sets, then its helpers tick the clocks, update, draw on white and probe
 * single pixels against the fixture colours. Waits for a state are bounded by game time or a frame
 * count, so a presentation that gets stuck fails a test instead of hanging it.
 */
#include "game/lobby/PetLevelup.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;

// SetUp writes the set of pet 2 with the pose and that of pet 3 without it.
constexpr int kPosedPet = 2;
constexpr int kPlainPet = 3;
constexpr double kCentreX = 400, kCentreY = 240;

// The match is exact and leaves alpha out, so a blended or half-faded pixel does not count.
bool Same(const testsupport::Rgba& pixel, uint8_t r, uint8_t g, uint8_t b)
{
    return pixel.r == r && pixel.g == g && pixel.b == b;
}

class PetLevelUp : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test draws with a
        // missing set.
        ASSERT_TRUE(LobbySpriteFixtures::WritePetSet(env.Bundle(), kPosedPet, true));
        ASSERT_TRUE(LobbySpriteFixtures::WritePetSet(env.Bundle(), kPlainPet, false));
    }

    // One frame as the result screen runs it: clocks, update, then drawn on white.
    void Frame(PetLevelup& presentation)
    {
        env.Tick();
        presentation.Update();
        Draw(presentation);
    }
    void Draw(PetLevelup& presentation)
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        presentation.Draw();
    }
    // Frames until `done`, at most `seconds` of game time; false when it never held.
    bool FramesUntil(PetLevelup& presentation, const std::function<bool()>& done, double seconds)
    {
        // The condition is tested before each frame, so nothing is drawn when it already holds;
        // the test after the loop covers the last frame.
        for (double t = 0; t < seconds; t += LobbyTestEnvironment::kFrameSeconds) {
            if (done())
                return true;
            Frame(presentation);
        }
        return done();
    }
    void TouchDown(PetLevelup& presentation)
    {
        // Both phases are handed over without a frame between them, so the whole tap falls between
        // two updates.
        env.Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(kCentreX, kCentreY));
        presentation.Touch();
        env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(kCentreX, kCentreY));
        presentation.Touch();
    }
    bool ShowsBackground()
    {
        const auto frame = testsupport::PopupSheet::kServiceColour;
        // The probe lies 150 left of the centre and 10 below the top edge that a background
        // centred on (400, 240) would have.
        return Same(env.PixelAt(kCentreX - 150, kCentreY - testsupport::PopupSheet::kServiceHeight / 2 + 10), frame.r,
                    frame.g, frame.b);
    }
    bool ShowsPet()
    {
        const LobbySpriteFixtures::Box pose = LobbySpriteFixtures::PetPoseBox();
        const testsupport::BoxColor colour = LobbySpriteFixtures::PetPoseColor();
        return Same(env.PixelAt(kCentreX, kCentreY + pose.height / 2.0), colour.r, colour.g, colour.b);
    }

    LobbyTestEnvironment env;
};

TEST_F(PetLevelUp, DrawsNothingBeforeItsFirstUpdateThenThePetOnItsBackground)
{
    PetLevelup presentation(kPosedPet, 1, 2);
    // No tick or update comes first, so this draws the state left by the constructor.
    Draw(presentation);
    EXPECT_TRUE(Same(env.PixelAt(kCentreX, kCentreY), 255, 255, 255));
    EXPECT_FALSE(ShowsBackground());
    Frame(presentation);
    EXPECT_TRUE(ShowsBackground());
    EXPECT_TRUE(ShowsPet());
}

TEST_F(PetLevelUp, KeepsTheOldLookUntilTheFadeOutEndsAndPopsInWithTheNewOne)
{
    PetLevelup presentation(kPosedPet, 1, 2);
    int lastOldState = -1;
    ASSERT_TRUE(FramesUntil(
        presentation,
        [&] {
            // The predicate runs before every frame, so this keeps the last state seen while level
            // 1 was still worn; -1 would mean it was never seen.
            if (presentation.GetDressedLevel() == 1)
                lastOldState = presentation.GetState();
            return presentation.GetState() == 6;
        },
        5.0));
    EXPECT_EQ(3, lastOldState) << "re-dressed only after the fade-out";
    EXPECT_EQ(2, presentation.GetDressedLevel());
    EXPECT_FLOAT_EQ(1.0f, presentation.GetAlpha());
    EXPECT_TRUE(FramesUntil(
        presentation, [&] { return presentation.GetScale() == 1.0f; }, 0.3));
}

TEST_F(PetLevelUp, OnlyATapOnceTheGlowShowsEndsIt)
{
    PetLevelup presentation(kPosedPet, 1, 2);
    // Each state before 6 gets a tap that must be ignored; 600 frames bound the loop.
    for (int frame = 0; presentation.GetState() < 6 && frame < 600; ++frame) {
        TouchDown(presentation);
        ASSERT_TRUE(presentation.IsActive()) << "state " << presentation.GetState();
        Frame(presentation);
    }
    ASSERT_EQ(6, presentation.GetState());
    // Left alone, the glow keeps turning (past one 3.5 s turn) and it never ends.
    float lastAngle = presentation.GetGlowAngle();
    bool restarted = false;
    for (int frame = 0; frame < 300; ++frame) {
        Frame(presentation);
        // The angle grows during a turn, so a reading below the previous one means a new turn has
        // begun.
        restarted = restarted || presentation.GetGlowAngle() < lastAngle;
        lastAngle = presentation.GetGlowAngle();
    }
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(presentation.IsActive());
    TouchDown(presentation);
    EXPECT_FALSE(presentation.IsActive());
    Draw(presentation);
    EXPECT_TRUE(Same(env.PixelAt(kCentreX, kCentreY), 255, 255, 255)) << "nothing is drawn once it has ended";
}

TEST_F(PetLevelUp, APetWithoutItsPoseShowsOnlyTheBackgroundGlowAndStamp)
{
    PetLevelup presentation(kPlainPet, 1, 2);
    ASSERT_TRUE(FramesUntil(
        presentation, [&] { return presentation.GetState() == 6; }, 5.0));
    Frame(presentation);
    EXPECT_TRUE(ShowsBackground());
    EXPECT_FALSE(ShowsPet());
}

} // namespace
