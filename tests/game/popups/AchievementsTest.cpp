/*
 * Brings the player into known states and checks how the achievement manager turns them into
 * completions, Game Center reports and banners. A test registers definitions first, then searches
 * one condition type, checks all types or applies server masks. A completion found by a search
 * marks the player and queues a banner, and is also reported while the service is signed in. The
 * queue moves only as the tests run frames and call the manager's Update. Manager, player and call
 * recorder are shared between tests, so leftovers have to be cleared before exact results are
 * compared.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageTable.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/GameCenterClient.h"
#include "port/core/Settings.h"
#include "tests/support/app/standins/GameCenterScript.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::PopupTestEnvironment;
using testsupport::StartupSpriteFixtures;

constexpr int kHeroId = 30;

AchievementManager* AchievementList()
{
    return AchievementManager::GetInstance();
}
// What the mode means depends on the type: for 3 it picks the comparison, for 5 the pet's kind,
// for 8 the unit's index, for 10 the grade and for 11 the enemy.
AchievementDefinition Definition(int id, int type, int mode, int target)
{
    AchievementDefinition definition;
    definition.id = id;
    definition.conditionKind = type;
    definition.conditionMode = mode;
    definition.target = target;
    std::snprintf(definition.name, sizeof definition.name, "Achievement %d", id);
    return definition;
}

// In the hero slot cases the kind also decides the slot: equipped items of kinds 0 to 4 fill all
// five.
void AddItem(int kind, int grade, int upgradeCount, bool equipped)
{
    ItemData item;
    item.kind = kind;
    item.grade = grade;
    item.upgradeCount = upgradeCount;
    item.equippedFlag = equipped ? 1 : 0;
    Player()->AddItem(item, false);
}

// Edits the player's own slot in place, so the index has to be one the player has.
void OwnArmy(int index, int level)
{
    ArmySlot* army = Player()->GetArmy(index);
    army->owned = 1;
    army->level = level;
}

// The progress fields are narrowed to one byte each, so arguments have to stay within 0 to 255.
void AddStage(int world, int stage, int stars)
{
    StageProgress progress;
    progress.world = static_cast<uint8_t>(world);
    progress.stage = static_cast<uint8_t>(stage);
    progress.stars = static_cast<uint8_t>(stars);
    Player()->SetStageInfo(progress);
}

// Selection goes by type, so the record is stored first and then chosen.
void SelectPet(int type, int level)
{
    PetRecord pet;
    pet.petType = static_cast<uint8_t>(type);
    pet.petLevel = static_cast<uint8_t>(level);
    Player()->SetPet(pet);
    Player()->SelectPet(type);
}

// The sign-in and the reports; the service's loads are left out.
std::vector<std::string> GameCenterCalls()
{
    std::vector<std::string> calls;
    // The search is limited to position 0, so only calls that begin with "load" are dropped; one
    // with the word further on is kept.
    for (const std::string& call : port::GameCenterClient::Recorder().Calls())
        if (call.rfind("load", 0) != 0)
            calls.push_back(call);
    return calls;
}

class Achievements : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The banner sprites have to be in the bundle before a banner is shown. If writing them
        // fails, the test body is skipped.
        ASSERT_TRUE(StartupSpriteFixtures::Write(env.Bundle()));
        // The recorder outlasts a single test, and the tests compare whole call lists, so earlier
        // calls would break them.
        port::GameCenterClient::Recorder().Clear();
    }

    void TearDown() override { port::Settings::Reset(); }

    // The service lists the achievements the tests complete.
    void SignInToGameCenter()
    {
        gameCenter.SignsIn({3, 4, 17, 18});
        GameCenterBridge::GetInstance()->Login(false);
        // Lets the scripted service take its turns, so the caller gets back signed in and the next
        // completion is reported.
        testsupport::GameCenterScript::RunTurns();
    }

    // Every condition starts from an empty player.
    void StartAfresh()
    {
        // The condition cases all use id 9; a done mark left by one case would keep the next from
        // being tested at all.
        AchievementList()->Release();
        Player()->Reset();
        UserDataManager::Initialize();
    }

    // Frames of the banner machine, `seconds` long in all.
    void Run(double seconds)
    {
        // The time is rounded up to whole frames, so a run can last slightly longer than asked.
        // Checks near a change of state need a margin for that.
        for (double elapsed = 0.0; elapsed < seconds; elapsed += PopupTestEnvironment::kFrameSeconds) {
            env.Frame();
            AchievementList()->Update();
        }
    }

    PopupTestEnvironment env;
    testsupport::GameCenterScript gameCenter;
};

// Each condition type at its boundary: the value that just holds and one that just fails.
TEST_F(Achievements, EveryConditionTypeHoldsExactlyAtItsBoundary)
{
    // The setUp step runs on an emptied player before the definition is registered, and holds is
    // the outcome expected from the first search.
    struct Case {
        const char* what;
        int type, mode, target;
        std::function<void()> setUp;
        bool holds;
    };
    // For type 3, mode 1 means at least and mode 0 exactly; mode 2 fails even with 500 blue
    // against target 0. For type 5, mode 0 accepts any selected pet, while another mode asks for
    // that kind with the target as lowest level. Type 9 counts three-star stages from the start
    // and stops at the first that falls short: stars 3, 3, 2, none, 3 count as 2, so target 2
    // holds and 3 fails although three stages have three stars.
    const Case cases[] = {
        {"three owned units reach 3", 1, 0, 3, [] { OwnArmy(0, 1), OwnArmy(4, 1), OwnArmy(11, 1); }, true},
        {"three owned units miss 4", 1, 0, 4, [] { OwnArmy(0, 1), OwnArmy(4, 1), OwnArmy(11, 1); }, false},
        {"two owned skills reach 2", 2, 0, 2, [] { Player()->GetSkill(0)->owned = Player()->GetSkill(10)->owned = 1; },
         true},
        {"blue at least: 100 reaches 100", 3, 1, 100, [] { Player()->SetBlue(100); }, true},
        {"blue at least: 99 misses 100", 3, 1, 100, [] { Player()->SetBlue(99); }, false},
        {"blue exactly 0 with target 0", 3, 0, 0, [] { Player()->SetBlue(0); }, true},
        {"blue 1 is not exactly 0", 3, 0, 0, [] { Player()->SetBlue(1); }, false},
        {"blue with another mode never holds", 3, 2, 0, [] { Player()->SetBlue(500); }, false},
        {"leaf at least: 7 reaches 7", 4, 1, 7, [] { Player()->SetLeaf(7); }, true},
        {"any selected pet", 5, 0, 0, [] { SelectPet(2, 1); }, true},
        {"no selected pet", 5, 0, 0, [] {}, false},
        {"pet of kind 2 at level 3", 5, 2, 3, [] { SelectPet(2, 3); }, true},
        {"pet of kind 2 below level 4", 5, 2, 4, [] { SelectPet(2, 3); }, false},
        {"pet of another kind", 5, 1, 1, [] { SelectPet(2, 5); }, false},
        {"bag of 15 reaches 15", 6, 0, 15, [] { Player()->GetInventory(0)->capacity = 15; }, true},
        {"bag of 15 misses 16", 6, 0, 16, [] { Player()->GetInventory(0)->capacity = 15; }, false},
        {"an item upgraded 5 times", 7, 0, 5, [] { AddItem(6, 1, 5, false); }, true},
        {"no item upgraded 6 times", 7, 0, 6, [] { AddItem(6, 1, 5, false); }, false},
        {"unit 4 owned at level 7", 8, 4, 7, [] { OwnArmy(4, 7); }, true},
        {"unit 4 not owned", 8, 4, 1, [] { Player()->GetArmy(4)->level = 9; }, false},
        {"unit index 12 does not exist", 8, 12, 0, [] {}, false},
        {"two three-star stages before a gap", 9, 0, 2,
         [] { AddStage(0, 0, 3), AddStage(0, 1, 3), AddStage(0, 2, 2), AddStage(0, 4, 3); }, true},
        {"the stage after a gap is not counted", 9, 0, 3,
         [] { AddStage(0, 0, 3), AddStage(0, 1, 3), AddStage(0, 2, 2), AddStage(0, 4, 3); }, false},
        {"one hero slot filled", 10, 0, 0, [] { AddItem(2, 1, 0, true); }, true},
        {"five slots of grade 3", 10, 3, 0,
         [] {
             // Kinds 0 to 4 fill the five slots, all at grade 3, which is what mode 3 asks for.
             for (int k = 0; k < 5; ++k)
                 AddItem(k, 3, 0, true);
         },
         true},
        {"five slots of grade 3 are not grade 2", 10, 2, 0,
         [] {
             // The same grade 3 set fails for mode 2: the grade has to match, and a higher one
             // does not stand in for a lower.
             for (int k = 0; k < 5; ++k)
                 AddItem(k, 3, 0, true);
         },
         false},
        {"four slots are not all five", 10, 1, 0,
         [] {
             // Stops at kind 3, so the fifth slot stays empty and the case fails although each
             // equipped item has the right grade.
             for (int k = 0; k < 4; ++k)
                 AddItem(k, 1, 0, true);
         },
         false},
        {"enemy 12 killed 3 times", 11, 12, 3,
         [] {
             // Goes through CountKill instead of writing a counter, so the counting is covered
             // too: three calls bring enemy 12 to the target of 3.
             for (int i = 0; i < 3; ++i)
                 Player()->CountKill(12);
         },
         true},
        {"enemy 5 is never counted", 11, 5, 1, [] { Player()->CountKill(5); }, false},
        {"two defeats", 12, 0, 2, [] { Player()->IncreaseDefeatCount(), Player()->IncreaseDefeatCount(); }, true},
        {"mana speed upgrade 4", 13, 0, 4, [] { Player()->SetHeroUpgradeLevel(2, 4); }, true},
        {"mana speed upgrade 3 misses 4", 13, 0, 4, [] { Player()->SetHeroUpgradeLevel(2, 3); }, false},
        {"an item was sold", 14, 0, 0, [] { Player()->GetAchievementData()->itemSold = 1; }, true},
        {"nothing was sold", 14, 0, 0, [] {}, false},
        {"skill 3 bought twice", 15, 3, 2, [] { Player()->GetAchievementData()->skillPurchases[3] = 2; }, true},
        {"skill 11 is never counted", 15, 11, 0, [] {}, true},
        {"skill 11 is never counted above 0", 15, 11, 1, [] {}, false},
        {"three lottery spins", 16, 0, 3, [] { Player()->GetAchievementData()->counters[13] = 3; }, true},
    };
    // The stage cases use only world 0, so one world is enough.
    StageTable::GetInstance()->SetWorldCount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        CharacterProperty hero;
        hero.id = kHeroId;
        GameDataTable::GetInstance()->AddCharacter(&hero);
        c.setUp();
        const AchievementDefinition definition = Definition(9, c.type, c.mode, c.target);
        AchievementList()->SetDefinition(&definition);
        // The search marks what it finds: a condition that holds returns 9 and sets the done mark,
        // one that fails returns -1 and sets nothing. The repeated search therefore gives -1
        // either way, once because the achievement is done and once because it still fails.
        EXPECT_EQ(c.holds ? 9 : -1, AchievementList()->FindNewlyCompleted(c.type));
        EXPECT_EQ(c.holds, Player()->IsAchievementDone(9));
        EXPECT_EQ(-1, AchievementList()->FindNewlyCompleted(c.type)) << "a completed achievement is not tested again";
    }
}

TEST_F(Achievements, OneSearchCompletesTheLowerIdAndCheckingAllTypesBoth)
{
    Player()->SetBlue(50);
    // Registered with the higher id first, so getting 2 back shows that the search follows the ids
    // and not the order of registration.
    for (int id : {6, 2}) {
        const AchievementDefinition definition = Definition(id, 3, 1, 10);
        AchievementList()->SetDefinition(&definition);
    }
    EXPECT_EQ(2, AchievementList()->FindNewlyCompleted(3));
    EXPECT_TRUE(Player()->IsAchievementDone(2));
    EXPECT_FALSE(Player()->IsAchievementDone(6));

    AchievementList()->CheckAllTypes();
    EXPECT_TRUE(Player()->IsAchievementDone(6));
    // The mask has one bit per id: 4 for id 2 plus 64 for id 6 makes 68. The 64-bit one keeps the
    // shift valid for ids above 31 as well.
    EXPECT_EQ((uint64_t{1} << 2) | (uint64_t{1} << 6), AchievementList()->GetCompletedMask());
    // One banner comes from the single search and one from the check of all types; id 2 is not
    // queued again.
    EXPECT_EQ(2u, AchievementList()->GetToastCount());
}

TEST_F(Achievements, ServerMasksMarkWithoutBannerOrReportForRewards)
{
    // Signed in beforehand, so a missing report further down comes from the reward path and not
    // from an unavailable service.
    SignInToGameCenter();
    for (int id : {3, 4}) {
        // A new player has no spins and the target is 100, so these conditions cannot hold by
        // themselves and the marks can only come from the masks.
        const AchievementDefinition definition = Definition(id, 16, 0, 100);
        AchievementList()->SetDefinition(&definition);
    }
    // The second mask carries rewards. Bit 3 alone sets both the rewarded and the completed mark,
    // because a reward implies completion.
    AchievementList()->ApplyServerMasks(0, uint64_t{1} << 3);
    const AchievementDefinition* rewarded = AchievementList()->GetAchievement(3);
    EXPECT_TRUE(rewarded->rewarded);
    EXPECT_TRUE(rewarded->completed);
    EXPECT_TRUE(Player()->IsAchievementRewarded(3));
    EXPECT_TRUE(Player()->IsAchievementDone(3));
    EXPECT_EQ(0u, AchievementList()->GetToastCount());
    EXPECT_EQ(std::vector<std::string>{"authenticate"}, GameCenterCalls());

    // A completed bit during log-in, with banners off: marked and reported, but no banner.
    AchievementList()->SetToastEnabled(false);
    AchievementList()->ApplyServerMasks(uint64_t{1} << 4, 0);
    // Switching banners back on does not bring the skipped one back; the switch counts at the
    // moment of completion.
    AchievementList()->SetToastEnabled(true);
    EXPECT_TRUE(AchievementList()->GetAchievement(4)->completed);
    EXPECT_FALSE(AchievementList()->GetAchievement(4)->rewarded);
    EXPECT_EQ(0u, AchievementList()->GetToastCount());
    EXPECT_EQ((std::vector<std::string>{"authenticate", "report achievement 4 100"}), GameCenterCalls());
}

TEST_F(Achievements, ACompletionIsReportedOnlyWhileSignedInToTheGameService)
{
    // Target 0 holds for a new player at once, so both definitions are ready and each search
    // completes exactly one of them.
    const AchievementDefinition definition = Definition(17, 16, 0, 0);
    AchievementList()->SetDefinition(&definition);
    const AchievementDefinition second = Definition(18, 16, 0, 0);
    AchievementList()->SetDefinition(&second);
    EXPECT_EQ(17, AchievementList()->FindNewlyCompleted(16));
    EXPECT_TRUE(GameCenterCalls().empty()) << "the service is not available";

    SignInToGameCenter();
    // Signing in does not make up for 17, which was completed earlier: only 18 is reported here.
    EXPECT_EQ(18, AchievementList()->FindNewlyCompleted(16));
    EXPECT_EQ((std::vector<std::string>{"authenticate", "report achievement 18 100"}), GameCenterCalls());
    // Sends each completed achievement in id order, whether or not it was sent before, so 17 goes
    // out for the first time and 18 for the second.
    AchievementList()->ReportAllToGameCenter();
    EXPECT_EQ((std::vector<std::string>{"authenticate", "report achievement 18 100", "report achievement 17 100",
                                        "report achievement 18 100"}),
              GameCenterCalls());
}

// Slide in 1 s, hold 2 s, slide out 1 s; the second banner only starts after the first is gone.
TEST_F(Achievements, TwoCompletionsShowTwoBannersOneAfterTheOther)
{
    for (int id : {0, 1}) {
        const AchievementDefinition definition = Definition(id, 16, 0, 0);
        AchievementList()->SetDefinition(&definition);
    }
    AchievementList()->CheckAllTypes();
    ASSERT_EQ(2u, AchievementList()->GetToastCount());

    // A banner lasts 4 s and stays in the count until it is gone. The checks fall at 3.9, 4.2, 7.9
    // and 8.2 s, just before and just after each of the two ends.
    Run(3.9);
    EXPECT_EQ(2u, AchievementList()->GetToastCount()) << "the first banner is still on screen";
    Run(0.3);
    EXPECT_EQ(1u, AchievementList()->GetToastCount());
    Run(3.7);
    EXPECT_EQ(1u, AchievementList()->GetToastCount());
    Run(0.3);
    EXPECT_EQ(0u, AchievementList()->GetToastCount());
}

TEST_F(Achievements, TheBannerHoldsBelowTheTopEdgeThenLeavesTheScreen)
{
    const AchievementDefinition definition = Definition(0, 16, 0, 0);
    AchievementList()->SetDefinition(&definition);
    AchievementList()->CheckAllTypes();
    const StartupSpriteFixtures::Box banner =
        StartupSpriteFixtures::BoxOf(StartupSpriteFixtures::kBannerSet, StartupSpriteFixtures::kBanner);
    // The manager draws after the scene, so the banner lies on top when the pixel is read. The
    // point is 20 in from the left edge of a banner centred on x 400; a width of 200 would give
    // 320. Its height is 5 short of the banner's own, so it is covered only once the banner has
    // come down almost completely.
    auto bannerShows = [&] {
        env.Draw();
        AchievementList()->Draw();
        const testsupport::Rgba pixel = env.Gl().LogicalPixelAt(400 - banner.width / 2 + 20, banner.height - 5);
        return pixel.r == banner.color.r && pixel.g == banner.color.g && pixel.b == banner.color.b;
    };
    // The checks fall at 0.05 s, early in the slide in, at 1.55 s, within the hold from 1 to 3 s,
    // and at 4.55 s, after the slide out has ended.
    Run(0.05);
    EXPECT_FALSE(bannerShows()) << "still above the screen";
    Run(1.5);
    EXPECT_TRUE(bannerShows());
    Run(3.0);
    EXPECT_FALSE(bannerShows());
}

TEST_F(Achievements, WithoutTheBannerSetTheQueueWaits)
{
    // SetUp has just written this file, so it is removed before the first banner is due.
    std::remove((env.Bundle() + "/achievement.vt").c_str());
    const AchievementDefinition definition = Definition(0, 16, 0, 0);
    AchievementList()->SetDefinition(&definition);
    AchievementList()->CheckAllTypes();
    // Six seconds would outlast a whole 4 s banner, so the remaining entry shows that it was kept
    // and not dropped unseen.
    Run(6.0);
    EXPECT_EQ(1u, AchievementList()->GetToastCount());
}

TEST_F(Achievements, LongerDescriptionsUseSmallerText)
{
    // The pairs sit on both sides of each step: up to 50 gives 21, up to 70 gives 19, up to 100
    // gives 18 and longer texts 16. Lengths are bytes, so text with multi-byte characters reaches
    // the smaller sizes after fewer letters.
    const std::pair<size_t, int> cases[] = {{50, 21}, {51, 19}, {70, 19}, {71, 18}, {100, 18}, {101, 16}, {120, 16}};
    for (const auto& [length, size] : cases)
        EXPECT_EQ(size, AchievementManager::DescriptionFontSize(length)) << length << " bytes";
}

} // namespace
