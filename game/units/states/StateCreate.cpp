/*
 * Brings a new character into play using its movement tween both as a path and as a timer. Enter
 * sets the tween up from the body's current place; Execute advances it and hands over to flying or
 * walking once it ends.
 */
#include "game/units/states/StateCreate.h"

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/StateMoveWalk.h"

#include <box2d/box2d.h>

namespace {

constexpr int kFirstBossId = 1000;
constexpr float kSlide = 1.5f;
constexpr float kBossSlide = 3.5f;
constexpr float kBossSlideSeconds = 2.5f;

} // namespace

StateCreate* StateCreate::Instance()
{
    static StateCreate instance;
    return &instance;
}

void StateCreate::Enter(UnitCharacter* unit)
{
    const float slideSeconds = static_cast<float>(unit->GetCreateSlideTime());
    const int id = unit->GetId();
    unit->SetAnimation(StateCommon::IsFlyerId(id) ? 1 : 0);
    const b2Body* body = unit->GetPhysicsBody();
    const b2Vec2 place = body ? body->GetPosition() : b2Vec2(0.0f, 0.0f);
    Tween& slide = unit->GetMoveTween();
    if (id < kFirstBossId) {
        // Allies enter rightwards and enemies leftwards: an enemy at x = 20 heads for 18.5, an
        // ally at 2 for 3.5.
        const float distance = unit->IsEnemy() ? -kSlide : kSlide;
        slide.Start(place.x, place.y, place.x + distance, place.y, slideSeconds, Tween::kLinear);
    } else {
        // Bosses replace the animation chosen above, ignore the unit's slide time and go left:
        // from x = 40 to 36.5.
        unit->SetAnimation(1);
        slide.Start(place.x, place.y, place.x - kBossSlide, place.y, kBossSlideSeconds, Tween::kLinear);
    }
    unit->SetCreateSlideTime(0.0);
}

void StateCreate::Execute(UnitCharacter* unit)
{
    Tween& slide = unit->GetMoveTween();
    slide.Update();
    const int id = unit->GetId();
    const bool flyer = StateCommon::IsFlyerId(id);
    b2Body* body = unit->GetPhysicsBody();
    // Other walkers leave the body to the physics and use the tween only as a timer. Placing comes
    // before the end test, so the last tween position is applied too.
    if (body && (flyer || id >= kFirstBossId))
        body->SetTransform(b2Vec2(slide.GetX(), slide.GetY()), 0.0f);
    if (slide.IsActive())
        return;
    if (flyer)
        unit->GetFSM()->ChangeState(StateMoveFly::Instance());
    else
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
}

void StateCreate::Exit(UnitCharacter* /*unit*/) {}
