/*
 * Draws the world map into a test GL context and reads pixels back to check where the background,
 * markers, stars, veil and tutorial guide land. The sprite fixtures give each picture a flat
 * colour, so a search for that colour within a window yields a picture's bounds, centre and pixel
 * count. Progress has to be set before a view is initialised and drawn, and the screen is cleared
 * to white first, so that white means nothing was drawn there.
 */
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/stageselect/WorldMapView.h"
#include "tests/support/app/testbeds/StageMapTestBed.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/render/PngFixture.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using testsupport::BoxColor;
using testsupport::ColourArea;
using testsupport::FindColour;
using testsupport::Rgba;
using testsupport::StageMapTestBed;
using testsupport::StageSelectSpriteFixtures;
using testsupport::StartupSpriteFixtures;
using testsupport::TutorialScriptWriter;
using testsupport::UiSpriteFixtures;

// The 700 x 400 background is centred, so map point (0, 0) lies at (50, 40).
constexpr int kOriginX = 50;
constexpr int kOriginY = 40;

BoxColor Icon(int symbol)
{
    return StageSelectSpriteFixtures::IconColor(symbol);
}

// Converts a slot's map position to screen points by adding the background's origin: a marker at
// (100, 100) on the map is searched for at (150, 140).
VtPoint MarkerOnScreen(int slot)
{
    const VtPoint at = StageMapTestBed::GridPoint(slot);
    return VtPoint::Make(at.x + kOriginX, at.y + kOriginY);
}

class WorldMapDraw : public ::testing::Test {
  protected:
    void SetUp() override { bed.WriteGridMaps(3); }

    // Clears, then draws the map and its overlay on top. Callers may drop the returned view,
    // because the pixels stay in the context; it is handed back for questions about its state.
    std::unique_ptr<WorldMapView> Drawn(int world)
    {
        UserDataManager::GetInstance()->SetCurrentMode(0);
        auto view = std::make_unique<WorldMapView>();
        view->Init(world);
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        view->DrawMap();
        view->DrawOverlay();
        return view;
    }
    // Searches a square with sides of twice `half`: 20 gives 40 by 40 points. The window has to be
    // small enough to leave out a neighbour of the same colour.
    ColourArea Around(VtPoint centre, int half, BoxColor colour) const
    {
        return FindColour(Gl(), static_cast<int>(centre.x) - half, static_cast<int>(centre.y) - half, 2 * half,
                          2 * half, colour);
    }
    testsupport::GlTestContext& Gl() const { return bed.Env().Gl(); }
    // Writes the screen as a PNG for a person to look at. It does nothing when the variable is
    // unset or empty, and errors in creating the folder or writing the file do not fail the test.
    void Save(const char* name) const
    {
        const char* folder = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
        if (!folder || !*folder)
            return;
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        const std::string png = testsupport::PngFixture::Encode(Gl().PixelWidth(), Gl().PixelHeight(),
                                                                testsupport::PngFixture::kRgba, Gl().ReadPixels());
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(png.data(), static_cast<std::streamsize>(png.size()));
    }

    // Mutable because the const helpers above reach the GL context through the bed's accessors.
    mutable StageMapTestBed bed{3};
};

TEST_F(WorldMapDraw, BackgroundMarkersStarsAndPlatesLandWhereTheMapSays)
{
    // The third argument is the number of stars: three, one and two for the first three stages.
    // Together they make stage 3 the next one to play.
    StageMapTestBed::Progress(0, 0, 3, 1);
    StageMapTestBed::Progress(0, 1, 1, 1);
    StageMapTestBed::Progress(0, 2, 2, 1);
    Drawn(0);
    Save("world_map.png");

    // The background covers x 50 to 750 and y 40 to 440, so this point lies inside it and (20, 20)
    // below lies outside.
    const Rgba backdrop = Gl().LogicalPixelAt(400, 420);
    const BoxColor world = StageSelectSpriteFixtures::BackgroundColor(0);
    EXPECT_EQ(world.r, backdrop.r);
    EXPECT_EQ(world.g, backdrop.g);
    EXPECT_EQ(world.b, backdrop.b);
    EXPECT_EQ(255, Gl().LogicalPixelAt(20, 20).r) << "outside the background the screen stays white";

    const VtPoint first = MarkerOnScreen(0);
    const ColourArea cleared = Around(first, 20, Icon(5));
    EXPECT_GT(cleared.count, 300) << "a cleared stage shows its icon";
    EXPECT_NEAR(first.x, cleared.centreX, 1.5);
    EXPECT_NEAR(first.y, cleared.centreY, 1.5);

    // Three full stars 0.9 star widths apart, 40 points below, the first 0.9 widths left.
    const ColourArea stars =
        FindColour(Gl(), static_cast<int>(first.x) - 30, static_cast<int>(first.y) + 25, 60, 30, Icon(10));
    // A star is 16 wide and 0.9 of that is 14.4, so the outer stars are centred 14.4 to either
    // side of the marker; half a star more gives the outer edges at 22.4.
    EXPECT_NEAR(first.x - 14.4 - 8, stars.bounds.left, 1.5);
    EXPECT_NEAR(first.x + 14.4 + 8, stars.bounds.right, 1.5);
    EXPECT_NEAR(first.y + 40, stars.centreY, 1.5);
    const VtPoint second = MarkerOnScreen(1);
    const ColourArea oneStar =
        FindColour(Gl(), static_cast<int>(second.x) - 25, static_cast<int>(second.y) + 25, 50, 30, Icon(10));
    // One star fills 16 x 16 = 256 pixels; a second would take the count far beyond the tolerance.
    EXPECT_NEAR(16 * 16, oneStar.count, 20) << "one star for stage 1";
    // A single star sits in the left place of the row instead of being centred.
    EXPECT_NEAR(second.x - 14.4, oneStar.centreX, 1.5);

    const ColourArea plate = Around(VtPoint::Make(first.x, first.y + 29), 16, Icon(12));
    EXPECT_NEAR(first.x - 10, plate.bounds.left, 1.5);
    EXPECT_NEAR(first.y + 25, plate.bounds.top, 1.5);
    // Stage 0 is shown to the player as number 1.
    const BoxColor one = UiSpriteFixtures::GlyphColor(1, 1);
    // The window starts right of the marker's centre and ends at y + 37, which leaves room below
    // the expected bottom edge at y + 33.
    const ColourArea number =
        FindColour(Gl(), static_cast<int>(first.x) + 8, static_cast<int>(first.y) + 5, 40, 32, one);
    EXPECT_GT(number.count, 0) << "the stage number 1 beside the plate";
    EXPECT_NEAR(first.y + 33, number.bounds.bottom, 2.0) << "bottom-aligned";

    // Stage 3 is the next one: its open icon 20 points lower, over its badge.
    const VtPoint next = MarkerOnScreen(3);
    const ColourArea open = Around(VtPoint::Make(next.x, next.y + 20), 16, Icon(4));
    // Centred 20 points below the marker and 24 high, the icon begins 8 points below the marker's
    // centre.
    EXPECT_NEAR(next.y + 20 - 12, open.bounds.top, 1.5);
    EXPECT_NEAR(next.x, open.centreX, 1.5);
    // The badge is searched for around the marker itself, without the 20-point shift.
    EXPECT_GT(Around(next, 14, Icon(16)).count, 0);
    EXPECT_EQ(0, Around(MarkerOnScreen(4), 30, Icon(4)).count) << "a closed stage shows no open icon";
}

// The next world to unlock keeps a strip on the left unveiled; the rest goes dark.
TEST_F(WorldMapDraw, TheLockedVeilDarkensTheWorld)
{
    // World 0 has no progress here, so world 1 is the next to unlock.
    auto view = Drawn(1);
    ASSERT_TRUE(view->IsLocked());
    const BoxColor world = StageSelectSpriteFixtures::BackgroundColor(1);
    const Rgba veiled = Gl().LogicalPixelAt(400, 420);
    // The veil leaves 29 percent of each colour: a channel of 200 would come out as 58. The
    // tolerance absorbs rounding.
    EXPECT_NEAR(world.g * 0.29, veiled.g, 3.0);
    EXPECT_NEAR(world.r * 0.29, veiled.r, 3.0);
    const Rgba strip = Gl().LogicalPixelAt(100, 420);
    EXPECT_EQ(world.g, strip.g) << "left of x 143";
    EXPECT_EQ(0, Around(MarkerOnScreen(0), 20, Icon(4)).count) << "a locked world shows no markers";

    // The point at x 100 that stayed bright in world 1 has to be dark in this one.
    Drawn(2);
    EXPECT_NEAR(StageSelectSpriteFixtures::BackgroundColor(2).g * 0.29, Gl().LogicalPixelAt(100, 420).g, 3.0)
        << "a world further on is veiled whole";
}

// The current tutorial's guide is drawn over a resting map once the stage of the category's
// first step is open, and only for the category and step that suit the view's world: world 0
// for categories 4 and 14 at step 1 and 9, 11 and 12 at step 0, world 1 for category 13 at
// step 5, no other world. The guide here is a 60-point box at (30, 30), where the map leaves the screen white.
TEST_F(WorldMapDraw, TheTutorialGuideShowsOnItsWorldAtItsStepOnly)
{
    const StartupSpriteFixtures::Box guide = StartupSpriteFixtures::BoxOf(StartupSpriteFixtures::kBannerSet, 5);
    ASSERT_TRUE(StartupSpriteFixtures::Write(bed.Env().Bundle()));
    TutorialScriptWriter script;
    // Every step gets the same stage, sprite and place, so category, step and world alone decide
    // whether the guide appears.
    for (int category : {4, 9, 11, 12, 13, 14}) {
        for (int step = 0; step <= 5; ++step)
            script.Step(category, step, 0,
                        {{"SKIP_STAGE", "3"},
                         {"SPRITE_NAME", StartupSpriteFixtures::FileName(StartupSpriteFixtures::kBannerSet)},
                         {"SPRITE_INDEX", "5"},
                         {"X", "30"},
                         {"Y", "30"}});
    }
    struct Case {
        const char* name;
        int world, category, step;
        double slide;
        bool shown;
    };
    auto check = [&](const Case& c) {
        // Progress saved by an earlier case would otherwise carry over. It is deleted before the
        // script is loaded, so that the category starts again at step 0.
        UserDataManager::GetInstance()->DeleteSaveFile(TutorialManager::kProgressFile);
        bed.Env().UseTutorialScript(script.Document());
        TutorialManager* tutorial = TutorialManager::GetInstance();
        tutorial->SetCategory(c.category);
        // Steps can only be completed in order, so step 5 takes five completions; the assertion
        // confirms the arrival.
        for (int step = 0; step < c.step; ++step)
            tutorial->CompleteStep();
        ASSERT_TRUE(tutorial->IsStepActive(c.step)) << c.name;
        UserDataManager::GetInstance()->SetCurrentMode(0);
        WorldMapView view;
        view.Init(c.world);
        view.SetSlideOffset(c.slide);
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        // The overlay is left out, so the guide has to come from the map's own drawing.
        view.DrawMap();
        const Rgba pixel = Gl().LogicalPixelAt(30, 30);
        EXPECT_EQ(c.shown, pixel.r == guide.color.r && pixel.g == guide.color.g && pixel.b == guide.color.b) << c.name;
    };
    // Has to run before the next line: progress on stage 2 opens stage 3, and nothing takes it
    // back for the later cases.
    check({"stage 3 not open yet", 0, 4, 1, 0.0, false});
    StageMapTestBed::Progress(0, 2, 3, 1);
    // The hidden cases differ from a shown one in step, world or slide, so each condition is seen
    // to matter by itself. The last one offsets the view by a single unit, which already counts as
    // sliding.
    const Case cases[] = {
        {"category 4 at step 1", 0, 4, 1, 0.0, true},
        {"category 4 at step 0", 0, 4, 0, 0.0, false},
        {"category 4 at step 2", 0, 4, 2, 0.0, false},
        {"category 14 at step 1", 0, 14, 1, 0.0, true},
        {"category 9 at step 0", 0, 9, 0, 0.0, true},
        {"category 11 at step 0", 0, 11, 0, 0.0, true},
        {"category 12 at step 0", 0, 12, 0, 0.0, true},
        {"category 9 at step 1", 0, 9, 1, 0.0, false},
        {"category 13 at step 5 on world 0", 0, 13, 5, 0.0, false},
        {"category 13 at step 5 on world 1", 1, 13, 5, 0.0, true},
        {"category 13 at step 4 on world 1", 1, 13, 4, 0.0, false},
        {"category 13 at step 5 on world 2", 2, 13, 5, 0.0, false},
        {"category 4 at step 1 on world 1", 1, 4, 1, 0.0, false},
        {"category 4 at step 1 while sliding", 0, 4, 1, 1.0, false},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
