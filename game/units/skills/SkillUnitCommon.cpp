/*
 * Holds the steps that the falling and burning skill units have in common, as free functions
 * without state of their own. A projectile is placed with SpreadFrom and AboveScreen, launched
 * with LaunchBody, and after touching down is passed to FadeAfterLanding on each update until it
 * dies. Damage goes through LandHit, which books it in the battle's skill total along with the
 * hit.
 */
#include "game/units/skills/SkillUnitCommon.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtRand.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/BodyPlace.h"
#include "game/units/UnitBox2dObject.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <cmath>

namespace SkillUnitCommon {

namespace {

constexpr float kAboveScreen = 100.0f;
constexpr float kDownwardPush = 3.0f;

} // namespace

UnitBox2dObject* EnemyBaseUnit()
{
    const MapObject* base = StageMapData::GetInstance()->GetEnemyBase();
    return base ? dynamic_cast<UnitBox2dObject*>(base->unit) : nullptr;
}

bool InsideSquare(const UnitBasic* unit, const VtPoint& centre, double half)
{
    const VtPoint place = BodyPlace(unit);
    return place.x > centre.x - half && place.x < centre.x + half && place.y > centre.y - half &&
           place.y < centre.y + half;
}

void LandHit(UnitBasic* unit, float damage, HitKind kind)
{
    auto* target = dynamic_cast<UnitBox2dObject*>(unit);
    if (!target) {
        // A unit of another type takes no hit here, yet the full damage is still booked, cut to a
        // whole number.
        UserDataManager::GetInstance()->AddSkillDamage(static_cast<int>(damage));
        return;
    }
    const Hit hit{damage, false, nullptr, kind};
    target->TakeHit(hit, true);
    UserDataManager::GetInstance()->AddSkillDamage(target->DamageOf(hit));
}

int SpreadFrom(int from, int spread)
{
    // From 40 with a spread of 100 gives 40 to 139.
    return spread > 0 ? from + static_cast<int>(VtRand_Next() % static_cast<unsigned>(spread)) : from;
}

float AboveScreen(double y)
{
    return static_cast<float>(y) - static_cast<float>(VtDevice_GetScreenRect().height) + kAboveScreen;
}

bool LaunchBody(UnitBox2dObject* unit, int kind, float x, float y, float width, float height, int spread)
{
    if (!unit->CreateBody(false, kind, x, y, width, height, 1.0f, 1.0f, 0.0f))
        return false;
    b2Body* body = unit->GetPhysicsBody();
    body->SetBullet(true);
    body->SetFixedRotation(false);
    unit->SetDirection(1);
    // Scaling by mass makes the added sideways speed spread / kPixelsPerMetre whatever the body's
    // size; the downward push is not scaled, so heavier bodies gain less speed from it.
    const float mass = body->GetMass();
    body->ApplyLinearImpulse(
        b2Vec2(mass * static_cast<float>(spread) / static_cast<float>(kPixelsPerMetre), kDownwardPush),
        body->GetWorldCenter(), true);
    return true;
}

void FadeAfterLanding(UnitBox2dObject* unit, Tween& fade)
{
    // Box2D forbids switching a body off during a world step, so this belongs in Update and not in
    // a contact callback.
    b2Body* body = unit->GetPhysicsBody();
    if (body->IsEnabled())
        body->SetEnabled(false);
    fade.Update();
    if (!fade.IsActive())
        unit->SetAlive(false);
}

bool Contains(const std::vector<int>& serials, int serial)
{
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

} // namespace SkillUnitCommon
