// The mana orb a terrain object releases: it homes in on the hero while the hero moves, gives
// the stage's mana on arrival, and gives nothing when the hero dies in flight.

#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitManaFly.h"
#include "game/units/states/reactions/StateHeroDeath.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <cmath>
#include <functional>

namespace {

constexpr int kOrbLayer = 3;
constexpr int kOrbMana = 40;
// More than the orb's 1.5 s flight.
constexpr int kFlightFrames = 150;

double Distance(const VtPoint& a, const VtPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class ManaFly : public BattleSceneTest {
  protected:
    // A fighting battle on a stage whose orbs carry kOrbMana, with the hero's mana spent.
    SceneGame* Fighting()
    {
        AddStage(1, 5)->manaPerOrb = kOrbMana;
        SceneGame* battle = PlayStage(1, 5);
        if (!battle || !RunToFighting())
            return nullptr;
        battle->GetHud()->SpendMana(battle->GetHud()->GetMana());
        return battle;
    }

    static UnitManaFly* Orb(SceneGame* battle)
    {
        for (int i = 0; i < battle->GetObjectCount(kOrbLayer); ++i) {
            if (auto* orb = dynamic_cast<UnitManaFly*>(battle->GetObject(kOrbLayer, i)))
                return orb;
        }
        return nullptr;
    }

    // Releases an orb at (100, 100) and runs one frame; the orb, or null.
    UnitManaFly* Release(SceneGame* battle)
    {
        EventQueue::GetInstance()->Push(kManaOrbEvent, 100, 100, 0);
        m_world.Frame();
        return Orb(battle);
    }

    // Runs until the orb is gone; the largest rise of mana over one frame meanwhile.
    int LargestRiseWhileFlying(SceneGame* battle, const std::function<void()>& eachFrame = {})
    {
        int largest = 0;
        for (int frame = 0; frame < kFlightFrames && Orb(battle); ++frame) {
            const int before = battle->GetHud()->GetMana();
            if (eachFrame)
                eachFrame();
            m_world.Frame();
            largest = std::max(largest, battle->GetHud()->GetMana() - before);
        }
        EXPECT_EQ(nullptr, Orb(battle)) << "the orb ends";
        return largest;
    }
};

TEST_F(ManaFly, AnOrbFollowsTheMovingHeroAndGivesTheStagesManaOnArrival)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    UnitCharacter* hero = battle->GetHero();
    const VtPoint firstTarget = hero->GetPosition();
    UnitManaFly* orb = Release(battle);
    ASSERT_NE(nullptr, orb);
    EXPECT_EQ(kOrbMana, orb->GetAmount());
    // The hero steps 5 m on at once; the orb's end point follows it.
    b2Body* body = hero->GetPhysicsBody();
    body->SetTransform(body->GetPosition() + b2Vec2(5.0f, 0.0f), 0.0f);
    hero->SaveBodyPlace();
    VtPoint lastFlyPoint{};
    const int rise = LargestRiseWhileFlying(battle, [&] {
        if (UnitManaFly* flying = Orb(battle))
            lastFlyPoint = flying->GetFlyPoint();
    });
    EXPECT_GE(rise, kOrbMana);
    EXPECT_LT(rise, kOrbMana + 5) << "regeneration adds a little at most";
    EXPECT_LT(Distance(lastFlyPoint, hero->GetPosition()), 40.0);
    EXPECT_GT(Distance(lastFlyPoint, firstTarget), 100.0);
}

TEST_F(ManaFly, AnOrbWhoseHeroDiesInFlightGivesNothing)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    UnitCharacter* hero = battle->GetHero();
    hero->GetFSM()->ChangeState(StateHeroDeath::Instance());
    // The fade (0.7 s) ends the hero before the orb's 1.5 s flight does.
    ASSERT_TRUE(m_world.RunUntil([hero] { return hero->GetDeathPhase() == 1; }, 300));
    ASSERT_NE(nullptr, Release(battle));
    EXPECT_LT(LargestRiseWhileFlying(battle), kOrbMana);
    EXPECT_EQ(nullptr, battle->GetHero());
}

} // namespace
