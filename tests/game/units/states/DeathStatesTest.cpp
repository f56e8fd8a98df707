/*
 * Tests how characters die and how they react to knock-backs, presses, storms and knock-downs. A
 * test places a character, usually lets its entrance pass, and brings it into a state directly or
 * through a flag or damage. It then runs frames until a condition holds and compares the elapsed
 * seconds with the expected ones. The scene may delete a dead unit while frames run, so its end is
 * detected by its absence from the layers and not by asking the unit.
 */
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitItem.h"
#include "game/units/states/StateMoveWalk.h"
#include "game/units/states/reactions/StateArmyDeath.h"
#include "game/units/states/reactions/StateEnermyDeath.h"
#include "game/units/states/reactions/StateHeroDeath.h"
#include "game/units/states/reactions/StateKnuckback.h"
#include "game/units/states/reactions/StateNuckDown.h"
#include "game/units/states/reactions/StatePress.h"
#include "game/units/states/reactions/StateStormApply.h"
#include "tests/game/units/UnitTestValues.h"
#include "tests/support/app/testbeds/BattleTestScene.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/sprites/BattleSprites.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

class DeathStatesTest : public testing::Test {
  protected:
    void SetUp() override { m_bed.AddGround(0, kGroundY, 2000, kGroundY); }

    // A character that has finished its entrance.
    UnitCharacter* Standing(int id, float x, bool enemy)
    {
        UnitCharacter* unit = m_bed.Add(id, x, kGroundY, enemy);
        m_bed.Frames(70);
        return unit;
    }

    // An enemy held in the air without gravity: it never lands.
    UnitCharacter* Floating(int id)
    {
        UnitCharacter* unit = Standing(id, 600, true);
        b2Body* body = unit->GetPhysicsBody();
        body->SetGravityScale(0.0f);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        // Smaller y is higher, so this lifts the body by 5; gravity and speed are cleared first,
        // since either would carry it away from there.
        body->SetTransform(b2Vec2(body->GetPosition().x, body->GetPosition().y - 5.0f), 0.0f);
        return unit;
    }

    // The scene no longer holds the unit (it may have been deleted: only its address is compared).
    bool Gone(const UnitBasic* unit)
    {
        for (int layer = 0; layer < testsupport::BattleTestScene::kLayers; ++layer) {
            for (int i = 0; i < m_bed.Scene().GetObjectCount(layer); ++i) {
                if (m_bed.Scene().GetObject(layer, i) == unit)
                    return false;
            }
        }
        return true;
    }

    // Seconds of frames until `done` holds; -1 when it did not within `limit`.
    double SecondsUntil(const std::function<bool()>& done, double limit = 10.0)
    {
        // The condition is tested before a frame runs, so one that already holds gives 0. Time is
        // counted in whole frames, which is why exact durations are compared with a tolerance. A
        // timeout gives -1, which would pass a bare upper bound; the tests pair such a bound with
        // a lower one or use a near check.
        for (double t = 0.0; t < limit; t += testsupport::CharacterTestBed::kFrame) {
            if (done())
                return t;
            m_bed.Frame();
        }
        return -1.0;
    }

    int DroppedPieces()
    {
        int pieces = 0;
        for (int i = 0; i < m_bed.Scene().GetObjectCount(0); ++i)
            pieces += dynamic_cast<UnitItem*>(m_bed.Scene().GetObject(0, i)) ? 1 : 0;
        return pieces;
    }

    testsupport::CharacterTestBed m_bed;
};

// Enemy 12 always drops a pile of 30 blue and never an item.
void MakeEveryKillDropBlue()
{
    CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(12);
    record->blueDropChance = 1000;
    record->itemDropChance = 0;
    StageRecord stage;
    stage.blueMinimum = 30;
    stage.blueMaximum = 30;
    StageMapData::GetInstance()->SetDropParameters(stage);
}

TEST_F(DeathStatesTest, AnEnemyKilledInTheAirDropsAtOnceFallsStraightDownAndFadesOnLanding)
{
    MakeEveryKillDropBlue();
    UnitCharacter* enemy = Standing(12, 600, true);
    b2Body* body = enemy->GetPhysicsBody();
    body->SetTransform(b2Vec2(body->GetPosition().x, body->GetPosition().y - 4.0f), 0.0f);
    // The sideways speed of 3 gives the later check on x its meaning: the death state has to
    // cancel it for the enemy to fall straight down.
    body->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    const float x = body->GetPosition().x;
    enemy->GetFSM()->ChangeState(StateEnermyDeath::Instance());
    m_bed.Frame();
    EXPECT_EQ(1, DroppedPieces()) << "the rewards come at the first update, in the air";
    // Phase 5 is seen during the fall and phase 6 from the landing on, where the fade begins.
    EXPECT_EQ(5, enemy->GetDeathPhase());

    const double landing = SecondsUntil([enemy] { return enemy->GetDeathPhase() == 6; });
    ASSERT_GT(landing, 0.1);
    EXPECT_LT(landing, 3.0) << "the fade starts on landing, before the deadline";
    EXPECT_NEAR(x, body->GetPosition().x, 0.05f);
    // Measured from the landing, as the helper starts again from 0: about 0.7 s pass before the
    // scene drops the unit.
    const double fade = SecondsUntil([this, enemy] { return Gone(enemy); });
    EXPECT_NEAR(0.7, fade, 0.05);
    EXPECT_EQ(1, DroppedPieces()) << "rewards drop once";
}

TEST_F(DeathStatesTest, WithoutGroundTheFadeStartsAfterThreeAndAHalfSecondsAndAFlyerHoldsLonger)
{
    struct Case {
        int id;
        double fadeStart;
        double gone;
    };
    // Both times count from the change of state. The walker is gone 4.2 - 3.5 = 0.7 s after its
    // fade starts, the flyer 4.9 - 3.5 = 1.4 s, twice as long.
    const Case cases[] = {{12, 3.5, 4.2}, {20, 3.5, 4.9}};
    for (const Case& c : cases) {
        UnitCharacter* enemy = Floating(c.id);
        enemy->GetFSM()->ChangeState(StateEnermyDeath::Instance());
        const double fadeStart =
            SecondsUntil([enemy] { return enemy->GetDeathPhase() == 6 || enemy->GetDeathPhase() == 7; });
        EXPECT_NEAR(c.fadeStart, fadeStart, 0.05) << c.id;
        const double gone = SecondsUntil([this, enemy] { return Gone(enemy); });
        EXPECT_NEAR(c.gone - c.fadeStart, gone, 0.05) << c.id;
    }
}

TEST_F(DeathStatesTest, TheHeroSlidesBackForItsDeathAnimationThenFades)
{
    UnitCharacter* hero = Standing(UnitCharacter::kHeroId, 400, false);
    hero->GetFSM()->ChangeState(StateHeroDeath::Instance());
    m_bed.Frame();
    EXPECT_FLOAT_EQ(-2.0f, hero->GetPhysicsBody()->GetLinearVelocity().x);
    const double sliding = SecondsUntil([hero] { return hero->GetDeathPhase() == 1; });
    EXPECT_NEAR(0.5, sliding, 0.05) << "the default death animation lasts 500 ms";
    const float x = hero->GetPhysicsBody()->GetPosition().x;
    m_bed.Frames(20);
    EXPECT_NEAR(x, hero->GetPhysicsBody()->GetPosition().x, 0.01f) << "held in place while fading";
    const double fade = SecondsUntil([this, hero] { return Gone(hero); });
    // The 20 frames run for the position check belong to the fade, so they are taken off its 0.7
    // s.
    EXPECT_NEAR(0.7 - 20 * testsupport::CharacterTestBed::kFrame, fade, 0.05);
}

TEST_F(DeathStatesTest, AnAllyIsThrownBackLandsSquashesAndLeaves)
{
    UnitCharacter* ally = Standing(1, 400, false);
    const float x = ally->GetPhysicsBody()->GetPosition().x;
    ally->GetFSM()->ChangeState(StateArmyDeath::Instance());
    m_bed.Frames(10);
    EXPECT_LT(ally->GetPhysicsBody()->GetPosition().x, x);
    const double gone = SecondsUntil([this, ally] { return Gone(ally); });
    EXPECT_GT(gone, 0.5);
    EXPECT_LT(gone, 2.0);
}

// Takes over the helpers and the ground of the death tests and only gives the reactions a suite
// name of their own.
class ReactionsTest : public DeathStatesTest {};

TEST_F(ReactionsTest, AnIdleKnockBackReturnsToThePreviousStateOnItsFirstUpdate)
{
    UnitCharacter* enemy = Standing(12, 600, true);
    ASSERT_EQ(StateMoveWalk::Instance(), enemy->GetFSM()->GetCurrentState());
    // Only the flag is set and no push has been started, so the knock-back state has nothing to
    // wait for and hands back to walking one frame after it was entered.
    enemy->SetKnockbackPending(true);
    m_bed.Frame();
    ASSERT_EQ(StateKnuckback::Instance(), enemy->GetFSM()->GetCurrentState());
    m_bed.Frame();
    EXPECT_EQ(StateMoveWalk::Instance(), enemy->GetFSM()->GetCurrentState());
}

TEST_F(ReactionsTest, ASecondPushDuringAKnockBackEndsInWalkingAndANormalDeath)
{
    UnitCharacter* enemy = Standing(12, 600, true);
    // The second hit arrives while the first knock-back still runs. The previous state must stay
    // walking then: if the knock-back recorded itself as previous, going back to it would loop.
    for (int hit = 0; hit < 2; ++hit) {
        enemy->StartKnockback(1.0f);
        enemy->SetKnockbackPending(true);
        m_bed.Frames(3);
        ASSERT_EQ(StateKnuckback::Instance(), enemy->GetFSM()->GetCurrentState());
        EXPECT_EQ(StateMoveWalk::Instance(), enemy->GetFSM()->GetPreviousState()) << "hit " << hit;
    }
    const double back =
        SecondsUntil([enemy] { return enemy->GetFSM()->GetCurrentState() == StateMoveWalk::Instance(); }, 2.0);
    EXPECT_GE(back, 0.0) << "the push ends instead of looping";
    enemy->TakeDamage(enemy->GetHp() + 1, false, nullptr, true);
    EXPECT_EQ(StateEnermyDeath::Instance(), enemy->GetFSM()->GetCurrentState());
    EXPECT_GE(SecondsUntil([this, enemy] { return Gone(enemy); }), 0.0);
}

TEST_F(ReactionsTest, EveryBattleStartsItsKnockBacksWithAShortPushThenAlternates)
{
    struct Push {
        float distance;
        double seconds;
    };
    // The pushes go short, long, short. The second pass repeats the list in a new scene. As a
    // battle has three pushes, an alternation carried over from the first battle would start with
    // the long one and fail.
    const Push pushes[] = {{0.1f, 0.1}, {1.0f, 0.25}, {0.1f, 0.1}};
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kCharacterSet);
    for (int battle = 0; battle < 2; ++battle) {
        testsupport::BattleTestScene scene;
        auto* enemy = new UnitCharacter(&scene, sprite, 12, 600, kGroundY, 1, 1, 0);
        scene.AddObject(Scene::kEnemyLayer, enemy);
        const float x = enemy->GetPhysicsBody()->GetPosition().x;
        // No frame runs between the pushes, so the body stays at x and the expected ends are x +
        // 0.1, x + 1.0 and x + 0.1, not a growing sum.
        for (const Push& push : pushes) {
            enemy->StartKnockback(1.0f);
            const Tween& tween = enemy->GetKnockbackTween();
            EXPECT_NEAR(x + push.distance, tween.GetEnd().x, 1e-4) << "battle " << battle;
            EXPECT_NEAR(push.seconds, tween.duration, 1e-6) << "battle " << battle;
        }
    }
}

TEST_F(ReactionsTest, APressedUnitReturnsAfterFourSecondsOrDiesUnderTheStone)
{
    UnitCharacter* survivor = Standing(12, 600, true);
    survivor->GetFSM()->ChangeState(StatePress::Instance());
    const double pressed =
        SecondsUntil([survivor] { return survivor->GetFSM()->GetCurrentState() == StateMoveWalk::Instance(); });
    EXPECT_NEAR(4.0, pressed, 0.05);
    EXPECT_DOUBLE_EQ(1.0, survivor->GetScaleTween().GetY()) << "the squash ends with the press";

    UnitCharacter* victim = Standing(13, 800, true);
    victim->GetFSM()->ChangeState(StatePress::Instance());
    m_bed.Frame();
    // One point more than the victim has left kills it. The change to the death state is looked
    // for only after another frame.
    victim->TakeDamage(victim->GetHp() + 1, false, nullptr, false);
    m_bed.Frame();
    EXPECT_EQ(StateEnermyDeath::Instance(), victim->GetFSM()->GetCurrentState());
}

TEST_F(ReactionsTest, AStormVictimIsHurtOnceOnLandingAndDiesAShortWhileAfter)
{
    // Skill 2 of the minimum data: power 10, 2 per level; the first level adds nothing.
    UserDataManager::GetInstance()->GetSkill(2)->level = 3;
    // The storm's damage at level 3: 10 + 2 * (3 - 1) = 14. The enemy gets exactly that many hit
    // points, so a single hit is enough to kill it.
    const int storm = 14;
    UnitCharacter* enemy = Standing(12, 600, true);
    enemy->SetHp(enemy->GetMaxHp(), storm);
    const int32_t before = UserDataManager::GetInstance()->GetSkillDamage();
    enemy->GetFSM()->ChangeState(StateStormApply::Instance());
    m_bed.Frame();
    EXPECT_EQ(storm, enemy->GetHp()) << "no damage in the air";
    const double landed = SecondsUntil([enemy] { return enemy->GetHp() < storm; });
    EXPECT_GE(landed, 0.5);
    EXPECT_EQ(storm, UserDataManager::GetInstance()->GetSkillDamage() - before);
    // The hit takes the last points, yet the unit stays in the storm state for about 0.15 s before
    // it starts to die.
    EXPECT_EQ(StateStormApply::Instance(), enemy->GetFSM()->GetCurrentState());
    const double dying =
        SecondsUntil([enemy] { return enemy->GetFSM()->GetCurrentState() == StateEnermyDeath::Instance(); });
    EXPECT_NEAR(0.15, dying, 0.04);
}

TEST_F(ReactionsTest, AKnockedDownUnitThatNeverLandsStaysKnockedDown)
{
    UnitCharacter* enemy = Floating(12);
    enemy->GetFSM()->ChangeState(StateNuckDown::Instance());
    m_bed.Frames(120);
    EXPECT_EQ(StateNuckDown::Instance(), enemy->GetFSM()->GetCurrentState());

    // The counterpart on the ground: this one gets up, but not before 0.75 s. A timeout would give
    // -1 and fail the same check.
    UnitCharacter* grounded = Standing(13, 600, true);
    grounded->GetFSM()->ChangeState(StateNuckDown::Instance());
    EXPECT_GT(SecondsUntil([grounded] { return grounded->GetFSM()->GetCurrentState() == StateMoveWalk::Instance(); }),
              0.75);
}

} // namespace
