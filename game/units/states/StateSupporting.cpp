/*
 * Lowers an arriving unit a little per update until it can move by itself, then hands it to the
 * walking or flying state. Execute picks the test by kind: an ally flyer compares its height with
 * the hero's, others wait for ground contact. The state object is shared by its units and holds no
 * data, so progress lives in the unit. Exit ends the arrival through StateCommon.
 */
#include "game/units/states/StateSupporting.h"

#include "game/battle/SceneGame.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/StateMoveWalk.h"

#include <box2d/box2d.h>

namespace {

// A flyer takes over once it is less than this far above the hero.
constexpr float kAboveHero = 4.21875f;

} // namespace

StateSupporting* StateSupporting::Instance()
{
    static StateSupporting instance;
    return &instance;
}

void StateSupporting::Enter(UnitCharacter* unit)
{
    const int id = unit->GetId();
    unit->SetAnimation(id >= 8 && id <= 11 ? 1 : 0);
    unit->GetMoveTween().Stop();
}

void StateSupporting::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!unit->IsAlive() || !body)
        return;
    if (unit->GetKind() & UNIT_KIND_ALLY_FLYER) {
        const b2Vec2 place = body->GetPosition();
        const SceneGame* battle = unit->GetBattleScene();
        const UnitCharacter* hero = battle ? battle->GetHero() : nullptr;
        const b2Body* heroBody = hero && hero->IsAlive() ? hero->GetPhysicsBody() : nullptr;
        const float reach = kAboveHero - StateCommon::FlyingHeightCut(unit->GetStats()->id);
        // Y grows downward. With a cut of 0, a hero at y 10 is reached once the flyer's y is at
        // least 5.78125. Without a living hero that has a body, the flyer keeps sinking.
        if (heroBody && heroBody->GetPosition().y <= place.y + reach) {
            unit->GetMoveTween().SetCurrent(place.x, place.y);
            unit->GetFSM()->ChangeState(StateMoveFly::Instance());
        }
    } else if (StateCommon::IsTouchingGround(unit)) {
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
        return;
    }
    StateCommon::SinkSlowly(unit);
}

void StateSupporting::Exit(UnitCharacter* unit)
{
    StateCommon::EndArrival(unit);
}
