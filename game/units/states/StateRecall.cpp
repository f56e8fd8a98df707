/*
 * Needs a single Execute: the unit is set down at the hero and handed on to walking or flying,
 * with an effect and a sound if the move took place.
 */
#include "game/units/states/StateRecall.h"

#include "game/battle/SceneGame.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/StateMoveWalk.h"
#include "game/units/states/StateReady.h"

#include <box2d/box2d.h>

namespace {

constexpr float kAboveHero = 0.8f;
constexpr int kArrivalEffect = 17;

bool IsAllyFlyerId(int id)
{
    return id >= 8 && id <= 11;
}

} // namespace

StateRecall* StateRecall::Instance()
{
    static StateRecall instance;
    return &instance;
}

void StateRecall::Enter(UnitCharacter* unit)
{
    unit->SetAnimation(0);
}

void StateRecall::Execute(UnitCharacter* unit)
{
    if (unit->GetId() == UnitCharacter::kHeroId) {
        unit->GetFSM()->ChangeState(StateReady::Instance());
        return;
    }
    const bool flyer = IsAllyFlyerId(unit->GetId());
    const SceneGame* battle = unit->GetBattleScene();
    const UnitCharacter* hero = battle ? battle->GetHero() : nullptr;
    const b2Body* heroBody = hero ? hero->GetPhysicsBody() : nullptr;
    b2Body* body = unit->GetPhysicsBody();
    if (heroBody && body) {
        // The move comes before the change of state, so the next state starts from the hero's
        // place. y grows downwards: with the hero at y = 5 a flyer arrives at 4.2, above it.
        const b2Vec2 place = heroBody->GetPosition();
        body->SetTransform(b2Vec2(place.x, flyer ? place.y - kAboveHero : place.y), body->GetAngle());
    }
    if (flyer)
        unit->GetFSM()->ChangeState(StateMoveFly::Instance());
    else
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
    // If either body is missing the unit was not moved, so the arrival effect and sound are left
    // out although the state has changed.
    if (!heroBody || !body)
        return;
    unit->AddEffect(kSheetEffect, kArrivalEffect, 0);
    SoundManager::GetInstance()->PlaySound(kSoundRecallArrival);
}

void StateRecall::Exit(UnitCharacter* /*unit*/) {}
