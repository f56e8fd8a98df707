/*
 * Gives the behaviour states stateless helpers that read and change the unit passed in. An attack
 * typically saves its place with BeginAttack, is kept there by Pin or Hold, times itself by the
 * animation clock and leaves through ReturnHome. Thrown units come back through RecoverOnLanding,
 * which picks GetUp or Die. Physics helpers work in metres with y pointing down, while the stage's
 * ground points are in pixels, and most helpers do nothing when the unit has no body.
 */
#include "game/units/states/StateCommon.h"

#include "engine/sprite/VtSpriteNAnimation.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/maps/GroundPoint.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/BodyPlace.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/StateMoveWalk.h"
#include "game/units/states/StateReady.h"
#include "game/units/states/reactions/StateArmyDeath.h"
#include "game/units/states/reactions/StateEnermyDeath.h"

#include <box2d/box2d.h>

#include <cmath>

namespace StateCommon {

namespace {

constexpr double kGroundPointReach = 64.0;
// Flyers cruise this many pixels above the ground.
constexpr double kCruiseLift = 135.0;
// An upward acceleration in m/s²; SinkSlowly multiplies it by the mass, so heavy and light units
// sink alike.
constexpr float kArrivalFloat = 18.9f;

} // namespace

float GameSpeed()
{
    return UserDataManager::GetInstance()->GetGameSpeed();
}

// Decides by id alone, whereas IsFlyer reads the kind bits.
bool IsFlyerId(int id)
{
    return (id >= 8 && id <= 11) || (id >= 20 && id <= 23);
}

Terrain* TerrainOf(const UnitCharacter* unit)
{
    const SceneGame* battle = unit->GetBattleScene();
    return battle ? battle->GetTerrain() : nullptr;
}

float GetDistance(const VtPoint& a, const VtPoint& b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// With y down, turning (1, 0) about (0, 0) by a quarter turn gives (0, 1), the point straight
// below the centre.
VtPoint RotatePoint(double centreX, double centreY, double pointX, double pointY, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const double dx = pointX - centreX;
    const double dy = pointY - centreY;
    return VtPoint{dx * c - dy * s + centreX, dy * c + dx * s + centreY};
}

// The points must be sorted by rising x, and both bounds must be valid indexes. With points at 0,
// 100, 200 and 300, x = 190 first tests 100 (90 away, so low moves up), then 200 (10 away) and
// returns index 2. When no tested point is near enough, the upper bound of the last interval is
// returned.
int FindGroundPointIndex(double x, int low, int high)
{
    const std::vector<GroundPoint>& points = StageMapData::GetInstance()->GetGroundPoints();
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (std::fabs(points[middle].x - x) <= kGroundPointReach)
            return middle;
        if (x < points[middle].x)
            high = middle;
        else
            low = middle;
    }
    return high;
}

// Allied and enemy flyers 12 ids apart share a value; ids 11 and 23 take the default and cruise at
// the base height.
float FlyingHeightCut(int id)
{
    switch (id) {
    case 8:
    case 20:
        return 0.104166664f;
    case 9:
    case 21:
        return 0.625f;
    case 10:
    case 22:
        return 0.3125f;
    default:
        return 0.0f;
    }
}

float FlyingHeightAt(float x, int id, float fallback)
{
    const std::vector<GroundPoint>& points = StageMapData::GetInstance()->GetGroundPoints();
    // An empty list would make the upper bound -1 and index outside the vector.
    if (points.empty())
        return fallback;
    const int index = FindGroundPointIndex(x * kPixelsPerMetre, 0, static_cast<int>(points.size()) - 1);
    // Smaller y is higher, so both the lift and the cut are subtracted: ground at y 600 gives 465
    // pixels, and id 9 then flies another 0.625 m above that.
    return static_cast<float>((points[index].y - kCruiseLift) / kPixelsPerMetre) - FlyingHeightCut(id);
}

// A missing animation counts as length 0, so StartTimedOver reports it as over at once and no
// state waits on it.
double AnimationLength(const UnitCharacter* unit, int number)
{
    const SpriteDataManager* sprite = unit->GetSprite();
    const VtSpriteNAnimation* animation = sprite ? sprite->GetAnimation(unit->GetAnimationBase() + number) : nullptr;
    return animation ? animation->totalDuration : 0.0;
}

// At speed 2 an 800 ms animation is over after 0.4 s, since 0.4 x 1000 x 2 = 800.
bool StartTimedOver(const UnitCharacter* unit, int number)
{
    return (TimeManager::Now() - unit->GetAnimationStart()) * 1000.0 * GameSpeed() >= AnimationLength(unit, number);
}

// The interval shrinks with the game speed: 3 s at speed 1.5 becomes 2 s. The unit's stats must
// exist, as they are read without a check.
bool MayAttackAgain(const UnitCharacter* unit)
{
    return unit->GetLastAttackTime() + unit->GetStats()->attackInterval / GameSpeed() <= TimeManager::Now();
}

void BeginAttack(UnitCharacter* unit, int animation)
{
    unit->SetAnimation(animation);
    unit->SetAnimationStart(0.0);
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    // Pin and Hold later put the body back at this saved place, so it must be stored before either
    // is used.
    unit->SaveBodyPlace();
}

void NextAnimation(UnitCharacter* unit, int animation)
{
    unit->SetAnimation(animation);
    unit->SetAnimationStart(0.0);
}

bool IsTouchingGround(const UnitBox2dObject* unit)
{
    const b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return false;
    // One solid fixture on the unit is enough: the contact list belongs to the whole body, so the
    // inner loops do not depend on which fixture was found.
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->IsSensor())
            continue;
        for (const b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
            if (!edge->other || edge->contact->GetFixtureA()->IsSensor())
                continue;
            for (const b2Fixture* other = edge->other->GetFixtureList(); other; other = other->GetNext()) {
                // The bit is looked for on every fixture of the other body, not just the one in
                // contact. Solid fixtures changed by GroundOnly carry it too.
                if (other->GetFilterData().categoryBits & UNIT_KIND_GROUND)
                    return true;
            }
        }
    }
    return false;
}

namespace {

void RestAtSavedPosition(b2Body* body, const UnitCharacter* unit, float angle)
{
    const VtPoint saved = unit->GetSavedPosition();
    // Moving the body alone would keep its speed, and the next physics step would carry it off
    // again.
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->SetTransform(b2Vec2(static_cast<float>(saved.x), static_cast<float>(saved.y)), angle);
}

} // namespace

void Pin(UnitCharacter* unit)
{
    if (b2Body* body = unit->GetPhysicsBody())
        RestAtSavedPosition(body, unit, unit->GetSavedAngle());
}

void Hold(UnitCharacter* unit)
{
    if (b2Body* body = unit->GetPhysicsBody())
        RestAtSavedPosition(body, unit, body->GetAngle());
}

// The hero is tested first, by id, because the kind test below would otherwise send it walking.
void ReturnHome(UnitCharacter* unit)
{
    if (unit->GetId() == UnitCharacter::kHeroId)
        unit->GetFSM()->ChangeState(StateReady::Instance());
    else if (unit->GetKind() & UNIT_KIND_FLYERS)
        unit->GetFSM()->ChangeState(StateMoveFly::Instance());
    else
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
}

void Die(UnitCharacter* unit)
{
    if (unit->IsEnemy())
        unit->GetFSM()->ChangeState(StateEnermyDeath::Instance());
    else
        unit->GetFSM()->ChangeState(StateArmyDeath::Instance());
}

bool IsDying(const UnitCharacter* unit)
{
    const State<UnitCharacter>* current = unit->GetFSM()->GetCurrentState();
    // Comparing pointers works because each state has a single shared instance.
    return current == StateEnermyDeath::Instance() || current == StateArmyDeath::Instance();
}

void GetUp(UnitCharacter* unit)
{
    if (IsFlyer(unit)) {
        // The ground bit must go before the unit flies on, or the flyer would keep colliding with
        // the terrain. Unlike ReturnHome, there is no separate case for the hero.
        FlyerLifts(unit);
        unit->GetFSM()->ChangeState(StateMoveFly::Instance());
    } else {
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
    }
}

void RecoverOnLanding(UnitCharacter* unit)
{
    if (unit->GetHp() >= 1)
        GetUp(unit);
    else if (!IsDying(unit))
        Die(unit);
}

bool IsFlyer(const UnitCharacter* unit)
{
    return (unit->GetKind() & UNIT_KIND_FLYERS) != 0;
}

void SensorsOff(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    for (b2Fixture* fixture = body ? body->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext()) {
        if (!fixture->IsSensor())
            continue;
        // Only the category and mask are cleared; the group index stays as it was.
        b2Filter filter = fixture->GetFilterData();
        filter.categoryBits = 0;
        filter.maskBits = 0;
        fixture->SetFilterData(filter);
    }
}

void GroundOnly(UnitCharacter* unit, float density, float friction)
{
    b2Body* body = unit->GetPhysicsBody();
    for (b2Fixture* fixture = body ? body->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext()) {
        if (fixture->IsSensor())
            continue;
        b2Filter filter;
        filter.categoryBits = UNIT_KIND_GROUND;
        filter.maskBits = UNIT_KIND_GROUND;
        filter.groupIndex = 0;
        fixture->SetFilterData(filter);
        // Box2D does not recompute a body's mass on SetDensity; that takes a separate
        // ResetMassData call.
        fixture->SetDensity(density);
        fixture->SetFriction(friction);
    }
}

namespace {

// FlyerLands and FlyerLifts both go through this, so they change the same fixture as long as the
// body's fixture list stays the same.
b2Fixture* FirstSolidFixture(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    for (b2Fixture* fixture = body ? body->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext()) {
        if (!fixture->IsSensor())
            return fixture;
    }
    return nullptr;
}

} // namespace

void FlyerLands(UnitCharacter* unit)
{
    if (b2Fixture* fixture = FirstSolidFixture(unit)) {
        b2Filter filter = fixture->GetFilterData();
        filter.maskBits |= UNIT_KIND_GROUND;
        fixture->SetFilterData(filter);
    }
}

void FlyerLifts(UnitCharacter* unit)
{
    if (b2Fixture* fixture = FirstSolidFixture(unit)) {
        b2Filter filter = fixture->GetFilterData();
        // XOR toggles the bit, so this must follow a FlyerLands: with the ground bit 1, mask 6
        // becomes 7 on landing and 6 again here.
        filter.maskBits ^= UNIT_KIND_GROUND;
        fixture->SetFilterData(filter);
    }
}

// Velocities are untouched, so a spinning body turns again on the next step unless this is
// repeated.
void KeepUpright(UnitCharacter* unit)
{
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetTransform(body->GetPosition(), 0.0f);
}

// Scaling by mass makes (x, y) a change of velocity: x = 2 on a mass of 4 is an impulse of 8,
// which adds 2 m/s.
void PushByMass(UnitCharacter* unit, float x, float y)
{
    if (b2Body* body = unit->GetPhysicsBody())
        body->ApplyLinearImpulse(b2Vec2(x * body->GetMass(), y * body->GetMass()), body->GetPosition(), true);
}

void SetVelocity(UnitCharacter* unit, float x, float y)
{
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetLinearVelocity(b2Vec2(x, y));
}

void FollowMoveTween(UnitCharacter* unit)
{
    Tween& move = unit->GetMoveTween();
    // The tween advances before it is read, so the body gets this update's place; its values are
    // in metres.
    move.Update();
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetTransform(b2Vec2(move.GetX(), move.GetY()), 0.0f);
}

// Nothing happens during the cool-down, even if the target is lost meanwhile; the target is only
// tested for null here.
void CoolThenAim(UnitCharacter* unit, const UnitBasic* target, State<UnitCharacter>* home)
{
    if (!MayAttackAgain(unit))
        return;
    if (target)
        NextAnimation(unit, 2);
    else
        unit->GetFSM()->ChangeState(home);
}

void SinkSlowly(UnitCharacter* unit)
{
    // Box2D clears forces after a step, so this must be called on every update of the arrival.
    // Negative y points up.
    if (b2Body* body = unit->GetPhysicsBody())
        body->ApplyForceToCenter(b2Vec2(0.0f, -kArrivalFloat * body->GetMass()), true);
}

void EndArrival(UnitCharacter* unit)
{
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetEnabled(true);
    unit->SetUpright(false);
}

Aim AimAt(const UnitBasic* unit, const UnitBasic* target)
{
    const VtPoint from = BodyPlace(unit);
    const VtPoint to = BodyPlace(target);
    // The side is dropped but the height keeps its sign: from (10, 4) to (7, 6) gives dx 3 and dy
    // 2.
    return Aim{static_cast<float>(std::fabs(to.x - from.x)), static_cast<float>(to.y - from.y)};
}

void FireVolley(UnitCharacter* unit, int spriteId, const Aim& aim, UnitBasic* target, int first, int last, float power)
{
    // Both ends are included: 1 to 3 fires three bullets, and a first above last fires none.
    for (int variant = first; variant <= last; ++variant)
        FireBullet(unit, spriteId, aim.dx, aim.dy, target, variant, power);
}

void FireBullet(UnitCharacter* unit, int spriteId, float dx, float dy, UnitBasic* target, int variant, float power)
{
    constexpr int kShotLayer = 0;
    Scene* scene = unit->GetParentsScene();
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(spriteId);
    auto* bullet = new UnitBullet(scene, sprite, unit, dx, dy, target, variant, power);
    // A bullet the scene does not accept has no other holder, so it is deleted here.
    if (!scene->AddObject(kShotLayer, bullet))
        delete bullet;
}

} // namespace StateCommon
