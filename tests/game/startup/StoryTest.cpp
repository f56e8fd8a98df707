/*
 * Plays stories through the StoryManager singleton and checks which results start one, how taps
 * and time move it, and what is remembered afterwards. The fixture signs a user in and writes a
 * script; a test then calls Initialize() before Start(), moves the story on with frames and taps,
 * and reads the state from the manager or from the user's seen file. Starts build on each other,
 * since the last stage recorded decides whether a later result may show its story.
 */
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/scripts/StoryScriptWriter.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::PopupInspector;
using testsupport::PopupTestEnvironment;
using testsupport::StartupSpriteFixtures;
using testsupport::StoryScriptWriter;
using testsupport::TestRoots;
using Page = testsupport::StoryScriptWriter::Page;

constexpr int kAutoText = 19;
constexpr const char* kUserId = "4200000000001";

StoryManager* Stories()
{
    return StoryManager::GetInstance();
}

void SignIn(const char* id)
{
    auto me = std::make_unique<SocialUser>();
    me->SetId(id);
    testsupport::SetOwnSocialUser(std::move(me));
}

class Story : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartupSpriteFixtures::Write(env.Bundle()));
        SignIn(kUserId);
        // In a page the first number is the speaker and the second the side of the screen, 1 being
        // the right. Stage 1-2 has three pages and 1-5 only one, which the paging tests rely on.
        WriteScript(StoryScriptWriter()
                        .Story(0, 0, {{0, 0, "The first light."}})
                        .Story(1, 2, {{0, 0, "Who goes there?"}, {1, 1, "A friend."}, {2, 0, "Then pass."}})
                        .Story(1, 5, {{3, 1, "The fifth gate."}})
                        .Document());
    }

    void WriteScript(const std::string& document) const
    {
        TestRoots::WriteFile(env.Bundle() + "/story_en.xml", document);
    }

    std::string SeenPath(const std::string& id = kUserId) const
    {
        return std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/storysav/" + id + "_story.sav";
    }

    // The -1 defaults mark a missing file or one of the wrong size; 0 could not, as 0-0 is a real
    // stage.
    struct Seen {
        int32_t world = -1, stage = -1;
        int active = -1;
    };
    Seen ReadSeen() const
    {
        std::string bytes;
        Seen seen;
        // The file holds 9 bytes: world and stage as 32-bit integers, then one byte for active.
        // Stage 1-5 while playing reads as world 1, stage 5, active 1.
        if (!TestRoots::ReadFile(SeenPath(), &bytes) || bytes.size() != 9)
            return seen;
        std::memcpy(&seen.world, bytes.data(), 4);
        std::memcpy(&seen.stage, bytes.data() + 4, 4);
        seen.active = bytes[8];
        return seen;
    }

    void Frames(double seconds)
    {
        for (double elapsed = 0.0; elapsed < seconds; elapsed += PopupTestEnvironment::kFrameSeconds) {
            env.Frame();
            Stories()->Update();
        }
    }

    void Tap()
    {
        // Touch() runs after each half of the tap, so the manager gets both the press and the
        // release. No frame passes in between, so a tap takes no story time.
        env.Touch(PopupTestEnvironment::kBegan, VtPoint::Make(400, 240));
        Stories()->Touch();
        env.Touch(PopupTestEnvironment::kEnded, VtPoint::Make(400, 240));
        Stories()->Touch();
    }

    void Draw()
    {
        // Clearing to white removes the previous drawing; a corner pixel left from it could
        // otherwise pass for a speaker still shown.
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        Stories()->Draw();
    }

    int MessagesWithText(const std::string& text) const
    {
        int count = 0;
        for (const auto& popup : PopupInspector::List())
            count += popup.type == kAutoText && popup.text == text ? 1 : 0;
        return count;
    }

    PopupTestEnvironment env;
};

// With no seen file the first result starts its story even when lost; afterwards only a won
// stage after the last one started does, and an earlier stage never replays.
TEST_F(Story, OnlyLaterWonStagesStartTheirStory)
{
    Stories()->Initialize();
    EXPECT_FALSE(Stories()->IsActive()) << "no seen file";
    EXPECT_FALSE(std::filesystem::exists(SeenPath()));

    struct Step {
        int world, stage;
        bool won;
        bool active;
        int lastWorld, lastStage;
    };
    // The rows form one sequence: each starts from the last stage the row before left behind.
    // Worlds are compared before stages, so 0-0 is earlier than 1-9 although it has a story. The
    // 1-9 row is recorded even without one.
    const Step steps[] = {
        {1, 2, false, true, 1, 2},  // the first result ever
        {1, 1, true, false, 1, 2},  // earlier
        {1, 2, true, false, 1, 2},  // the same stage again
        {1, 5, false, false, 1, 2}, // later but lost
        {1, 5, true, true, 1, 5},   // later and won
        {1, 9, true, false, 1, 9},  // later and won, without a story
        {0, 0, true, false, 1, 9},  // an earlier world
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.world) + "-" + std::to_string(step.stage));
        Stories()->Start(step.world, step.stage, step.won);
        EXPECT_EQ(step.active, Stories()->IsActive());
        const Seen seen = ReadSeen();
        EXPECT_EQ(step.lastWorld, seen.world);
        EXPECT_EQ(step.lastStage, seen.stage);
        EXPECT_EQ(step.active ? 1 : 0, seen.active);
    }
}

// A tap during the 1.3 s entry only ends the entry; the next one leaves the last page, and
// the story ends 0.7 s later with the seen file saying so.
TEST_F(Story, AOnePageStoryEndsOnTheFirstTapAfterTheEntry)
{
    Stories()->Initialize();
    Stories()->Start(1, 5, true);
    ASSERT_TRUE(Stories()->IsActive());
    ASSERT_EQ(1, Stories()->GetPageCount());
    Frames(0.5);
    Tap();
    EXPECT_EQ(0, Stories()->GetPage());
    EXPECT_FALSE(Stories()->IsLeaving()) << "the tap ended the entry";

    Tap();
    EXPECT_TRUE(Stories()->IsLeaving());
    EXPECT_EQ(0, Stories()->GetPage());
    // 0.6 s falls short of the 0.7 s the leaving takes; the next 0.2 s make 0.8 s and pass it.
    Frames(0.6);
    EXPECT_TRUE(Stories()->IsActive());
    Frames(0.2);
    EXPECT_FALSE(Stories()->IsActive());
    EXPECT_EQ(0, ReadSeen().active);
    EXPECT_EQ(5, ReadSeen().stage);
}

TEST_F(Story, AnInterruptedStoryIsShownAgainFromItsFirstPage)
{
    Stories()->Initialize();
    Stories()->Start(1, 2, true);
    Frames(1.5);
    Tap();
    EXPECT_EQ(1, Stories()->GetPage());
    // The story was still marked active, so the second Initialize() starts it again; the page
    // reached is not kept.
    Stories()->Initialize();
    EXPECT_TRUE(Stories()->IsActive());
    EXPECT_EQ(0, Stories()->GetPage());
    EXPECT_EQ(3, Stories()->GetPageCount());
}

TEST_F(Story, AScriptThatDoesNotParseIsReportedOnceAndTheStoryRecordedInactive)
{
    WriteScript("<RESOURCES><DATA><STORY WORLD=\"1\"");
    Stories()->Initialize();
    Stories()->Start(1, 2, true);
    EXPECT_TRUE(Stories()->IsActive()) << "the error waits for the first draw";
    EXPECT_EQ(1, ReadSeen().active);
    // Drawing reports the parse error, ends the story and updates the file; the second draw shows
    // that the message is not repeated.
    Draw();
    Draw();
    EXPECT_EQ(1, MessagesWithText(StoryManager::kScriptError));
    EXPECT_FALSE(Stories()->IsActive());
    EXPECT_FALSE(Stories()->IsShowing());
    EXPECT_EQ(0, ReadSeen().active);
    EXPECT_TRUE(env.Log().Contains("StoryManager : story_en.xml does not parse"));
}

TEST_F(Story, WithoutAUsableUserIdNothingIsWritten)
{
    // The stages rise from 2 to 5, so the second Start() counts as later even if the first story
    // is still remembered in memory.
    const std::pair<const char*, int> cases[] = {{nullptr, 2}, {"../x", 5}};
    for (const auto& [id, stage] : cases) {
        SCOPED_TRACE(id ? id : "no own user");
        if (id)
            SignIn(id);
        else
            testsupport::RemoveOwnSocialUser();
        Stories()->Initialize();
        Stories()->Start(1, stage, true);
        EXPECT_TRUE(Stories()->IsActive()) << "the story still plays";
    }
    // Both checks name the file that "../x" would lead to. On POSIX systems the first path
    // resolves only if the storysav folder exists, so the second looks in the save folder
    // directly.
    EXPECT_FALSE(std::filesystem::exists(std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) +
                                         "/storysav/../x_story.sav"));
    EXPECT_FALSE(
        std::filesystem::exists(std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/x_story.sav"));
    EXPECT_TRUE(env.Log().Contains("StoryManager : no own user, the story state stays in memory"));
    EXPECT_TRUE(env.Log().Contains("StoryManager : user id refused as a file name"));
}

TEST_F(Story, KeptInMemoryTheLastStoryStillCountsAfterTheMapOpensAgain)
{
    testsupport::RemoveOwnSocialUser();
    Stories()->Initialize();
    EXPECT_FALSE(Stories()->IsActive()) << "nothing to show";
    Stories()->Start(1, 5, true);
    // With no file to read, the second Initialize() must leave the remembered 1-5 alone; had it
    // been reset, 1-2 would count as the first result and start.
    Stories()->Initialize();
    Stories()->Start(1, 2, true);
    EXPECT_FALSE(Stories()->IsActive()) << "1-2 comes before the 1-5 remembered in memory";
    EXPECT_EQ(5, Stories()->GetLastStage());
}

// The earlier speaker of the other side stands small in its corner; one of the same side
// is not shown.
TEST_F(Story, OnlyASpeakerOfTheOtherSideStaysOnScreen)
{
    WriteScript(StoryScriptWriter()
                    .Story(2, 1, {{1, 1, "Right."}, {0, 0, "Left."}})
                    .Story(2, 2, {{0, 0, "Left."}, {1, 0, "Left again."}})
                    .Document());
    const StartupSpriteFixtures::Box right = StartupSpriteFixtures::BoxOf(StartupSpriteFixtures::kStorySet, 1);
    auto rightCornerShows = [&] {
        Draw();
        const testsupport::Rgba pixel = env.Gl().LogicalPixelAt(790, 300);
        return pixel.r == right.color.r && pixel.g == right.color.g && pixel.b == right.color.b;
    };
    Stories()->Initialize();
    for (int stage : {1, 2}) {
        Stories()->Start(2, stage, true);
        Frames(1.5);
        // On page 0 of 2-1 speaker 1 talks from the right; in 2-2 speaker 0 talks from the left
        // and the right corner is empty.
        EXPECT_EQ(stage == 1, rightCornerShows()) << "page 0 on stage " << stage;
        Tap();
        ASSERT_EQ(1, Stories()->GetPage());
        // In 2-1 speaker 0 now talks from the left and speaker 1 keeps its right corner. In 2-2
        // speaker 1 has taken over on the left, so the right corner stays empty.
        EXPECT_EQ(stage == 1, rightCornerShows()) << "page 1 on stage " << stage;
    }
}

} // namespace
