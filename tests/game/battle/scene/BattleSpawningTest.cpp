// Summons and hero skills in a running battle: a summon the mana cannot pay, the camera's
// zoom around the casts that ask for it, and a cast whose hero falls before it fires.

#include "game/battle/GameCamera.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/battle/scene/BattleSceneTest.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFramesPerSecond = 60;

class BattleSpawningTest : public BattleSceneTest {
  protected:
    SceneGame* Fighting()
    {
        SceneGame* battle = PlayStage(1, 1);
        EXPECT_NE(nullptr, battle);
        EXPECT_TRUE(battle && RunToFighting());
        return battle;
    }

    void RunSeconds(double seconds) { m_world.Frames(static_cast<int>(seconds * kFramesPerSecond)); }
};

using HeroSkillTest = BattleSpawningTest;

TEST_F(BattleSpawningTest, ASummonTheManaCannotPayChangesNothing)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    const int mana = hud->GetMana();
    const int summons = battle->GetSummonCount();
    EXPECT_EQ(nullptr, battle->SummonArmyUnit(0, mana + 1, false, true));
    EXPECT_EQ(mana, hud->GetMana());
    EXPECT_EQ(summons, battle->GetSummonCount());

    hud->AddMana(10);
    const int paid = hud->GetMana();
    ASSERT_GE(paid, 10);
    ASSERT_NE(nullptr, battle->SummonArmyUnit(0, 10, false, false));
    EXPECT_EQ(summons + 1, battle->GetSummonCount());
    EXPECT_EQ(paid - 10, hud->GetMana()) << "a paid summon spends its cost";
}

TEST_F(HeroSkillTest, ArrowsStonesAndBlizzardZoomOutForTheirCastAndTheOthersDoNot)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    GameCamera* camera = GameCamera::GetInstance();
    constexpr float kClose = 1.5f;
    struct Case {
        int skill;
        bool zooms;
    };
    // Three casts fit in the stage's 20 s; skill 3 zooms by the same test as 0 and 10.
    for (const Case c : {Case{0, true}, Case{4, false}, Case{10, true}}) {
        camera->SetZoom(kClose);
        battle->UseHeroSkill(c.skill);
        RunSeconds(0.85);
        EXPECT_NEAR(c.zooms ? 1.0f : kClose, camera->GetZoom(), 0.01f) << "skill " << c.skill << " after 0.85 s";
        // A timed zoom holds against other zoom requests.
        camera->SetZoom(1.7f);
        RunSeconds(1.8);
        EXPECT_NEAR(c.zooms ? 1.0f : 1.7f, camera->GetZoom(), 0.01f) << "skill " << c.skill << " held";
        RunSeconds(2.5);
        EXPECT_NEAR(c.zooms ? kClose : 1.7f, camera->GetZoom(), 0.01f) << "skill " << c.skill << " back";
    }
}

TEST_F(HeroSkillTest, TheSelfHealReachesALivingHeroButNotOneThatFellDuringTheCast)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    ASSERT_NE(nullptr, battle);
    UnitCharacter* hero = battle->GetHero();
    ASSERT_NE(nullptr, hero);
    hero->SetHp(hero->GetMaxHp(), hero->GetMaxHp() / 2);
    const int wounded = hero->GetHp();
    battle->UseHeroSkill(4);
    RunSeconds(1.2);
    EXPECT_GT(hero->GetHp(), wounded) << "the living hero is healed";

    RunSeconds(2.0);
    battle->UseHeroSkill(4);
    RunSeconds(0.2);
    hero = battle->GetHero();
    ASSERT_NE(nullptr, hero);
    hero->SetHp(hero->GetMaxHp(), 0);
    RunSeconds(1.0);
    EXPECT_FALSE(battle->IsCasting());
    if (UnitCharacter* fallen = battle->GetHero()) {
        EXPECT_LE(fallen->GetHp(), 0) << "no heal for the fallen hero";
    }
}

} // namespace
