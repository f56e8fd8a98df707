// The in-battle tutorials over running battles: nothing before activation; the first
// battle's walk-right, walk-left lesson with spawning off and the enemy base unhurt until the
// fight; the two warnings (their timing and where they are drawn); the summon hint following
// the army slot's readiness; the skill tutorial's hints
// only while the battle holds for it; the support hint following the free friend portraits.

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/battle/tutorial/IngameTutorial_Default.h"
#include "game/battle/tutorial/IngameTutorial_Skill.h"
#include "game/battle/tutorial/IngameTutorial_Stage1.h"
#include "game/battle/tutorial/IngameTutorial_Stage2.h"
#include "game/battle/tutorial/IngameTutorial_Support.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/BoxSheet.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <vector>

namespace {

using testsupport::BoxColor;
using testsupport::InkRow;
using testsupport::Rgba;
using testsupport::SheetBox;

// Plays real battles and steps the in-battle tutorials over them, checking their steps, the end
// times of their warnings and the pixels they draw. SetUp writes a sprite sheet with one plain
// colour for each tutorial animation, so a single pixel tells which hint stands there. Most tests
// make a tutorial of their own on a running battle; the battle does not step it, so they must
// activate it and call Update themselves. The managers are shared between tests, so TearDown
// closes the scene and then puts back what the tests changed.
constexpr int kAnimations = 20;
constexpr int kBoxSide = 20;
constexpr int kEnemyBehindWarning = 9;
constexpr int kBaseHitWarning = 10;
constexpr int kRing = 11;
constexpr int kSkillIntroPanel = 13;
constexpr int kSwitchText = 14;
constexpr int kSwitchHand = 16;
constexpr int kSupportHint = 18;
constexpr Rgba kBlack{0, 0, 0, 255};

BoxColor TutorialColourOf(int animation)
{
    // Neighbouring animations differ by 10 in red and in green. For 0 to 19 red runs from 40 to
    // 230 and green from 250 down to 60, so both fit a byte; from animation 22 on red would
    // overflow. Animation 9 is (130, 160, 128).
    return BoxColor{static_cast<uint8_t>(40 + 10 * animation), static_cast<uint8_t>(250 - 10 * animation), 128};
}

bool Near(const Rgba& pixel, int animation)
{
    const BoxColor colour = TutorialColourOf(animation);
    return InkRow::Near(pixel, Rgba{colour.r, colour.g, colour.b, 255});
}

double Now()
{
    // Read from the same clock as the warnings' end times, so the two can be compared exactly as
    // long as no frame runs in between.
    return TimeManager::GetInstance()->GetTotalTime();
}

class IngameTutorialTest : public BattleSceneTest {
  protected:
    IngameTutorialTest() : BattleSceneTest(Pixels::Read) {}

    void SetUp() override
    {
        // The base fixture comes first because the sheet is written into the bundle of its world.
        BattleSceneTest::SetUp();
        std::vector<SheetBox> boxes;
        // A box's place in the list is its animation number, so the boxes must be added in order.
        for (int animation = 0; animation < kAnimations; ++animation)
            boxes.push_back(SheetBox{kBoxSide, kBoxSide, TutorialColourOf(animation), kBoxSide / 2, kBoxSide / 2});
        ASSERT_TRUE(
            testsupport::BoxSheet::Write(m_world.Bundle(), "in_tutorial.vt", "in_tutorial.png", boxes, 256, 1000));
        // Kept because the hints are placed from the screen's size, and the tests work out the
        // same points from it.
        m_screen = VtDevice_GetScreenRect();
    }

    void TearDown() override
    {
        // The battle holds the friends' records until it has closed.
        m_world.CloseScene();
        // These flags live in managers that outlast the test and would otherwise change the next
        // battle.
        UserDataManager::GetInstance()->SetDefenceMode(false);
        TutorialManager::GetInstance()->SetSkillStepFlag(false);
        // Both selections are dropped before the lists holding the friends are cleared, so that no
        // slot is left pointing at a removed one.
        SocialManager::GetInstance()->SetSelectedFriend(0, nullptr);
        SocialManager::GetInstance()->SetSelectedFriend(1, nullptr);
        SocialManager::GetInstance()->ClearFriendLists();
    }

    // Returns null both when the stage cannot be played and when it does not reach the fight, so
    // each test asserts the result before using it.
    SceneGame* Fight(int world, int stage)
    {
        SceneGame* battle = PlayStage(world, stage);
        return battle && RunToFighting() ? battle : nullptr;
    }

    // Frames, stepping a tutorial the battle does not know after each.
    void Frames(int count, IngameTutorial* tutorial)
    {
        for (int i = 0; i < count; ++i) {
            // The battle moves first and the tutorial second, so that each Update sees the state
            // this frame left.
            m_world.Frame();
            tutorial->Update();
        }
    }

    static void PlaceHero(SceneGame* battle, double x)
    {
        // Changes x alone and keeps the height. The speed is cleared so that the hero does not
        // drift off the chosen spot in the next frame, which matters for the tests one pixel
        // either side of a limit.
        b2Body* body = battle->GetHero()->GetPhysicsBody();
        body->SetTransform(b2Vec2(static_cast<float>(x / kPixelsPerMetre), body->GetPosition().y), 0.0f);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }

    static double LeftmostEnemyX(SceneGame* battle)
    {
        // Starts from the first enemy, so there must be at least one: callers first run the battle
        // until the enemy layer has an object.
        double x = battle->GetObject(kEnemyLayer, 0)->GetPosition().x;
        for (int i = 1; i < battle->GetObjectCount(kEnemyLayer); ++i)
            x = std::min(x, battle->GetObject(kEnemyLayer, i)->GetPosition().x);
        return x;
    }

    static UnitBox2dObject* PlayerBase(SceneGame* battle) { return battle->GetTerrain()->GetPlayerBaseUnit(); }
    static UnitBox2dObject* EnemyBase(SceneGame* battle) { return battle->GetTerrain()->GetEnemyBaseUnit(); }

    // The tutorial alone, drawn over a plain background.
    Rgba PixelAfterDrawing(IngameTutorial* tutorial, double x, double y, double grey = 0.0)
    {
        // Clearing first removes the battle's own picture, so the pixel comes from the tutorial or
        // from the background alone.
        Vtgraphic_Clear(grey, grey, grey);
        tutorial->Draw();
        return m_world.Gl().LogicalPixelAt(x, y);
    }

    bool DrawsNothing(IngameTutorial* tutorial)
    {
        Vtgraphic_Clear(0, 0, 0);
        tutorial->Draw();
        // Every second row is enough, as a box is 20 pixels high and cannot fit between two rows.
        // The first row with a colour other than black ends the search.
        for (int y = 0; y < static_cast<int>(m_screen.height); y += 2) {
            if (!InkRow::Read(m_world.Gl(), y, kBlack).empty())
                return false;
        }
        return true;
    }

    static SocialUser* SupportFriend(int slot, int64_t id)
    {
        auto user = std::make_unique<SocialUser>();
        user->m_llId = id;
        user->m_nKind = SocialUser::kPlayingFriend;
        user->m_army[0] = SocialUser::ArmyEntry{1, 0, 1};
        // The plain pointer is taken before the move, since `user` is null afterwards and the
        // friend is still needed for the slot and the return value.
        SocialUser* added = user.get();
        SocialManager::GetInstance()->AddOrMergeUser(std::move(user));
        SocialManager::GetInstance()->SetSelectedFriend(slot, added);
        return added;
    }

    VtRect m_screen;
};

TEST_F(IngameTutorialTest, BeforeActivationATutorialNeitherChangesTheBattleNorDraws)
{
    SceneGame* battle = Fight(1, 2);
    ASSERT_NE(nullptr, battle);
    // Switched on by hand so that a tutorial stopping the battle too early would be noticed.
    UserDataManager::GetInstance()->SetBattleRunning(true);
    IngameTutorial_Stage1 tutorial(battle);
    const int enemyBaseHp = EnemyBase(battle)->GetHp();
    // One hit point off each base is enough: an active tutorial would undo the enemy base's loss
    // and start a warning for the player's.
    EnemyBase(battle)->AddHp(-1);
    PlayerBase(battle)->AddHp(-1);
    Frames(10, &tutorial);
    EXPECT_EQ(IngameTutorial_Stage1::kStarting, tutorial.GetStep());
    EXPECT_EQ(enemyBaseHp - 1, EnemyBase(battle)->GetHp());
    EXPECT_TRUE(UserDataManager::GetInstance()->IsBattleRunning());
    // An end time of 0 means that no warning has been started.
    EXPECT_EQ(0.0, tutorial.GetBaseHitUntil());
    EXPECT_TRUE(DrawsNothing(&tutorial));

    tutorial.Activate();
    // A single Update after activation enters the intro, stops the battle and gives the enemy base
    // its lost hit point back.
    tutorial.Update();
    EXPECT_EQ(IngameTutorial_Stage1::kIntro, tutorial.GetStep());
    EXPECT_FALSE(UserDataManager::GetInstance()->IsBattleRunning());
    EXPECT_EQ(enemyBaseHp, EnemyBase(battle)->GetHp());
    EXPECT_FALSE(DrawsNothing(&tutorial));
}

TEST_F(IngameTutorialTest, FirstBattleWalksRightThenLeftWithoutEnemiesOrBaseDamageUntilTheFight)
{
    SceneGame* battle = Fight(0, 0);
    ASSERT_NE(nullptr, battle);
    // This is the battle's own tutorial, stepped by the scene, so this test runs plain frames and
    // never calls Update.
    const auto* tutorial = dynamic_cast<const IngameTutorial_Stage1*>(battle->GetTutorial());
    ASSERT_NE(nullptr, tutorial);
    ASSERT_TRUE(tutorial->IsActive());
    m_world.Frame();
    EXPECT_EQ(IngameTutorial_Stage1::kIntro, tutorial->GetStep());
    EXPECT_FALSE(UserDataManager::GetInstance()->IsBattleRunning());
    // The intro began in the frame just run, so its 2.5 s are counted from here; at 60 frames a
    // second the 0.05 s allowed below is three frames.
    const double introEnd = Now() + 2.5;
    m_world.RunUntil([tutorial] { return tutorial->GetStep() == IngameTutorial_Stage1::kMoveRight; }, 300);
    ASSERT_EQ(IngameTutorial_Stage1::kMoveRight, tutorial->GetStep());
    EXPECT_NEAR(introEnd, Now(), 0.05);

    struct Walk {
        double x;
        int step;
    };
    // The positions are tried in order and each builds on the step reached before. Moving right
    // counts from x 630 and moving back left from 430, each limit tested with the pixel just short
    // of it.
    const Walk walks[] = {
        {430, IngameTutorial_Stage1::kMoveRight}, // left first changes nothing
        {629, IngameTutorial_Stage1::kMoveRight}, {630, IngameTutorial_Stage1::kMoveLeft},
        {431, IngameTutorial_Stage1::kMoveLeft},  {430, IngameTutorial_Stage1::kReleaseEnemies},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.x);
        const int enemyBaseHp = EnemyBase(battle)->GetHp();
        // The hit comes before the frame, so the tutorial's step in that same frame has to undo
        // it.
        EnemyBase(battle)->AddHp(-100);
        PlaceHero(battle, walk.x);
        m_world.Frame();
        EXPECT_EQ(walk.step, tutorial->GetStep());
        EXPECT_EQ(0, battle->GetObjectCount(kEnemyLayer)) << "no spawns before the fight";
        // Relies on the steps being numbered in the order of the lesson, with the ones before
        // kReleaseEnemies protecting the base. On the last walk the step is reached and the 100
        // points stay lost.
        const bool protectedBase = walk.step < IngameTutorial_Stage1::kReleaseEnemies;
        EXPECT_EQ(protectedBase ? enemyBaseHp : enemyBaseHp - 100, EnemyBase(battle)->GetHp())
            << "hits undone in the same frame until the fight";
    }
    // Releasing the enemies lasts one frame, after which the fight step begins.
    m_world.Frame();
    EXPECT_EQ(IngameTutorial_Stage1::kFightEnemies, tutorial->GetStep());
    const int enemyBaseHp = EnemyBase(battle)->GetHp();
    EnemyBase(battle)->AddHp(-100);
    m_world.Frame();
    EXPECT_EQ(enemyBaseHp - 100, EnemyBase(battle)->GetHp());
    EXPECT_TRUE(m_world.RunUntil([battle] { return battle->GetObjectCount(kEnemyLayer) > 0; }, 300))
        << "the map's waves come once the lesson reaches the fight";
}

TEST_F(IngameTutorialTest, ABaseHitWarnsForFourSecondsNotExtendedByASecondHitButRestartedAfter)
{
    SceneGame* battle = Fight(1, 2);
    ASSERT_NE(nullptr, battle);
    IngameTutorial_Default tutorial(battle);
    tutorial.Activate();
    // Lets the tutorial see the untouched base first, which shows that it does not take the
    // starting hit points for a loss.
    Frames(2, &tutorial);
    EXPECT_EQ(0.0, tutorial.GetBaseHitUntil()) << "the base starts at its maximum";

    PlayerBase(battle)->AddHp(-10);
    tutorial.Update();
    // No frame runs between the Update and this line, so the clock still reads the same and the
    // end time can be compared exactly.
    const double firstEnd = Now() + IngameTutorial::kWarningSeconds;
    EXPECT_DOUBLE_EQ(firstEnd, tutorial.GetBaseHitUntil());
    Frames(60, &tutorial);
    // Hits again while the first warning is still running; the end time must not move.
    PlayerBase(battle)->AddHp(-10);
    Frames(60, &tutorial);
    EXPECT_DOUBLE_EQ(firstEnd, tutorial.GetBaseHitUntil());

    // Runs the battle without stepping the tutorial, so that the next Update is the first one
    // after the warning's end. That Update finds the second loss and starts a full warning from
    // the current time.
    m_world.RunUntil([firstEnd] { return Now() > firstEnd; }, 5 * 60);
    tutorial.Update();
    EXPECT_DOUBLE_EQ(Now() + IngameTutorial::kWarningSeconds, tutorial.GetBaseHitUntil())
        << "the second hit is seen once the first warning ends";
}

TEST_F(IngameTutorialTest, EnemyBehindWarningComesPastTwoMetresAndNeverInADefenceBattle)
{
    SceneGame* battle = Fight(1, 2);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetObjectCount(kEnemyLayer) > 0; }, 600));
    IngameTutorial_Default tutorial(battle);
    tutorial.Activate();
    // Read once, as no frame runs in the loop below and the enemies therefore stay where they are.
    const double enemyX = LeftmostEnemyX(battle);

    struct Case {
        double heroX;
        bool defence;
        bool warned;
    };
    // The first two cases lie 8 pixels either side of 2 metres. The second also shows that a
    // running warning is taken back at once when the hero returns, as its end time goes to 0. The
    // third repeats the far position in a defence battle.
    const Case cases[] = {
        {enemyX + 2 * kPixelsPerMetre + 8, false, true},
        {enemyX + 2 * kPixelsPerMetre - 8, false, false},
        {enemyX + 2 * kPixelsPerMetre + 8, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heroX - enemyX << (c.defence ? " defence" : ""));
        UserDataManager::GetInstance()->SetDefenceMode(c.defence);
        PlaceHero(battle, c.heroX);
        tutorial.Update();
        EXPECT_DOUBLE_EQ(c.warned ? Now() + IngameTutorial::kWarningSeconds : 0.0, tutorial.GetEnemyBehindUntil());
    }
}

TEST_F(IngameTutorialTest, TheBaseWarningTakesTheFirstPlaceWhenTheEnemyWarningIsHidden)
{
    SceneGame* battle = Fight(1, 2);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetObjectCount(kEnemyLayer) > 0; }, 600));
    IngameTutorial_Default tutorial(battle);
    tutorial.Activate();
    // The first warning's place is a quarter of the way down the screen and the second's 80 pixels
    // lower.
    const double top = m_screen.height / 4;

    PlayerBase(battle)->AddHp(-10);
    tutorial.Update();
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, 20, top), kBaseHitWarning));
    EXPECT_TRUE(InkRow::Near(kBlack, PixelAfterDrawing(&tutorial, 20, top + 80)));

    // At 3 metres past the leftmost enemy the hero is well over the limit, so the enemy warning
    // takes the first place and the base warning moves down to the second.
    PlaceHero(battle, LeftmostEnemyX(battle) + 3 * kPixelsPerMetre);
    tutorial.Update();
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, 20, top), kEnemyBehindWarning));
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, 20, top + 80), kBaseHitWarning));
}

TEST_F(IngameTutorialTest, SummonHintComesAndGoesWithTheReadinessOfArmyUnitZero)
{
    SceneGame* battle = Fight(1, 2);
    ASSERT_NE(nullptr, battle);
    // Spending all the mana leaves the army slot not ready, so the hint has to start hidden.
    battle->GetHud()->SpendMana(battle->GetHud()->GetMana());
    IngameTutorial_Stage2 tutorial(battle);
    tutorial.Activate();
    Frames(2, &tutorial);
    VtPoint slot;
    // The point is needed although the call returns false: the pixel checks and the tap further
    // down use it.
    ASSERT_FALSE(battle->GetHud()->GetFirstArmySlot(&slot)) << "short of mana";
    EXPECT_FALSE(tutorial.IsSlotHintShown());
    EXPECT_FALSE(Near(PixelAfterDrawing(&tutorial, slot.x, slot.y - 12), kSwitchHand));
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, 122, 62), kRing)) << "the ring always shows";

    ASSERT_TRUE(m_world.RunUntil(
        [battle, &tutorial] {
            // Stepped inside the condition because the battle does not know this tutorial, and it
            // has to follow the slot while the mana grows back.
            tutorial.Update();
            VtPoint point;
            return battle->GetHud()->GetFirstArmySlot(&point);
        },
        10 * 60));
    tutorial.Update();
    EXPECT_TRUE(tutorial.IsSlotHintShown());
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, slot.x, slot.y - 12), kSwitchHand));

    // Summoning through a real tap starts the cooldown, which makes the slot unready for another
    // reason than mana; the hint has to go for that too.
    m_world.Host().Tap(slot.x, slot.y);
    Frames(2, &tutorial);
    EXPECT_FALSE(battle->GetHud()->GetFirstArmySlot(&slot)) << "summoned and cooling down";
    EXPECT_FALSE(tutorial.IsSlotHintShown());
}

TEST_F(IngameTutorialTest, SkillHintsShowOnlyWhileTheBattleHoldsForTheLesson)
{
    SceneGame* battle = Fight(1, 2);
    ASSERT_NE(nullptr, battle);
    IngameTutorial_Skill tutorial(battle);
    tutorial.Activate();
    tutorial.Update();
    EXPECT_EQ(0, tutorial.GetStep());
    const double w = m_screen.width;
    const double h = m_screen.height;
    // Drawn over white, since dimming cannot be seen on black. White darkened to 153 is 0.6 of
    // 255, which is what the corner check expects.
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, w / 2, 70, 1.0), kSkillIntroPanel)) << "the intro panel";
    EXPECT_TRUE(InkRow::Near(Rgba{153, 153, 153, 255}, PixelAfterDrawing(&tutorial, 5, h - 5, 1.0)))
        << "over a dimmed screen";

    // Enough frames for the intro to end by itself and the lesson to reach step 1.
    Frames(160, &tutorial);
    ASSERT_EQ(1, tutorial.GetStep());
    ASSERT_EQ(0, battle->GetHud()->GetDeckMode()) << "the army side";
    EXPECT_TRUE(DrawsNothing(&tutorial)) << "no hint while the battle does not hold";

    // No Update follows before the drawing, so the flag alone must bring the hints up: the hand 50
    // pixels from the bottom and the text 50 above it.
    TutorialManager::GetInstance()->SetSkillStepFlag(true);
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, 65, h - 50), kSwitchHand));
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, 65, h - 100), kSwitchText));

    TutorialManager::GetInstance()->SetSkillStepFlag(false);
    Frames(60, &tutorial);
    EXPECT_TRUE(DrawsNothing(&tutorial)) << "the skill used, the hints stay hidden";
}

TEST_F(IngameTutorialTest, SupportHintFollowsTheFreeFriendPortraitsAndVanishesWithThem)
{
    // Both friends are chosen before the battle starts, so that it begins with two portraits to
    // use.
    SupportFriend(0, 8001);
    SupportFriend(1, 8002);
    SceneGame* battle = Fight(1, 2);
    ASSERT_NE(nullptr, battle);
    IngameTutorial_Support tutorial(battle);
    tutorial.Activate();
    tutorial.Update();
    const double w = m_screen.width;
    const double h = m_screen.height;
    ASSERT_EQ(0, tutorial.GetHintedSlot());
    EXPECT_EQ(VtPoint::Make(w - 125, h - 90), tutorial.GetHintPoint());
    EXPECT_TRUE(Near(PixelAfterDrawing(&tutorial, w - 125, h - 90), kSupportHint));

    // Taps land at w - 128 for slot 0 and w - 45 for slot 1, as the portraits are 83 pixels apart.
    // The hint points, w - 125 and w - 50, are 75 apart, so the two have to be worked out
    // separately.
    auto tapPortrait = [this, w, h](int slot) { m_world.Host().Tap(w - 164 + 83 * slot + 36, h - 53); };
    tapPortrait(0);
    tutorial.Update();
    ASSERT_EQ(1, tutorial.GetHintedSlot());
    EXPECT_EQ(VtPoint::Make(w - 50, h - 90), tutorial.GetHintPoint());

    Frames(3 * 60, &tutorial);
    tapPortrait(1);
    // The base is hit just as the last free portrait goes. The warning still gets its end time,
    // but with no slot to hint at this tutorial draws nothing at all.
    PlayerBase(battle)->AddHp(-10);
    tutorial.Update();
    EXPECT_EQ(-1, tutorial.GetHintedSlot());
    EXPECT_LT(Now(), tutorial.GetBaseHitUntil());
    EXPECT_TRUE(DrawsNothing(&tutorial)) << "not even the base warning";
}

} // namespace
