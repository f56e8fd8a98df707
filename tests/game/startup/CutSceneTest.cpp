/*
 * Plays short scripted movies through CutScene and checks what is drawn, when the movie stops and
 * which scene it asks for next. Play writes a script into the bundle and builds the scene, which
 * reads the script only once it runs. Run then advances the clock, updates and draws, in that
 * order. Results are read from single pixels of a redrawn screen, from the log and from a list
 * filled by the scene-change callback. That list and CutScene::RequestedScene are shared by all
 * tests, so SetUp resets both.
 */
#include "game/startup/CutScene.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/TimeManager.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/scripts/CreditScriptWriter.h"
#include "tests/support/scripts/MovieScriptWriter.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"
#include "tests/support/tables/MapFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::CreditScriptWriter;
using testsupport::MovieScriptWriter;
using testsupport::PopupTestEnvironment;
using testsupport::Rgba;
using testsupport::StartupSpriteFixtures;
using testsupport::TestRoots;

// Global because the scene takes a plain function as its callback, which has no fixture to write
// to.
std::vector<int> g_cutSceneAskedScenes;

void RecordCutSceneChange(int index, Scene* /*scene*/)
{
    g_cutSceneAskedScenes.push_back(index);
}

// Allows a difference of 3 per channel for rounding in drawing, so 252 passes for 255 and 251 does
// not. Alpha is not compared.
bool IsColour(const Rgba& pixel, const testsupport::BoxColor& color)
{
    return std::abs(pixel.r - color.r) <= 3 && std::abs(pixel.g - color.g) <= 3 && std::abs(pixel.b - color.b) <= 3;
}

class CutScenePlayback : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartupSpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::LobbySpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::SpriteFixtureBundle::Write(env.Bundle()));
        // The list and RequestedScene outlive a test, and the credit tests leave RequestedScene at
        // kEnding, so both start afresh here.
        g_cutSceneAskedScenes.clear();
        ::CutScene::RequestedScene = ::CutScene::kOpening;
    }

    void WriteBundleFile(const std::string& name, const std::string& text) const
    {
        TestRoots::WriteFile(env.Bundle() + "/" + name, text);
    }

    // A movie built as game scene 0, with its script written first.
    void Play(const std::string& scriptName, const MovieScriptWriter& script)
    {
        WriteBundleFile(scriptName, script.Document());
        // On a second Play in one test the new scene is constructed before the old one is
        // destroyed, as the assignment releases the old one last.
        scene = std::make_unique<::CutScene>();
        scene->SetReturnToLobby(true);
        scene->SetChangeSceneCallback(&RecordCutSceneChange);
    }

    // The clock moves before the update, so the scene sees the new time in the same step. The loop
    // keeps updating after the movie has ended, which would expose a repeated scene request.
    void Run(double seconds, double step = PopupTestEnvironment::kFrameSeconds)
    {
        for (double elapsed = 0.0; elapsed < seconds; elapsed += step) {
            env.Frame(step);
            scene->Update();
            scene->Draw(0);
        }
    }

    // The screen is cleared to white first, so a black pixel must have been painted by the scene
    // and is not just an empty screen.
    Rgba DrawnAt(double x, double y)
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        scene->Draw(0);
        return env.Gl().LogicalPixelAt(x, y);
    }

    // The expected colour depends on RequestedScene, which must still be the value the scene was
    // built with. Where boxes overlap, the centre pixel shows the one drawn last.
    bool ShowsMovieBox(int animation)
    {
        return IsColour(DrawnAt(400, 240), StartupSpriteFixtures::BoxOf(::CutScene::RequestedScene, animation).color);
    }

    // Members are destroyed in reverse order, so the scene goes while the environment it draws
    // with still exists. Keep env declared first.
    PopupTestEnvironment env;
    std::unique_ptr<::CutScene> scene;
};

// As game scene 0 the opening leads a player without a world-0 clear into the scripted
// first battle on world 0, stage 0, and everyone else into the lobby.
TEST_F(CutScenePlayback, TheOpeningEndsInTheFirstBattleOrTheLobby)
{
    std::string error;
    // Both worlds need a stage record and a map file: world 1 is loaded as the starting map, world
    // 0 is where the first battle takes place.
    for (int world : {0, 1}) {
        StageRecord record;
        record.world = static_cast<uint8_t>(world);
        record.mapName = "stage_" + std::to_string(world) + "_0";
        StageTable::GetInstance()->AddStage(&record);
        ASSERT_TRUE(testsupport::MapFileWriter::StandardMap().WriteInto(
            UserDataManager::GetInstance()->GetSaveFolderPath(), record.mapName, &error))
            << error;
    }
    struct Case {
        bool cleared;
        int asked;
    };
    // The uncleared case has to come first, because the clear bit set by the second stays in the
    // player data.
    for (const Case& c : {Case{false, kBattleScene}, Case{true, kLobbyScene}}) {
        SCOPED_TRACE(c.cleared ? "world 0 cleared" : "nothing cleared");
        g_cutSceneAskedScenes.clear();
        // Starting on world 1 makes the outcome visible: the world turns to 0 only if the opening
        // loads the first battle's map, and stays 1 on the way to the lobby.
        ASSERT_TRUE(StageMapData::GetInstance()->LoadMap(1, 0));
        if (c.cleared)
            UserDataManager::GetInstance()->SetWorldClearBit(0, 4);
        Play("opening_en.xml", MovieScriptWriter().Animation(0, 0, 0, 0, 100));
        Run(0.5);
        EXPECT_FALSE(scene->IsRunning());
        // Comparing the whole list also proves that the scene was asked for exactly once.
        EXPECT_EQ(std::vector<int>{c.asked}, g_cutSceneAskedScenes);
        EXPECT_EQ(c.cleared ? 1 : 0, StageMapData::GetInstance()->GetWorld()) << "the first battle's map";
        EXPECT_EQ(c.cleared, ActivityIndicator::GetInstance()->IsShown());
    }
}

// Five animations and the black fade fill the six slots; once the fade's wait has passed
// every slot is empty, so the next animation finds a slot.
TEST_F(CutScenePlayback, ABlackFadeClearsEverySlotAfterItsWait)
{
    MovieScriptWriter script;
    for (int animation = 0; animation < 5; ++animation)
        script.Animation(animation, 0, 0, 0, 0);
    // The samples fall at 0.2 s, inside the 300 ms wait, at 0.7 s, when the fade covers the
    // screen, and at 1.2 s, when animation 5 has taken a freed slot.
    script.Wait(300).BlackFade(200, 400).Animation(5, 0, 0, 0, 1000).Marker();
    Play("opening_en.xml", script);
    Run(0.2);
    EXPECT_TRUE(ShowsMovieBox(4));
    Run(0.5);
    EXPECT_TRUE(IsColour(DrawnAt(400, 240), testsupport::BoxColor{0, 0, 0})) << "faded to black";
    Run(0.5);
    EXPECT_TRUE(ShowsMovieBox(5));
    EXPECT_TRUE(scene->IsRunning());
}

// The next item runs on the frame after a caption; the caption turns away after its own
// wait and 0.75 s.
TEST_F(CutScenePlayback, ACaptionDoesNotDelayTheNextItem)
{
    Play("opening_en.xml", MovieScriptWriter().Caption("THE VALLEY WAKES", 1000).Animation(2, 0, 0, 0, 5000).Marker());
    auto captionShows = [this] {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        scene->Draw(0);
        for (int y = 440; y < 470; ++y)
            for (int x = 300; x < 500; ++x) {
                // Looks for the caption's yellow. The white background has high red and green too,
                // so the low blue limit is what tells them apart.
                const Rgba pixel = env.Gl().LogicalPixelAt(x, y);
                if (pixel.r > 200 && pixel.g > 200 && pixel.b < 120)
                    return true;
            }
        return false;
    };
    Run(0.1);
    EXPECT_TRUE(ShowsMovieBox(2));
    Run(1.0);
    EXPECT_TRUE(captionShows());
    // The total is now 2.7 s, past the caption's 1 s wait plus 0.75 s; the check before it was
    // made at 1.1 s, while the caption was still up.
    Run(1.6);
    EXPECT_FALSE(captionShows());
}

// While the first finger is down the game clock runs four times as fast.
TEST_F(CutScenePlayback, AHeldTouchPlaysFourTimesFaster)
{
    Play("opening_en.xml", MovieScriptWriter().Animation(0, 0, 0, 0, 10000).Marker());
    Run(0.1);
    TimeManager* clock = TimeManager::GetInstance();
    // Passes one 0.1 s frame and returns how far the game clock moved: 0.1 at normal speed, 0.4 at
    // four times. The scene is not updated here, so Touch alone has to switch the speed.
    auto frameLength = [&] {
        const double before = clock->GetTotalTime();
        env.Frame(0.1);
        return clock->GetTotalTime() - before;
    };
    EXPECT_NEAR(0.1, frameLength(), 1e-6);
    env.Touch(PopupTestEnvironment::kBegan, VtPoint::Make(400, 240));
    scene->Touch(0);
    EXPECT_NEAR(0.4, frameLength(), 1e-6);
    env.Touch(PopupTestEnvironment::kEnded, VtPoint::Make(400, 240));
    scene->Touch(0);
    EXPECT_NEAR(0.1, frameLength(), 1e-6);

    // The finger is still down when the scene is destroyed, so no touch end can restore the speed;
    // the destructor has to.
    env.Touch(PopupTestEnvironment::kBegan, VtPoint::Make(400, 240));
    scene->Touch(0);
    scene.reset();
    EXPECT_NEAR(0.1, frameLength(), 1e-6) << "leaving the movie restores the speed";
}

TEST_F(CutScenePlayback, UnknownFlowTypesAndBrokenScriptsAreLoggedAndSkipped)
{
    Play("opening_en.xml", MovieScriptWriter().Flow(7).Animation(1, 0, 0, 0, 1000).Marker());
    Run(0.1);
    EXPECT_TRUE(ShowsMovieBox(1));
    EXPECT_EQ(1u, env.Log().Count("CutScene : flow type 7 skipped"));

    Play("opening_en.xml", MovieScriptWriter().Animation(1, 0, 0, 0, 1000));
    // Replaces the good script after the scene was built. The logged read error shows that the
    // file is read when the movie runs and not in the constructor.
    WriteBundleFile("opening_en.xml", "<ROOT><SCENE_DATA><FLOW FLOW_TYPE=");
    Run(0.1);
    EXPECT_FALSE(scene->IsRunning()) << "an empty queue ends the movie";
    EXPECT_TRUE(env.Log().Contains("CutScene::ReadScript() : "));
}

// Capital letters are glyphs; a lower-case letter is a square outline of the glyph's size.
TEST_F(CutScenePlayback, LowerCaseCreditLettersAreDrawnAsOutlines)
{
    ::CutScene::RequestedScene = ::CutScene::kEnding;
    WriteBundleFile("credit.xml", CreditScriptWriter().Line("Ab").Document());
    Play("ending.xml", MovieScriptWriter().Credits());
    Run(0.1);
    // The line starts at the screen's bottom (480); the roll scrolls 526 points in 120 s.
    Run(120.0 * 240.0 / 526.0, 0.5);
    const testsupport::BoxColor capitalA = StartupSpriteFixtures::BoxOf(StartupSpriteFixtures::kLetterSet, 0).color;
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    scene->Draw(0);
    int capitalRow = -1;
    // The run takes 110 steps of 0.5 s, or 55 s, at 526 / 120 = 4.38 points a second: about 241
    // points up from 480. The first row of the A is therefore sought around 239.
    for (int y = 200; y < 280 && capitalRow < 0; ++y)
        if (IsColour(env.Gl().LogicalPixelAt(388, y), capitalA))
            capitalRow = y;
    ASSERT_GE(capitalRow, 0) << "the capital A";
    const int middle = capitalRow + 16;
    EXPECT_LT(env.Gl().LogicalPixelAt(412, middle).r, 40) << "the outline is hollow";
    int lit = 0;
    // The two letters sit either side of the centre at x = 400, sampled at 388 and 412. The
    // outline's left side is thin, so a few columns around the boundary are searched.
    for (int x = 397; x <= 403; ++x)
        lit += env.Gl().LogicalPixelAt(x, middle).r > 150 ? 1 : 0;
    EXPECT_GT(lit, 0) << "its left side is drawn";
}

// No credit.xml is written here, so the credits item adds nothing to play and the movie ends by
// itself.
TEST_F(CutScenePlayback, MissingCreditsStartNoRoll)
{
    ::CutScene::RequestedScene = ::CutScene::kEnding;
    Play("ending.xml", MovieScriptWriter().Credits());
    Run(0.2);
    EXPECT_TRUE(env.Log().Contains("CutScene::ReadCredit() if( NULL == pBuffer )"));
    EXPECT_FALSE(scene->IsRunning());
}

// Played from the cinema list the movie never changes scene; it stops running two updates
// after its flow ended or its skip button was clicked.
TEST_F(CutScenePlayback, AMovieWithASkipButtonOnlyStopsRunning)
{
    Play("opening_en.xml", MovieScriptWriter().Animation(0, 0, 0, 0, 50));
    scene->CreateSkipButton();
    scene->Update();
    env.Frame(0.1);
    scene->Update();
    ASSERT_TRUE(scene->IsRunning());
    int updates = 0;
    // The limit of 10 keeps a movie that never stops from hanging the test.
    while (scene->IsRunning() && updates < 10) {
        env.Frame(0.1);
        scene->Update();
        ++updates;
    }
    EXPECT_EQ(3, updates) << "the update that finds the flow ended, then two";
    // Play registered the callback and set the return to the lobby, yet with a skip button neither
    // leads to a scene request.
    EXPECT_TRUE(g_cutSceneAskedScenes.empty());

    // The 60 s animation can't run out during the test, so only the skip button can end this
    // movie.
    Play("opening_en.xml", MovieScriptWriter().Animation(0, 0, 0, 0, 60000).Marker());
    scene->CreateSkipButton();
    Run(0.2);
    env.Touch(PopupTestEnvironment::kBegan, VtPoint::Make(30, 30));
    scene->Touch(0);
    env.Touch(PopupTestEnvironment::kEnded, VtPoint::Make(30, 30));
    scene->Touch(0);
    // The first update takes the click and two more follow. No frame passes between them, so the
    // delay is counted in updates and not in time.
    for (int update = 0; update < 3; ++update) {
        EXPECT_TRUE(scene->IsRunning());
        scene->Update();
    }
    EXPECT_FALSE(scene->IsRunning());
    EXPECT_TRUE(g_cutSceneAskedScenes.empty());
}

} // namespace
