#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/startup/SceneUpdate.h"
#include "tests/support/app/SceneHostHarness.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SceneHostHarness;

// 60 frames of delay, two steps, the fade-in (0.12 s and one more update), the 2 s hold
// and its extra update, the fade-out, then the hand-over applied in the next frame.
constexpr int kHostFrame = 60 + 2 + 9 + 121 + 9 + 1;

bool IsWhite(const testsupport::Rgba& p)
{
    return p.r > 250 && p.g > 250 && p.b > 250;
}
bool IsBlack(const testsupport::Rgba& p)
{
    return p.r < 5 && p.g < 5 && p.b < 5;
}

// Runs until the host has a game scene; returns the frame it appeared in, or -1.
int RunUntilHosted(SceneHostHarness& harness, int limit)
{
    while (harness.FrameCount() < limit) {
        harness.Frame();
        if (RXProjectSceneMain::GetInstance()->GetGameScene())
            return harness.FrameCount();
    }
    return -1;
}

TEST(LogoScene, BlackThenLogoOnWhiteThenHandsOverToTheStartUpScene)
{
    SceneHostHarness harness;
    harness.Start(VantrelSceneLogo::kSceneId);
    harness.Frames(60);
    EXPECT_TRUE(IsBlack(harness.PixelAt(5, 5))) << "60 black frames";
    EXPECT_TRUE(IsBlack(harness.PixelAt(400, 240)));
    EXPECT_EQ(0, VantrelSceneLogo::GetInstance()->GetStep());

    harness.Frames(12);
    EXPECT_EQ(3, VantrelSceneLogo::GetInstance()->GetStep()) << "the 0.12 s fade-in is over";
    harness.Frames(60);
    EXPECT_TRUE(IsWhite(harness.PixelAt(5, 5))) << "white around the logo";
    const testsupport::Rgba logo = harness.PixelAt(400, 240);
    EXPECT_FALSE(IsWhite(logo)) << "the logo is drawn in the middle";
    EXPECT_EQ(nullptr, RXProjectSceneMain::GetInstance()->GetGameScene());

    const int hosted = RunUntilHosted(harness, 400);
    ASSERT_GT(hosted, 0) << "no hand-over";
    EXPECT_NEAR(kHostFrame, hosted, 3);
    EXPECT_NE(nullptr, dynamic_cast<SceneUpdate*>(RXProjectSceneMain::GetInstance()->GetGameScene()));
    EXPECT_FALSE(RXProjectSceneMain::GetInstance()->IsSwitching()) << "the first scene comes without a fade";
    EXPECT_EQ(1, RXProjectSceneMain::GetInstance()->GetSceneIndex());
    EXPECT_TRUE(harness.Log().Contains("RXProjectSceneMain : game-scene host started"));
}

// A restart at the first scene from a battle whose pause menu holds the game clock.
TEST(LogoScene, HandsOverWhenTheGameClockWasHeld)
{
    SceneHostHarness harness;
    TimeManager::GetInstance()->Pause();
    harness.Start(VantrelSceneLogo::kSceneId);
    EXPECT_NEAR(kHostFrame, RunUntilHosted(harness, 400), 3);
    EXPECT_TRUE(TimeManager::GetInstance()->IsRunning());
}

TEST(LogoScene, CorruptLogoLeavesAWhiteScreenThatStillHandsOver)
{
    SceneHostHarness harness;
    testsupport::TestRoots::WriteFile(harness.Bundle() + "/logo.vt", std::string("VT\0\0\xff\xff\xff\x7f", 8));
    harness.Start(VantrelSceneLogo::kSceneId);
    harness.Frames(130);
    EXPECT_TRUE(IsWhite(harness.PixelAt(400, 240)));
    EXPECT_TRUE(IsWhite(harness.PixelAt(5, 5)));
    EXPECT_GT(RunUntilHosted(harness, 400), 0);
    EXPECT_TRUE(harness.Log().Contains("VtSpriteNData : [logo.vt] damaged sprite file"));
}

} // namespace
