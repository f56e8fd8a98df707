/*
 * Drives the stage information panel as a player would: a record goes into StageTable, a panel is
 * opened for that world and stage, and taps and frames follow until its state, popups or pixels
 * can be checked. The fixture holds what the tests share: the lobby environment, a host scene with
 * a Box2D world, and a friend who can hold the best score. MakeStage has to run before Open,
 * because the panel is given only the world and stage numbers and not the record itself.
 */
#include "game/stageselect/StageInformation.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/scene/Box2dBodyData.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateReady.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SocialCardSpriteFixtures.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;

constexpr int kInfoWorld = 5;
constexpr int kInfoStage = 3;
constexpr int kConfirmButton = 0;
constexpr int kPanelAnimation = 0;
constexpr int kRankingCoverAnimation = 55;

struct Wave {
    int character;
    int level;
    // Strength is a factor times 100000, so 130000 stands for 1.3. The preview test expects an
    // ordinary enemy at 1.3 and a boss at 1.4.
    int strengthCode;
};

class StageInformationTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without its scene
    // or sprites.
    void SetUp() override
    {
        scene = testsupport::ScreenHostScene::Install();
        ASSERT_NE(nullptr, scene);
        scene->CreateWorld(0.0f, 0.0f, VtRect::Make(0, 0, 800, 480)); // stage selection's still world
        ASSERT_TRUE(testsupport::BattleSprites::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::StageSelectSpriteFixtures::Write(env.Bundle(), 1));
        ASSERT_TRUE(testsupport::SocialCardSpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::LobbySpriteFixtures::WriteScreenSets(env.Bundle()));
        friendUser.SetNickname("Best Friend");
        friendUser.m_shPetType = 2;
    }
    void TearDown() override
    {
        // The panel goes first, while the scene is still installed. Left to the fixture's
        // destructor it would outlive the scene, and its preview units hold Box2D bodies.
        panel.reset();
        testsupport::ScreenHostScene::Uninstall();
    }

    // Files one stage and its waves under a fixed key. The reward cases call it repeatedly for
    // that key, and their expectations hold only if the newest record is the one found.
    static StageRecord* MakeStage(uint32_t rewardCode, const std::vector<Wave>& waves = {})
    {
        StageRecord record;
        record.world = kInfoWorld;
        record.stage = kInfoStage;
        record.rewardCode = rewardCode;
        StageTable::GetInstance()->AddStage(&record);
        for (const Wave& wave : waves) {
            StageWaveRecord entry;
            entry.world = kInfoWorld;
            entry.stage = kInfoStage;
            entry.enemyCharacter = static_cast<int16_t>(wave.character);
            // The level travels in the record's costume field; the preview test reads it back
            // through GetLevel.
            entry.costume = wave.level;
            entry.strengthCode = wave.strengthCode;
            StageTable::GetInstance()->AddWave(&entry);
        }
        return StageTable::GetInstance()->FindStage(kInfoWorld, kInfoStage);
    }
    // Replaces any earlier panel and runs one frame, so the new one has been updated and drawn
    // before a test looks at it. A null rankUser means that no friend holds the best score.
    void Open(SocialUser* rankUser = nullptr, int world = kInfoWorld, int stage = kInfoStage)
    {
        panel = std::make_unique<StageInformation>();
        panel->Open(world, stage, rankUser, 12345);
        Frame();
    }
    // Popups update before the panel, so it meets their new state in the same frame, and are drawn
    // after it, so they lie on top.
    void Frame()
    {
        env.Tick();
        Popups()->Update();
        panel->Update();
        panel->Draw();
        Popups()->Draw();
    }
    void Tap(VtPoint at)
    {
        // A tap is a press and a release with a full frame after each. The panel's Touch is called
        // only when env.Touch returns false, so a touch taken there does not reach it.
        for (int phase : {LobbyTestEnvironment::kBegan, LobbyTestEnvironment::kEnded}) {
            if (!env.Touch(phase, at))
                panel->Touch();
            Frame();
        }
    }
    static VtPoint CentreOf(const VtRect& rect)
    {
        return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }
    static std::optional<PopupListing> OfType(int type)
    {
        for (const PopupListing& popup : PopupInspector::List()) {
            if (popup.type == type)
                return popup;
        }
        return std::nullopt;
    }
    // Where the ranking box is: 20 right of the panel, 1.8 box heights down (panel at (120, 80)).
    static VtPoint RankingBox() { return VtPoint::Make(120 + 20 + 40, 80 + 1.8 * 50 + 25); }

    LobbyTestEnvironment env;
    testsupport::ScreenHostScene* scene = nullptr;
    std::unique_ptr<StageInformation> panel;
    // Open passes this object's address to the panel. Members are destroyed in reverse order, so
    // it would go before the panel if TearDown did not drop the panel earlier.
    SocialUser friendUser;
};

// Each low bit stands for an army, and the value from bit 16 up names a pet counted from 1, so 3u
// << 16 is listed as pet 2. In 0b1011'0110'0001 bits 0, 5, 6, 8, 9 and 11 are set, and the first
// four are kept. An owned pet is still listed but brings no offer.
TEST_F(StageInformationTest, RewardsComeFromTheStagesRewardCode)
{
    const struct {
        const char* name;
        uint32_t code;
        bool ownsPet;
        std::vector<int> armies;
        std::vector<int> pets;
        bool offer;
    } cases[] = {
        {"nothing", 0, false, {}, {}, false},
        {"the four lowest of six armies", 0b1011'0110'0001, false, {0, 5, 6, 8}, {}, false},
        {"a pet not owned", 3u << 16, false, {}, {2}, true},
        {"armies and a pet", (3u << 16) | 0b101, false, {0, 2}, {2}, true},
        {"a pet type without a picture", 40u << 16, false, {}, {}, false},
        {"a pet owned", 3u << 16, true, {}, {2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in the loop takes the pet away again, so this case has to stay last: earlier
        // ones expect an offer for the same pet.
        if (c.ownsPet)
            testsupport::PlayerStateBuilder().Pet(3, 1, 0);
        MakeStage(c.code);
        Open();
        EXPECT_EQ(c.armies, panel->GetRewardArmies());
        EXPECT_EQ(c.pets, panel->GetRewardPets());
        EXPECT_EQ(c.offer, panel->HasPetOffer());
    }
}

// Seven waves become five units: 12 occurs twice and keeps level 3, and 30 is dropped. Ordinary
// enemies come sorted by id, not in wave order, and the boss stands last although 15 is lower than
// 21.
TEST_F(StageInformationTest, PreviewShowsEachEnemyOnceAtItsHighestLevelAndTheBossApart)
{
    MakeStage(0, {
                     {21, 2, 100000}, // a flyer first in the waves
                     {12, 1, 100000},
                     {13, 4, 130000}, // 1.3: not a boss
                     {12, 3, 100000}, // the same enemy, higher
                     {15, 2, 140000}, // 1.4: the boss
                     {30, 9, 100000}, // not an enemy id
                     {23, 1, 100000},
                 });
    Open();
    const auto& units = panel->GetPreviewUnits();
    // Has to be fatal, since the loop below indexes the five entries of expected by the size of
    // units.
    ASSERT_EQ(5u, units.size());
    const struct {
        int id;
        int level;
    } expected[] = {{12, 3}, {13, 4}, {21, 2}, {23, 1}, {15, 2}};
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(expected[i].id, units[i]->GetId()) << "unit " << i;
        EXPECT_EQ(expected[i].level, units[i]->GetLevel()) << "unit " << i;
        ASSERT_NE(nullptr, units[i]->GetBody());
        EXPECT_FALSE(units[i]->GetBody()->GetBody()->IsEnabled()) << "unit " << i << " takes part in no collision";
        EXPECT_EQ(0.0, units[i]->GetMoveSpeed().x) << "unit " << i << " has no walking motion";
        EXPECT_EQ(StateReady::Instance(), units[i]->GetFSM()->GetCurrentState()) << "unit " << i;
    }
    const double x0 = units[0]->GetPosition().x;
    EXPECT_NEAR(60, units[1]->GetPosition().x - x0, 1.0) << "60 apart in a row of four";
    EXPECT_NEAR(215, units[4]->GetPosition().x - x0, 1.0) << "the boss 85 right of the base, the row 130 left";
    // Index 2 is the flyer 21. Y grows downwards, so standing higher means 50 less.
    EXPECT_NEAR(-50, units[2]->GetPosition().y - units[0]->GetPosition().y, 1.0) << "flyers stand 50 higher";
    EXPECT_NEAR(units[0]->GetPosition().y, units[4]->GetPosition().y, 1.0);
}

TEST_F(StageInformationTest, TheBestScoreBoxLeadsToTheRankingOrTheSignUpOffer)
{
    MakeStage(0);
    Open(nullptr);
    Tap(RankingBox());
    Frame();
    EXPECT_FALSE(OfType(35)) << "no friend: the box does nothing";
    EXPECT_FALSE(OfType(14));

    Player()->SetLoginType(0);
    Open(&friendUser);
    Tap(RankingBox());
    EXPECT_TRUE(OfType(35)) << "the stage ranking";
    // The same panel is tapped again here, to show that it does not stay locked once its ranking
    // has closed.
    Popups()->CloseAll();
    Frame();
    Tap(RankingBox());
    EXPECT_TRUE(OfType(35)) << "a closed ranking can open again";
    Popups()->CloseAll();

    testsupport::SetOwnSocialUser("p77", -1);
    // Starts as logged in, because the last check expects false and would otherwise prove nothing.
    SocialManager::GetInstance()->SetLoggedIn(true);
    Player()->SetLoginType(1);
    Open(&friendUser);
    Tap(RankingBox());
    const std::optional<PopupListing> offer = OfType(kPopupAccountNew);
    ASSERT_TRUE(offer) << "a guest is offered an account instead";
    EXPECT_FALSE(OfType(35));
    auto* popup = Popups()->FindPopupAs<PopupAccountNew>(offer->handle, kPopupAccountNew);
    ASSERT_NE(nullptr, popup);
    for (int i = 0; i < 30; ++i)
        Frame(); // the popup opens
    Tap(CentreOf(popup->GetChoiceRect(PopupAccountNew::kFirstChoice)));
    // Bounded, so a popup that stays open fails the next check instead of hanging the test. The
    // popup pointer must not be used from here on, as the popup may be gone.
    for (int i = 0; i < 30 && OfType(kPopupAccountNew); ++i)
        Frame();
    EXPECT_FALSE(OfType(kPopupAccountNew)) << "a choice closes the offer";
    EXPECT_FALSE(SocialManager::GetInstance()->IsLoggedIn()) << "choice 0 resets the account";
}

// The box, its cover and the friend's name are drawn only when a friend holds the best score.
TEST_F(StageInformationTest, TheBestScoreBoxIsDrawnOnlyForAFriend)
{
    using testsupport::StageSelectSpriteFixtures;
    MakeStage(0);
    const VtPoint box = RankingBox();
    for (bool withFriend : {false, true}) {
        SCOPED_TRACE(withFriend ? "a friend" : "no friend");
        Open(withFriend ? &friendUser : nullptr);
        // Open has already drawn a frame; wiping to white makes the pixels come from the next one
        // alone. Without a friend no white may be found beside the box, so the panel must also
        // have covered the cleared background there.
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        Frame();
        const testsupport::BoxColor expected =
            StageSelectSpriteFixtures::PanelColor(withFriend ? kRankingCoverAnimation : kPanelAnimation);
        const testsupport::Rgba seen = env.PixelAt(box.x, box.y);
        EXPECT_NEAR(expected.r, seen.r, 2);
        EXPECT_NEAR(expected.g, seen.g, 2);
        EXPECT_NEAR(expected.b, seen.b, 2);
        // The name and the score beside the box, in white on the panel.
        const testsupport::ColourArea ink =
            testsupport::FindColour(env.Gl(), static_cast<int>(box.x) + 130, static_cast<int>(box.y) - 25, 190, 50,
                                    testsupport::BoxColor{255, 255, 255}, 40);
        EXPECT_EQ(withFriend, ink.count > 0);
    }
}

TEST_F(StageInformationTest, AStageWithoutRecordStillHasItsBackButton)
{
    Open(&friendUser, 9, 59);
    EXPECT_TRUE(panel->GetRewardArmies().empty());
    EXPECT_TRUE(panel->GetPreviewUnits().empty());
    EXPECT_FALSE(panel->IsMenuButtonClicked(kConfirmButton));
    Tap(VtPoint::Make(30, 30));
    // Reading the flag clears it, so a caller that needs the answer twice has to keep it.
    EXPECT_TRUE(panel->IsBackClicked());
    EXPECT_FALSE(panel->IsBackClicked()) << "once";
}

// The point (30, 30) is both the panel's back button and the shop's close corner, so one tap
// checks that the button stays untouched and that the shop reacts.
TEST_F(StageInformationTest, APetOfferOpensTheShopWhichTakesEveryTouchUntilItCloses)
{
    MakeStage(3u << 16);
    Open();
    ASSERT_TRUE(panel->HasPetOffer());
    // The pet label is 50 wide: the button lies 20 + 50 + 10 + 25 - 20 = 85 right of the row.
    Tap(VtPoint::Make(120 + 85 + 25, 80 + 260 + 26));
    ASSERT_TRUE(panel->IsShopOpen());
    Tap(VtPoint::Make(30, 30));
    EXPECT_FALSE(panel->IsBackClicked()) << "the shop took the touch";
    EXPECT_TRUE(panel->IsShopOpen()) << "while it opened, and ignored it";
    // The tap above came too early to count. These frames let the shop finish opening, and the
    // later wait lets it finish closing.
    for (int i = 0; i < 20; ++i)
        Frame();
    Tap(VtPoint::Make(30, 30));
    EXPECT_FALSE(panel->IsBackClicked());
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(panel->IsShopOpen()) << "its close corner closed it";
}

TEST_F(StageInformationTest, ConfirmingCompletesTheStageChoiceStepOfTheTutorial)
{
    testsupport::TutorialScriptWriter script;
    // Each category gets one step beyond the tested one, step 3 for category 4 and step 2 for
    // category 9, so the final check has a next step to find active.
    for (int step = 0; step < 4; ++step)
        script.Step(4, step, 0);
    script.Step(9, 0, 0).Step(9, 1, 0).Step(9, 2, 0);
    env.UseTutorialScript(script.Document());
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const struct {
        int category;
        int doneBefore;
        int active;
    } cases[] = {{4, 2, 2}, {9, 1, 1}};
    for (const auto& c : cases) {
        tutorial->SetCategory(c.category);
        for (int i = 0; i < c.doneBefore; ++i)
            tutorial->CompleteStep();
        ASSERT_TRUE(tutorial->IsStepActive(c.active)) << c.category;
        MakeStage(0);
        Open();
        // Asked before the tap to show that asking alone does not move the tutorial on.
        EXPECT_FALSE(panel->IsConfirmClicked());
        EXPECT_TRUE(tutorial->IsStepActive(c.active)) << "nothing without a click";
        ASSERT_NE(nullptr, panel->GetMenu());
        ASSERT_NE(nullptr, panel->GetMenu()->GetButton(kConfirmButton));
        Tap(CentreOf(panel->GetMenu()->GetButton(kConfirmButton)->GetRect()));
        EXPECT_TRUE(panel->IsConfirmClicked()) << c.category;
        EXPECT_FALSE(tutorial->IsStepActive(c.active)) << c.category << ": the step is done";
        EXPECT_TRUE(tutorial->IsStepActive(c.active + 1)) << c.category;
    }
}

} // namespace
