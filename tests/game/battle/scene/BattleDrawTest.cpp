// The battle's frame on the offscreen surface: the loading bar split at its marker, the
// pickup notice under the top bar, the fade over the whole frame, a clean screen under each
// frame of play, and nothing at all once the battle has left play.

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/BattleSprites.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using testsupport::BattleSprites;
using testsupport::BattleWorld;
using testsupport::ColourArea;
using testsupport::Rgba;

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kBarBandTop = kHeight - 64;

class BattleDrawTest : public BattleSceneTest {
  protected:
    BattleDrawTest() : BattleSceneTest(Pixels::Read) {}

    ColourArea Find(int spriteId, int symbol, int x = 0, int y = 0, int width = kWidth, int height = kHeight)
    {
        return testsupport::FindColour(m_world.Gl(), x, y, width, height, BattleSprites::Color(spriteId, symbol));
    }

    // The next frame, over a white surface.
    std::vector<uint8_t> FrameOverWhite()
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        m_world.Frame();
        return m_world.Gl().ReadPixels();
    }

    static bool AllWhite(const std::vector<uint8_t>& pixels)
    {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            if (pixels[i] != 255 || pixels[i + 1] != 255 || pixels[i + 2] != 255)
                return false;
        }
        return true;
    }
};

TEST_F(BattleDrawTest, TheLoadingBarIsFilledUpToItsMarkerAndEmptyAfterIt)
{
    // Without an owned army unit nobody walks on the marker.
    for (int army = 0; army < UserDataManager::kArmyCount; ++army)
        UserDataManager::GetInstance()->GetArmy(army)->owned = 0;
    ASSERT_NE(nullptr, StartStage(1, 1));
    bool seenInside = false;
    for (int frame = 0; frame < 400; ++frame) {
        m_world.Frame();
        const SceneGame* battle = BattleWorld::Battle();
        if (!battle || battle->GetState() != SceneGame::kLoading)
            break;
        // The bar's band at the bottom: reading the whole frame three times a frame is slow.
        const ColourArea filled = Find(BattleSprites::kLoadingSet, 0, 0, kBarBandTop);
        const ColourArea empty = Find(BattleSprites::kLoadingSet, 1, 0, kBarBandTop);
        const ColourArea marker = Find(BattleSprites::kLoadingSet, 2, 0, kBarBandTop);
        if (filled.count == 0 || empty.count == 0)
            continue;
        seenInside = true;
        // Both halves lie on the bottom edge and meet under the marker.
        EXPECT_EQ(kHeight - 16 - 8, filled.bounds.top) << "frame " << frame;
        EXPECT_EQ(200, filled.bounds.left) << "frame " << frame;
        EXPECT_EQ(599, empty.bounds.right) << "frame " << frame;
        ASSERT_GT(marker.count, 0) << "frame " << frame;
        EXPECT_NEAR(marker.bounds.left, filled.bounds.right + 1, 1) << "frame " << frame;
        EXPECT_NEAR(marker.bounds.right + 1, empty.bounds.left, 1) << "frame " << frame;
        EXPECT_NEAR((filled.bounds.right + 1 + empty.bounds.left) / 2.0, marker.centreX, 1.0) << "frame " << frame;
    }
    EXPECT_TRUE(seenInside) << "the marker never stood inside the bar";
}

TEST_F(BattleDrawTest, APickedItemIsAnnouncedUnderTheTopBar)
{
    SceneGame* battle = PlayStage(1, 1);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    ItemData item;
    item.kind = 1;
    item.grade = 2;
    item.itemLevel = 3;
    std::strcpy(item.name, "Acorn");
    battle->CollectDrop(&item, 0);
    // The swell is over after 0.2 s.
    m_world.Frames(20);
    const ColourArea frame = Find(BattleSprites::kUnitSet, 49, 0, 60, kWidth, 100);
    ASSERT_GT(frame.count, 0);
    EXPECT_NEAR(400.0, frame.centreX, 1.0);
    EXPECT_NEAR(105.0, frame.centreY, 1.0);
    const ColourArea count = Find(BattleSprites::kUnitSet, 23, 0, 60, kWidth, 100);
    ASSERT_GT(count.count, 0) << "kinds 0 to 4 show the count symbol";
    EXPECT_NEAR(400.0 - 129, count.centreX, 1.0);
    EXPECT_EQ(0, Find(BattleSprites::kUnitSet, 140, 0, 60, kWidth, 100).count);
}

TEST_F(BattleDrawTest, TheFadeDarkensTheFrameByItsAlpha)
{
    SceneGame* battle = PlayStage(1, 1);
    ASSERT_NE(nullptr, battle);
    const std::vector<uint8_t> covered = FrameOverWhite();
    ASSERT_GE(battle->GetFade().GetX(), 1.0f);
    for (size_t i = 0; i + 3 < covered.size(); i += 4)
        ASSERT_EQ(0, covered[i] + covered[i + 1] + covered[i + 2]) << "an alpha of 1 or more covers everything";

    // A frame of the intro with the fade near half way, then the first clear frame.
    std::vector<uint8_t> faded;
    float alpha = 0.0f;
    for (int frame = 0; frame < 200 && battle->GetBattlePhase() == SceneGame::kIntro; ++frame) {
        m_world.Frame();
        const float x = battle->GetFade().GetX();
        if (faded.empty() && x > 0.3f && x < 0.7f) {
            faded = m_world.Gl().ReadPixels();
            alpha = x;
        }
    }
    ASSERT_FALSE(faded.empty());
    ASSERT_TRUE(RunToFighting());
    m_world.Frame();
    ASSERT_LE(battle->GetFade().GetX(), 0.0f);
    const std::vector<uint8_t> clear = m_world.Gl().ReadPixels();
    // The world moves with the intro's zoom; what stands still (the interface) shows the
    // clear colour darkened by the fade's alpha.
    int darkened = 0;
    int unchanged = 0;
    for (size_t i = 0; i + 3 < clear.size(); i += 4) {
        if (clear[i] + clear[i + 1] + clear[i + 2] < 150)
            continue;
        bool asFaded = true;
        bool asClear = true;
        for (size_t c = 0; c < 3; ++c) {
            asFaded = asFaded && std::abs(clear[i + c] * (1.0 - alpha) - faded[i + c]) <= 3.0;
            asClear = asClear && std::abs(clear[i + c] - faded[i + c]) <= 3;
        }
        darkened += asFaded;
        unchanged += asClear;
    }
    EXPECT_GT(darkened, 1000);
    EXPECT_GT(darkened, 10 * unchanged) << "alpha " << alpha;
}

// The test stage has no backdrop: without a clear, the sky would keep whatever was drawn
// before (the white here, trails of moving units in a window).
TEST_F(BattleDrawTest, AFrameOfPlayStartsFromACleanScreen)
{
    ASSERT_NE(nullptr, PlayStage(1, 1));
    ASSERT_TRUE(RunToFighting());
    const std::vector<uint8_t> pixels = FrameOverWhite();
    size_t white = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        white += pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255;
    EXPECT_LT(white, pixels.size() / 4 / 100) << "white pixels of the earlier frame";
}

TEST_F(BattleDrawTest, ABattleLeftOutOfPlayDrawsNothing)
{
    SceneGame* battle = PlayStage(1, 1);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    EXPECT_FALSE(AllWhite(FrameOverWhite()));
    // As when the pause menu's quit or retry is chosen.
    battle->SetInPlay(false);
    EXPECT_TRUE(AllWhite(FrameOverWhite()));
}

TEST_F(BattleDrawTest, ABattleThatChangedSceneDrawsNothing)
{
    SceneGame* battle = PlayStage(1, 1);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    auto drawnOverWhite = [this, battle] {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        battle->Draw(0);
        return m_world.Gl().ReadPixels();
    };
    EXPECT_FALSE(AllWhite(drawnOverWhite()));
    // The scene stays where it is while the next one would be built.
    battle->SetChangeSceneCallback(nullptr);
    battle->ChangeScene(kResultScene);
    EXPECT_TRUE(AllWhite(drawnOverWhite()));
}

} // namespace
