/*
 * Checks how the stage selection scene and the tutorial manager work together: which category the
 * scene picks on entering, which taps complete a step and which taps a guide step keeps from the
 * panels. Each test installs a script and clears the category before opening the scene, since the
 * choice is made on entering. Steps are then advanced directly or by taps, and the active step and
 * the scene's mode show where a touch ended up.
 */
#include "game/foundation/managers/TutorialManager.h"
#include "tests/game/stageselect/StageSelectSceneTestBed.h"
#include "tests/support/scripts/TutorialScriptWriter.h"

#include <initializer_list>
#include <string>

namespace stageselect {
namespace {

using testsupport::TutorialScriptWriter;

// The test bed clears stages 0 to 2, so this is the furthest stage that can be picked.
constexpr int kTutorialStage = 3;
constexpr int kNotReached = 25; // world 1, stage 5: its stage before is not cleared

TutorialManager* Tutorial()
{
    return TutorialManager::GetInstance();
}

// Steps 0 to `last` of a category whose first step belongs to stage `stage` (world x 20 + number).
void AddCategory(TutorialScriptWriter* script, int category, int stage, int last)
{
    for (int step = 0; step <= last; ++step)
        script->Step(category, step, 0, {{"SKIP_STAGE", std::to_string(stage)}});
}

class StageSelectTutorial : public StageSelectSceneTestBed {
  protected:
    // Resetting the category to -1 leaves none current, so that a category found after Open was
    // chosen by the scene.
    void UseScript(const TutorialScriptWriter& script)
    {
        Env().UseTutorialScript(script.Document());
        Tutorial()->SetCategory(-1);
    }
    // The wanted step has to lie ahead in the current category, because reaching it is the loop's
    // only exit.
    void CompleteUntilActive(int step)
    {
        while (!Tutorial()->IsStepActive(step))
            Tutorial()->CompleteStep();
    }
};

TEST_F(StageSelectTutorial, TheFirstDueCategoryIsChosenAtTheStart)
{
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> categories; // category, stage
        bool replayCleared;
        int chosen;
    };
    // In the first case 4 is not due and 9 wins over 12, although the script names 12 earlier: the
    // script's order does not decide.
    const Case cases[] = {
        {"the first due of the list", {{4, kNotReached}, {12, kTutorialStage}, {9, kTutorialStage}}, false, 9},
        {"none due", {{4, kNotReached}, {13, kNotReached}}, false, -1},
        {"the replay before its stage was won", {{14, kTutorialStage}}, false, -1},
        {"the replay once its stage was won", {{14, kTutorialStage}}, true, 14},
    };
    for (const Case& c : cases) {
        TutorialScriptWriter script;
        for (const auto& [category, stage] : c.categories)
            AddCategory(&script, category, stage, 3);
        UseScript(script);
        // Progress goes to stage 2, the one before the category's stage 3. The cleared mask from
        // the test bed is not enough for category 14, as the preceding case shows.
        if (c.replayCleared)
            StageMapTestBed::Progress(0, kTutorialStage - 1, 3, 1);
        Open();
        EXPECT_EQ(c.chosen, Tutorial()->GetCategory()) << c.name;
    }
}

TEST_F(StageSelectTutorial, ChoosingTheCategorysStageCompletesItsStep)
{
    TutorialScriptWriter script;
    AddCategory(&script, 4, kTutorialStage, 3);
    UseScript(script);
    Open();
    ASSERT_EQ(4, Tutorial()->GetCategory());
    CompleteUntilActive(1);
    ChooseStage(kTutorialStage - 1);
    EXPECT_TRUE(Tutorial()->IsStepActive(1)) << "another stage";
    TapBack();
    ChooseStage(kTutorialStage);
    EXPECT_FALSE(Tutorial()->IsStepActive(1));
    EXPECT_TRUE(Tutorial()->IsStepActive(2));
}

// A guide step takes every touch and completes when the finger lifts; a deck guide step only
// while the deck is shown.
TEST_F(StageSelectTutorial, GuideStepsTakeEveryTouch)
{
    TutorialScriptWriter script;
    AddCategory(&script, 13, kTutorialStage, 3);
    AddCategory(&script, 9, kTutorialStage, 3);
    UseScript(script);
    Open();
    ASSERT_EQ(9, Tutorial()->GetCategory());
    // Both categories are due and the scene takes 9, so 13 has to be set by hand.
    Tutorial()->SetCategory(13);
    ASSERT_TRUE(Tutorial()->IsStepActive(0));
    TapStage(kTutorialStage);
    EXPECT_EQ(::SceneStageSelect::WorldMap, scene->GetMode()) << "the map got nothing";
    EXPECT_TRUE(Tutorial()->IsStepActive(1)) << "step 0 completed on touch end";

    Tutorial()->SetCategory(9);
    // Step 2 of category 9 is a deck guide: choosing a stage and confirming it work normally and
    // leave it active until the deck is up.
    CompleteUntilActive(2);
    ChooseStage(kTutorialStage);
    EXPECT_EQ(::SceneStageSelect::StageInfo, scene->GetMode()) << "a deck step lets the map be";
    EXPECT_TRUE(Tutorial()->IsStepActive(2));
    Confirm();
    ASSERT_EQ(::SceneStageSelect::Deck, scene->GetMode());
    // The same tap would normally leave the deck; here it is used up by completing step 2.
    TapBack();
    EXPECT_EQ(::SceneStageSelect::Deck, scene->GetMode()) << "the deck's close got nothing";
    EXPECT_TRUE(Tutorial()->IsStepActive(3));
}

} // namespace
} // namespace stageselect
