/*
 * Checks the tutorial manager from outside by feeding it generated XML scripts and player data,
 * then reading back active steps, drawn pixels, filtered touches and the words of its save file.
 * The manager is a singleton that keeps script, progress and current category between calls, so a
 * script has to be on disk before the manager is released and initialized again, and a category
 * has to be selected before its steps are drawn or completed. Initializing also brings in
 * progress, from the save file or, without one, from the player's data. Completing a step writes
 * progress back at once, except while a pointer is flying or everything is finished.
 */
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/scripts/StoryScriptWriter.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::PopupTestEnvironment;
using testsupport::Rgba;
using testsupport::ScriptXml;
using testsupport::StartupSpriteFixtures;
using testsupport::TestRoots;
using testsupport::TutorialScriptWriter;

// A sprite set of known boxes: 5 a centred 60 x 60 box, 8 a centred 40 x 40 box, 7 a
// 600 x 90 box hung from the middle of its top edge.
constexpr const char* kSprites = "achievement.vt";

TutorialManager* Tutorials()
{
    return TutorialManager::GetInstance();
}
// Attribute values are text, as in the XML they end up in. The position is that of the sprite's
// anchor, so animation 5 at 100, 100 covers 70 to 130 both ways.
ScriptXml::Attributes Sprite(int animation, int x, int y)
{
    return {{"SPRITE_NAME", kSprites},
            {"SPRITE_INDEX", std::to_string(animation)},
            {"X", std::to_string(x)},
            {"Y", std::to_string(y)}};
}

// Compares red, green and blue exactly and ignores alpha. The expected colour comes from the
// fixture's own box table, so the animation number alone says which picture must be on top at that
// pixel.
bool Shows(const Rgba& pixel, int animation)
{
    const testsupport::BoxColor color =
        StartupSpriteFixtures::BoxOf(StartupSpriteFixtures::kBannerSet, animation).color;
    return pixel.r == color.r && pixel.g == color.g && pixel.b == color.b;
}

class Tutorial : public ::testing::Test {
  protected:
    // The sprite set has to be in the bundle before a test draws from it. A failed write here is
    // fatal, so the test body does not run.
    void SetUp() override { ASSERT_TRUE(StartupSpriteFixtures::Write(env.Bundle())); }

    // The script the manager reads from now on, read at once.
    void UseScript(const TutorialScriptWriter& script)
    {
        // The file comes first because Initialize reads it. Release drops the script loaded
        // before, but the save file stays on disk, so progress stored there is picked up again.
        TestRoots::WriteFile(env.Bundle() + "/tutorial.xml", script.Document());
        Tutorials()->Release();
        Tutorials()->Initialize();
    }

    std::string ProgressPath() const { return std::string(Player()->GetSaveFolderPath()) + "/tutorial.sav"; }

    // The file is a bare row of 32-bit words: one per category of the script in rising order, bit
    // n standing for step n, then one word of shown flags. The division drops a trailing partial
    // word, and an empty file gives no words.
    std::vector<uint32_t> ProgressWords() const
    {
        std::string bytes;
        TestRoots::ReadFile(ProgressPath(), &bytes);
        std::vector<uint32_t> words(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }

    void Draw(VtPoint origin = VtPoint())
    {
        // Without the white clear a picture from an earlier draw would still be there, and the
        // checks that something is not drawn would fail.
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        Tutorials()->DrawCurrentStep(origin);
    }

    PopupTestEnvironment env;
};

// Indexes 32 and -1 have no bit: they sort first, are never active and are completed
// first, together. A gap in the indexes keeps the step after it inactive.
TEST_F(Tutorial, StepsAreActiveInIndexOrder)
{
    UseScript(TutorialScriptWriter().Step(1, 0, 0).Step(1, 1, 0).Step(1, 3, 0).Step(1, 32, 0).Step(1, -1, 0));
    Tutorials()->SetCategory(1);
    // Index 2 is asked about although the script has no such step: once step 1 is done its
    // predecessor is complete, yet it must not be reported active.
    auto activeSteps = [] {
        std::vector<int> active;
        for (int step : {-1, 0, 1, 2, 3, 32})
            if (Tutorials()->IsStepActive(step))
                active.push_back(step);
        return active;
    };
    EXPECT_EQ(std::vector<int>{0}, activeSteps()) << "at the start";
    Tutorials()->CompleteStep();
    EXPECT_EQ(std::vector<int>{0}, activeSteps()) << "the first completion took the two steps without a bit";
    Tutorials()->CompleteStep();
    EXPECT_EQ(std::vector<int>{1}, activeSteps());
    Tutorials()->CompleteStep();
    EXPECT_EQ(std::vector<int>{}, activeSteps()) << "step 3 waits for a step 2 that does not exist";
    EXPECT_FALSE(Tutorials()->IsCategoryComplete(1));

    // Step 0 was completed above, so finding it active again also shows that the reset took its
    // bit away.
    Tutorials()->ResetCategory();
    Tutorials()->CompleteStepIndex(0, 1);
    EXPECT_EQ(std::vector<int>{0}, activeSteps()) << "step 0 is active whatever the others are";
}

// The tutorial gives way once a story has drawn, not when it is started: after Start the story is
// already active, yet step 0 stays active until the first Draw of the story.
TEST_F(Tutorial, NoStepIsActiveWhileAStoryIsOnScreen)
{
    UseScript(TutorialScriptWriter().Step(1, 0, 0));
    TestRoots::WriteFile(env.Bundle() + "/story_en.xml",
                         testsupport::StoryScriptWriter().Story(1, 1, {{0, 0, "Hello."}}).Document());
    Tutorials()->SetCategory(1);
    ASSERT_TRUE(Tutorials()->IsStepActive(0));
    StoryManager* story = StoryManager::GetInstance();
    story->Initialize();
    story->Start(1, 1, true);
    ASSERT_TRUE(story->IsActive());
    EXPECT_TRUE(Tutorials()->IsStepActive(0)) << "not drawn yet";
    story->Draw();
    EXPECT_FALSE(Tutorials()->IsStepActive(0));
}

// A pointer and a second picture of one index are drawn together and completed together.
TEST_F(Tutorial, ElementsOfOneIndexDrawAndCompleteTogether)
{
    // The two elements of index 0 stand apart in the script with index 1 between them, so they
    // must be grouped by index and not by neighbouring lines.
    UseScript(TutorialScriptWriter()
                  .Step(2, 0, 0, Sprite(5, 100, 100))
                  .Step(2, 1, 0, Sprite(8, 500, 300))
                  .Step(2, 0, 0, Sprite(8, 300, 100)));
    Tutorials()->SetCategory(2);
    Draw();
    EXPECT_TRUE(Shows(env.Gl().LogicalPixelAt(100, 100), 5));
    EXPECT_TRUE(Shows(env.Gl().LogicalPixelAt(300, 100), 8));
    EXPECT_FALSE(Shows(env.Gl().LogicalPixelAt(500, 300), 8)) << "index 1 is not due yet";

    // The origin is added to the script's position: 100 + 50 and 100 + 20 give 150, 120. The
    // unmoved box ends at x = 130, so this pixel can only be hit by the shifted one.
    Draw(VtPoint::Make(50, 20));
    EXPECT_TRUE(Shows(env.Gl().LogicalPixelAt(150, 120), 5)) << "moved by the origin";

    Tutorials()->CompleteStep();
    EXPECT_TRUE(Tutorials()->IsStepActive(1));
    Draw();
    EXPECT_TRUE(Shows(env.Gl().LogicalPixelAt(500, 300), 8));
    EXPECT_FALSE(Shows(env.Gl().LogicalPixelAt(100, 100), 5));
}

// Completing while the step's pointer still flies in changes nothing and writes nothing;
// once it has arrived the step completes.
TEST_F(Tutorial, AFlyingPointerHoldsItsStepBack)
{
    // Step 0 mixes a flying pointer (third number 3) with a still picture (0). The flying one
    // alone is enough to hold back the whole index.
    UseScript(TutorialScriptWriter()
                  .Step(3, 0, 3, Sprite(8, 400, 100))
                  .Step(3, 0, 0, Sprite(5, 100, 100))
                  .Step(3, 1, 0, Sprite(5, 100, 300)));
    Tutorials()->SetCategory(3);
    // Initializing without a save file can leave one on disk, so it is removed here; a file found
    // after CompleteStep would then prove a write.
    std::filesystem::remove(ProgressPath());
    Draw();
    Tutorials()->CompleteStep();
    EXPECT_TRUE(Tutorials()->IsStepActive(0));
    EXPECT_FALSE(std::filesystem::exists(ProgressPath()));

    // Each pass moves time on by one frame and draws, until the pointer stands at its scripted
    // place.
    for (int frame = 0; frame < 130; ++frame) {
        env.Frame();
        Draw();
    }
    EXPECT_TRUE(Shows(env.Gl().LogicalPixelAt(400, 100), 8)) << "arrived";
    Tutorials()->CompleteStep();
    EXPECT_TRUE(Tutorials()->IsStepActive(1));
    // Nobody called Save: CompleteStep wrote the file itself. Category 3 is the only one in the
    // script, so its word comes first, with bit 0 set, followed by the empty flags.
    EXPECT_EQ((std::vector<uint32_t>{0x1, 0x0}), ProgressWords());
}

TEST_F(Tutorial, ProgressRoundTripsThroughTheSaveFile)
{
    const TutorialScriptWriter script =
        TutorialScriptWriter().Step(1, 0, 0).Step(1, 1, 0).Step(1, 2, 0).Step(4, 0, 0).Step(4, 5, 0);
    UseScript(script);
    Tutorials()->SetCategory(1);
    // Two completions set bits 0 and 1 of category 1, which makes 0x3; category 4 is untouched and
    // stays 0x0.
    Tutorials()->CompleteStep();
    Tutorials()->CompleteStep();
    Tutorials()->SetShownFlags(0x5);
    Tutorials()->Save();
    EXPECT_EQ((std::vector<uint32_t>{0x3, 0x0, 0x5}), ProgressWords()) << "categories 1 and 4, then the flags";

    // Release and Initialize force a read from disk. Step 2 can only be active if bits 0 and 1
    // both came back.
    Tutorials()->Release();
    Tutorials()->Initialize();
    Tutorials()->SetCategory(1);
    EXPECT_TRUE(Tutorials()->IsStepActive(2));
    EXPECT_EQ(0x5u, Tutorials()->GetTutorialBits());

    // A file that ends after category 1: category 4 counts as not done, the flags stay.
    TestRoots::WriteFile(ProgressPath(), std::string("\x01\x00\x00\x00", 4));
    Tutorials()->Release();
    // The flags are set between Release and Initialize to a value other than the saved 0x5, so 0x9
    // surviving shows that the short file did not overwrite them. Its single word 0x1 marks step 0
    // of category 1 done, which makes step 1 active.
    Tutorials()->SetShownFlags(0x9);
    Tutorials()->Initialize();
    Tutorials()->SetCategory(1);
    EXPECT_TRUE(Tutorials()->IsStepActive(1));
    Tutorials()->SetCategory(4);
    EXPECT_TRUE(Tutorials()->IsStepActive(0));
    EXPECT_EQ(0x9u, Tutorials()->GetTutorialBits());
}

// Once every category is complete nothing is written, even after a category restarts,
// until the finished flag is cleared.
TEST_F(Tutorial, NothingIsSavedWhileEverythingIsFinished)
{
    UseScript(TutorialScriptWriter().Step(1, 0, 0).Step(2, 0, 0));
    for (int category : {1, 2}) {
        Tutorials()->SetCategory(category);
        Tutorials()->CompleteStep();
    }
    // The completions above may have written the file, so it has to go before the check that Save
    // writes nothing.
    std::filesystem::remove(ProgressPath());
    Tutorials()->Save();
    EXPECT_FALSE(std::filesystem::exists(ProgressPath()));
    // Restarts category 2, the one selected last. This does not clear the finished flag, so Save
    // still holds back; after the flag is cleared the file shows category 1 done, category 2 empty
    // and no flags.
    Tutorials()->ResetCategory();
    Tutorials()->Save();
    EXPECT_FALSE(std::filesystem::exists(ProgressPath()));
    Tutorials()->SetAllFinished(false);
    Tutorials()->Save();
    EXPECT_EQ((std::vector<uint32_t>{0x1, 0x0, 0x0}), ProgressWords());
}

// Progress goes on in memory when the disk fails: step 1 becomes active after the completion
// although neither reading nor writing worked.
TEST_F(Tutorial, ASaveFileThatCannotBeOpenedIsSkippedWithOneLogLine)
{
    UseScript(TutorialScriptWriter().Step(1, 0, 0).Step(1, 1, 0));
    std::filesystem::remove(ProgressPath());
    // A directory standing in the file's place makes both reading and writing fail. The plain file
    // must be removed first, since a directory cannot be created over it.
    std::filesystem::create_directories(ProgressPath());
    Tutorials()->Release();
    Tutorials()->Initialize();
    Tutorials()->SetCategory(1);
    EXPECT_TRUE(Tutorials()->IsStepActive(0));
    Tutorials()->CompleteStep();
    EXPECT_TRUE(Tutorials()->IsStepActive(1));
    EXPECT_EQ(1u, env.Log().Count("TutorialManager : tutorial.sav could not be read"));
    EXPECT_EQ(1u, env.Log().Count("TutorialManager : tutorial.sav could not be written"));
}

// Which indexes (0, 1, 2, 3, 4, 8, 10, 11) of a category the player's data marks done
// when there is no save file.
TEST_F(Tutorial, ThePlayersDataMarksEachCategorysSteps)
{
    const std::vector<int> indexes = {0, 1, 2, 3, 4, 8, 10, 11};
    TutorialScriptWriter script;
    // SKIP_STAGE packs world and stage as world * 20 + stage, so 23 is world 1, stage 3, the stage
    // cleared in the last case below.
    script.Step(1, 0, 0).Step(1, 5, 0, {{"SKIP_STAGE", "23"}});
    for (int category = 2; category <= 15; ++category)
        for (int index : indexes)
            script.Step(category, index, 0);
    TestRoots::WriteFile(env.Bundle() + "/tutorial.xml", script.Document());

    auto addItem = [](int kind, int grade, bool equipped, int upgrades) {
        ItemData item;
        item.kind = kind;
        item.grade = grade;
        item.equippedFlag = equipped ? 1 : 0;
        item.upgradeCount = upgrades;
        Player()->AddItem(item, false);
    };
    auto addPet = [] {
        PetRecord pet;
        pet.petType = 1;
        pet.petLevel = 1;
        Player()->SetPet(pet);
    };
    // One change to an otherwise empty player, and the exact set of steps it must mark in one
    // category; steps marked beyond that set fail the case too.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int category;
        std::set<int> done;
    };
    const std::set<int> all(indexes.begin(), indexes.end());
    // Several cases differ by one detail to pin down a condition: a unit at level 2 marks steps
    // where level 1 marks none, and the same charm counts for category 8 only when worn. One
    // lottery spin is tried in categories 5, 10 and 15, since each draws its own conclusion from
    // it.
    const Case cases[] = {
        {"an equipped weapon", [&] { addItem(0, 1, true, 0); }, 2, all},
        {"an upgraded weapon", [&] { addItem(0, 1, false, 2); }, 2, all},
        {"a completed achievement",
         [] {
             AchievementDefinition achievement;
             achievement.completed = 1;
             AchievementManager::GetInstance()->SetDefinition(&achievement);
         },
         3, all},
        {"a levelled unit",
         [] { Player()->GetArmy(3)->owned = 1, Player()->GetArmy(3)->level = 2; },
         4,
         {0, 3, 4, 8, 11}},
        {"a unit at level 1", [] { Player()->GetArmy(3)->owned = 1, Player()->GetArmy(3)->level = 1; }, 4, {}},
        {"a rare charm", [&] { addItem(2, 3, false, 0); }, 5, {0, 1}},
        {"a pet", addPet, 5, {0, 1}},
        {"a lottery spin", [] { Player()->GetAchievementData()->counters[13] = 1; }, 5, {2}},
        {"a pet for the pet guide", addPet, 6, all},
        {"a rare charm for the charm guide", [&] { addItem(2, 3, false, 0); }, 7, all},
        {"a rare charm not worn", [&] { addItem(2, 3, false, 0); }, 8, {}},
        {"a rare charm worn", [&] { addItem(2, 3, true, 0); }, 8, all},
        {"a skill bought", [] { Player()->GetAchievementData()->skillPurchases[4] = 1; }, 9, {2, 3, 4, 8, 10}},
        {"a lottery spin for the lottery guide", [] { Player()->GetAchievementData()->counters[13] = 1; }, 10, all},
        {"a hero upgrade", [] { Player()->SetHeroUpgradeLevel(5, 1); }, 11, all},
        {"a battle with a friend", [] { Player()->SetFlagBits(1); }, 12, all},
        {"a co-op attack", [] { Player()->SetFlagBits(4); }, 13, all},
        {"flag 8", [] { Player()->SetFlagBits(8); }, 14, all},
        {"a worn weapon in the progress guide", [&] { addItem(0, 1, true, 0); }, 15, {0, 1, 2, 3}},
        {"a pet in the progress guide", addPet, 15, {8}},
        {"a lottery spin in the progress guide",
         [] { Player()->GetAchievementData()->counters[13] = 1; },
         15,
         {0, 1, 2, 3, 4, 8, 10, 11}},
        {"nothing", [] {}, 15, {}},
        {"world 1, stage 3 cleared", [] { Player()->SetWorldClearBit(1, 3); }, 1, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters. Achievements, account files and player data are cleared first so
        // nothing carries over from the case before; the case then makes its change, and only
        // afterwards is the tutorial initialized, because that is when the player's data is looked
        // at.
        AchievementManager::GetInstance()->Release();
        Player()->ResetAccountFiles();
        Player()->Reset();
        UserDataManager::Initialize();
        c.setUp();
        Tutorials()->Reset();
        Tutorials()->Initialize();
        // No Save is called here: initializing has already written the derived progress.
        const std::vector<uint32_t> words = ProgressWords();
        ASSERT_EQ(16u, words.size()) << "categories 1 to 15 and the flags";
        std::set<int> done;
        // Categories start at 1 and words at 0, hence the minus one. A pet in the progress guide,
        // for example, sets bit 8 of word 14.
        for (int index = 0; index < 32; ++index)
            if (words[c.category - 1] & (1u << index))
                done.insert(index);
        EXPECT_EQ(c.done, done);
    }
}

// A step's stage counts as cleared when the stage just before it is. Step 1 carries 23, world 1,
// stage 3, so it looks at stage 2 of that world: clearing stage 5 does not help, clearing stage 2
// does.
TEST_F(Tutorial, StageQueriesFollowTheWorldsClearMask)
{
    UseScript(TutorialScriptWriter()
                  .Step(6, 0, 0, {{"SKIP_STAGE", "20"}})
                  .Step(6, 1, 0, {{"SKIP_STAGE", "23"}})
                  .Step(15, 0, 0, {{"SKIP_STAGE", "3"}}));
    Tutorials()->SetCategory(6);
    EXPECT_EQ(20, Tutorials()->GetCategoryStage(6));
    EXPECT_EQ(-1, Tutorials()->GetCategoryStage(15)) << "the progress guide has no category stage";
    EXPECT_EQ(-1, Tutorials()->GetCategoryStage(7));
    Player()->SetWorldClearBit(1, 5);
    EXPECT_FALSE(Tutorials()->IsStepStageCleared(0, 6)) << "stage 0 has no stage before it";
    Tutorials()->CompleteStep();
    EXPECT_FALSE(Tutorials()->IsStepStageCleared(1, 6));
    Player()->SetWorldClearBit(1, 2);
    EXPECT_TRUE(Tutorials()->IsStepStageCleared(1, 6));
    EXPECT_FALSE(Tutorials()->IsStepStageCleared(1, 7)) << "not the current category";

    // A category without steps has nothing left to do and counts as complete, while numbers
    // outside the range of categories do not.
    EXPECT_TRUE(Tutorials()->IsCategoryComplete(7)) << "no steps";
    EXPECT_FALSE(Tutorials()->IsCategoryComplete(-1));
    EXPECT_FALSE(Tutorials()->IsCategoryComplete(18));
}

// Missing attributes read 0; a language beyond the list, a missing text or a missing sprite
// set draws nothing of it.
TEST_F(Tutorial, WhatIsMissingDrawsNothing)
{
    // Only English has the hint: language 1 is in the list but lacks the text, and language 5 lies
    // beyond the list.
    UseScript(
        TutorialScriptWriter()
            .Languages({"en", "kr"})
            .Text("en", "hint", "Tap here to start the battle.")
            .Step(1, 0, 1,
                  {{"SPRITE_NAME", kSprites}, {"SPRITE_INDEX", "7"}, {"X", "400"}, {"Y", "100"}, {"STRING", "hint"}})
            .Step(2, 0, 0, {{"SPRITE_NAME", "missing.vt"}, {"SPRITE_INDEX", "5"}})
            .RawStep({{"CATEGORY", "3"}, {"INDEX", "0"}}));
    const StartupSpriteFixtures::Box banner = StartupSpriteFixtures::BoxOf(StartupSpriteFixtures::kBannerSet, 7);
    // Pixels of the bubble's text area that are not the bubble's own colour.
    auto textPixels = [&] {
        Tutorials()->SetCategory(1);
        Draw();
        int count = 0;
        // The bubble hangs from 400, 100 and covers x 100 to 700 and y 100 to 190, so the scanned
        // area lies wholly inside it. Every second pixel both ways is sampled, 5200 in all. A
        // missing bubble would leave white there and raise the count, so 0 means a bubble without
        // text.
        for (int y = 125; y < 165; y += 2)
            for (int x = 160; x < 680; x += 2) {
                const Rgba pixel = env.Gl().LogicalPixelAt(x, y);
                count += pixel.r != banner.color.r || pixel.g != banner.color.g || pixel.b != banner.color.b;
            }
        return count;
    };
    EXPECT_GT(textPixels(), 0) << "English has the text";
    for (int language : {1, 5}) {
        Player()->GetOptions()->languageIndex = language;
        EXPECT_EQ(0, textPixels()) << "language " << language;
    }
    // Row 110 is inside the bubble but above the scanned text rows, which start at 125.
    EXPECT_TRUE(Shows(env.Gl().LogicalPixelAt(400, 110), 7)) << "the bubble itself is drawn";

    // Category 2 names a sprite set that does not exist and category 3 has no sprite at all.
    // Drawing them must not retire the step.
    for (int category : {2, 3}) {
        Tutorials()->SetCategory(category);
        Draw();
        EXPECT_TRUE(Tutorials()->IsStepActive(0));
    }
}

// A pointer lets through only touches inside its rectangle; a move is always held back.
TEST_F(Tutorial, APointerLetsOnlyItsOwnAreaBeTouched)
{
    UseScript(TutorialScriptWriter().Step(4, 0, 2, Sprite(8, 200, 200)));
    Tutorials()->SetCategory(4);
    Draw();
    // Each touch begins, moves and ends at one point.
    struct Case {
        VtPoint at;
        bool inside;
    };
    // The touch area is larger than the picture: the 40 x 40 box ends at 220, yet 239 still counts
    // as inside, while 260 and, above it, 150 do not.
    const Case cases[] = {
        {VtPoint::Make(200, 200), true},
        {VtPoint::Make(239, 239), true},
        {VtPoint::Make(260, 200), false},
        {VtPoint::Make(200, 150), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        env.Touch(PopupTestEnvironment::kBegan, c.at);
        // FilterTouch returns true when the touch is held back, so the expectation is the reverse
        // of inside.
        EXPECT_EQ(!c.inside, Tutorials()->FilterTouch()) << "began";
        env.Touch(PopupTestEnvironment::kMoved, c.at);
        EXPECT_TRUE(Tutorials()->FilterTouch()) << "moved";
        env.Touch(PopupTestEnvironment::kEnded, c.at);
        EXPECT_EQ(!c.inside, Tutorials()->FilterTouch()) << "ended";
    }
    // The last touch, at 200, 150, was just held back by the pointer; with category 0 selected the
    // same touch passes.
    Tutorials()->SetCategory(0);
    EXPECT_FALSE(Tutorials()->FilterTouch()) << "category 0 filters nothing";
}

} // namespace
