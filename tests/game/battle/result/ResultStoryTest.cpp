// The story a won campaign stage starts, told over the world map in the player's language, also
// when a won defence battle came between it and the stage before: the sample scripts' scene of the
// first world's third stage, in each language the game offers.

#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/VtSystemFontUnit.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/StoryManager.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/scripts/SampleBundleScripts.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"
#include "tests/support/tables/SampleTexts.h"

#include <algorithm>

#include <ostream>
#include <string>

namespace {

using testsupport::SampleTexts;
using testsupport::SampleTextWords;

constexpr const char* kStoryUserId = "4200000000002";
constexpr int kDefenceWorld = 101;
// The first world's stage after the one played before the defence battle; its scene is the
// second of the sample story.
constexpr int kStageBefore = 1;
constexpr int kStoryStage = 2;
// The story's entry slides in for 1.3 s; its text shows after it.
constexpr double kEntrySeconds = 1.5;

struct StoryLanguage {
    const char* code;
    int index;
};

void PrintTo(const StoryLanguage& language, std::ostream* out)
{
    *out << language.code;
}

class ResultStoryTest : public ResultTestBed, public ::testing::WithParamInterface<StoryLanguage> {
  protected:
    void SetUp() override
    {
        ResultTestBed::SetUp();
        ASSERT_TRUE(testsupport::StartupSpriteFixtures::Write(m_world.Bundle()));
        const std::string code = GetParam().code;
        testsupport::TestRoots::WriteFile(m_world.Bundle() + "/story_" + code + ".xml",
                                          testsupport::SampleBundleScripts::Story(SampleTexts::Words(code).story));
        User()->GetOptions()->languageIndex = GetParam().index;
        testsupport::SetOwnSocialUser(kStoryUserId, 0);
    }

    // A won battle of (world, stage) and its result scene.
    void Win(int world, int stage, bool defence)
    {
        User()->SetDefenceMode(defence);
        Outcome(world, stage, true, 30.0, 800);
        ASSERT_NE(nullptr, Open());
        ASSERT_TRUE(RunToInteractive());
    }

    // What the world map does with the story each frame once it opens, until the entry is over.
    void ShowTheStoryAsTheWorldMapDoes()
    {
        StoryManager* stories = StoryManager::GetInstance();
        stories->Initialize();
        stories->StartPending();
        for (double elapsed = 0.0; elapsed < kEntrySeconds; elapsed += testsupport::HostDriver::kFrameSeconds) {
            m_world.Frame();
            stories->Update();
        }
        Vtgraphic_Clear(0.0, 0.0, 0.0);
        stories->Draw();
    }

    static bool SystemFontDrew(const std::string& text)
    {
        const VtSystemFont* font = VtSystemFont::GetInstance();
        for (int i = 0; i < font->GetCount(); ++i) {
            if (font->GetAt(i)->GetText() == text)
                return true;
        }
        return false;
    }

    // The first line of the sample scene of the first world's stage, in the language.
    static std::string FirstLine(int stage)
    {
        const std::vector<SampleTextWords::StoryPage> story = SampleTexts::Words(GetParam().code).story;
        const auto page = std::find_if(story.begin(), story.end(), [stage](const SampleTextWords::StoryPage& page) {
            return page.world == 0 && page.stage == stage;
        });
        return page == story.end() ? std::string() : page->text;
    }
};

TEST_P(ResultStoryTest, AWonDefenceBattleLeavesTheNextStagesSceneToBeTold)
{
    const std::string line = FirstLine(kStoryStage);
    ASSERT_FALSE(line.empty()) << "the sample story has no scene for the first world's stage " << kStoryStage;
    ASSERT_NO_FATAL_FAILURE(Win(0, kStageBefore, false));
    ASSERT_NO_FATAL_FAILURE(Win(kDefenceWorld, 0, true));
    ASSERT_NO_FATAL_FAILURE(Win(0, kStoryStage, false));
    m_world.CloseScene();

    ShowTheStoryAsTheWorldMapDoes();
    EXPECT_TRUE(StoryManager::GetInstance()->IsShowing());
    EXPECT_EQ(0, StoryManager::GetInstance()->GetPage());
    EXPECT_TRUE(SystemFontDrew(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(ResultScene, ResultStoryTest,
                         ::testing::Values(StoryLanguage{"en", 0}, StoryLanguage{"fr", 5}, StoryLanguage{"de", 6},
                                           StoryLanguage{"it", 7}),
                         [](const ::testing::TestParamInfo<StoryLanguage>& info) {
                             return std::string(info.param.code);
                         });

} // namespace
