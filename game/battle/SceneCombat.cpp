// The scene's combat operations: units ask their scene for targets and damage; each attack
// searches the opposing layer and, unless said otherwise, the opposing base.

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtRand.h"
#include "game/battle/Scene.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/BodyPlace.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/reactions/StateNuckDown.h"
#include "game/units/states/reactions/StatePetNuckDown.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kSmasherId = 3;
constexpr int kRightSmasherId = 15;
// Metres. MeleeAttack moves the strike's origin right by this for id 15 and left for id 3, before
// it measures range.
constexpr float kSmashOffset = 2.0f;
constexpr int kLongAttack = 1;
// Time, in the units of TimeManager::Now, over which the damage of rollers 1 and 13 climbs to its
// full value; kRollerLeast is the smallest share they deal.
constexpr float kRollerRamp = 1.7f;
constexpr float kRollerLeast = 0.25f;
constexpr float kDiveBox = 1.0f;
constexpr float kRollTargetBox = 0.5f;

float Distance(const VtPoint& a, const VtPoint& b)
{
    return StateCommon::GetDistance(a, b);
}

// Goes by hit points, not by the alive flag: a unit with none left can still sit in its layer
// until UpdateObjects deletes it, and attacks must pass over it.
bool Alive(const UnitBasic* unit)
{
    return unit->GetHp() > 0;
}

int OpposingLayer(const UnitBasic* unit)
{
    return unit->IsEnemy() ? Scene::kPlayerLayer : Scene::kEnemyLayer;
}

// The opposing base's unit, or null.
UnitBox2dObject* OpposingBase(const UnitBasic* unit)
{
    const StageMapData* map = StageMapData::GetInstance();
    const MapObject* base = unit->IsEnemy() ? map->GetPlayerBase() : map->GetEnemyBase();
    // Casting a null pointer gives null, so a base whose unit is gone is treated like no base at
    // all.
    return base ? dynamic_cast<UnitBox2dObject*>(base->unit) : nullptr;
}

// OpposingBase without the side test, for PetAttack, which strikes the enemy side whatever the pet
// is.
UnitBox2dObject* EnemyBase()
{
    const MapObject* base = StageMapData::GetInstance()->GetEnemyBase();
    return base ? dynamic_cast<UnitBox2dObject*>(base->unit) : nullptr;
}

// The damage's whole part, as an int damage keeps it.
float Truncated(float damage)
{
    return static_cast<float>(static_cast<int>(damage));
}

// Picks between two effect frames; callers only compare the result with 0.
int RandomParity()
{
    return VtRand_Next() % 2;
}

// Its pixel size over 32, centred on its place: top-left x, y and size.
struct Box {
    float x;
    float y;
    float w;
    float h;
};

Box CentredBox(const VtPoint& centre, float w, float h)
{
    // A 1 by 1 box centred on (5, 2) gets the corner (4.5, 1.5).
    return Box{static_cast<float>(centre.x) - w / 2, static_cast<float>(centre.y) - h / 2, w, h};
}

Box BoxOf(const UnitBasic* unit)
{
    // Sizes are in pixels but places in metres, hence the division: a unit 64 by 96 pixels becomes
    // a box of 2 by 3 metres.
    return CentredBox(BodyPlace(unit), unit->GetWidth() / kPixelsPerMetre, unit->GetHeight() / kPixelsPerMetre);
}

bool Overlap(const Box& a, const Box& b)
{
    return Scene::BoxesOverlap(a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h);
}

// Does nothing for a unit that is not a UnitCharacter, since only characters have this state
// machine; a base or plain body just keeps its damage.
void ChangeState(UnitBasic* unit, State<UnitCharacter>* state)
{
    if (auto* character = dynamic_cast<UnitCharacter*>(unit))
        character->GetFSM()->ChangeState(state);
}

} // namespace

int Scene::ApplyDefence(float damage, UnitBasic* target)
{
    const auto* unit = dynamic_cast<const UnitBox2dObject*>(target);
    // A target that is null or has no physics body gets the damage unreduced. The cast drops the
    // fraction, so 12.9 becomes 12.
    return static_cast<int>(unit ? unit->ShieldedDamage(damage, false) : damage);
}

bool Scene::BoxesOverlap(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh)
{
    // The casts cut towards zero before the span is compared with the summed sizes, so the result
    // depends on the metre grid. Boxes from 3.0 to 4.0 and from 4.3 to 4.9 give a span of 3 to 4;
    // 1 is less than 1.6, so they count as overlapping in x.
    const int minX = static_cast<int>(std::min(ax, bx));
    const int maxX = static_cast<int>(std::max(ax + aw, bx + bw));
    const int minY = static_cast<int>(std::min(ay, by));
    const int maxY = static_cast<int>(std::max(ay + ah, by + bh));
    return static_cast<float>(maxX - minX) < aw + bw && static_cast<float>(maxY - minY) < ah + bh;
}

UnitBasic* Scene::FindNearestTarget(UnitBasic* shooter) const
{
    const VtPoint from = BodyPlace(shooter);
    const double width = VtDevice_GetScreenRect().width;
    UnitBasic* nearest = nullptr;
    double nearestDx = 0.0;
    const int layer = OpposingLayer(shooter);
    for (int i = 0; i < GetObjectCount(layer); ++i) {
        UnitBasic* unit = GetObject(layer, i);
        const double dx = std::fabs(BodyPlace(unit).x - from.x);
        // Only the horizontal distance counts, turned into pixels to compare with the screen: at
        // 960 pixels, units less than 30 metres away qualify.
        if (dx * kPixelsPerMetre < width && (!nearest || dx < nearestDx)) {
            nearest = unit;
            nearestDx = dx;
        }
    }
    // The base is only a fallback: any unit in reach is preferred, even when the base stands
    // closer.
    if (nearest)
        return nearest;
    UnitBox2dObject* base = OpposingBase(shooter);
    if (base && std::fabs(BodyPlace(base).x - from.x) * kPixelsPerMetre < width)
        return base;
    return nullptr;
}

void Scene::SplashDamage(UnitBox2dObject* projectile, double x, double y, double radius)
{
    const auto* bullet = dynamic_cast<const UnitBullet*>(projectile);
    // Cut to a whole number once, so units and base get the same figure. A projectile that is not
    // a UnitBullet gives 0 but still goes through the hit calls.
    const int damage = bullet ? static_cast<int>(bullet->GetDamage()) : 0;
    const VtPoint blast{x, y};
    const int layer = OpposingLayer(projectile);
    for (int i = 0; i < GetObjectCount(layer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(GetObject(layer, i));
        // Measured to the unit's centre, not its edge, and a unit exactly on the radius is hit.
        // Damage does not fall off with distance.
        if (unit && Alive(unit) && Distance(blast, BodyPlace(unit)) <= radius)
            unit->TakeHit(Hit{static_cast<float>(damage), false, projectile, HitKind::kShot}, true);
    }
    UnitBox2dObject* base = OpposingBase(projectile);
    if (base && Distance(blast, BodyPlace(base)) <= radius)
        base->TakeDamage(damage, false, projectile, true);
}

void Scene::DiveAttack(UnitCharacter* attacker, int attackKind)
{
    // The reach is a fixed one-metre box around the attacker, independent of its sprite size.
    const Box reach = CentredBox(BodyPlace(attacker), kDiveBox, kDiveBox);
    // Shared by units and the base; the base is struck without the hit point test.
    auto strike = [&](UnitBox2dObject* unit, bool needAlive) {
        // A negative slot means the unit was already hit in this dive or that the list of hits is
        // full.
        const int slot = attacker->FindDiveHitSlot(unit);
        if (slot < 0 || (needAlive && !Alive(unit)) || !Overlap(BoxOf(unit), reach))
            return;
        unit->TakeHit(attacker->RollHit(unit, attackKind), true);
        // Recording the unit is what makes FindDiveHitSlot refuse it on later calls of the same
        // dive; without it, each call while the boxes overlap would hit again.
        attacker->SetDiveHit(unit, slot);
        const bool even = RandomParity() == 0;
        if (attacker->IsEnemy()) {
            unit->AddEffect(kSheetAttackEffect, even ? 8 : 7, attacker->GetDirection());
            SoundManager::GetInstance()->PlaySound(kSoundHit);
        } else {
            unit->AddEffect(kSheetAttackEffect, even ? 3 : 2, attacker->GetDirection());
            SoundManager::GetInstance()->PlaySound(kSoundAllyHit);
        }
    };
    const int layer = OpposingLayer(attacker);
    for (int i = 0; i < GetObjectCount(layer); ++i) {
        if (auto* unit = dynamic_cast<UnitBox2dObject*>(GetObject(layer, i)))
            strike(unit, true);
    }
    if (UnitBox2dObject* base = OpposingBase(attacker))
        strike(base, false);
}

UnitBox2dObject* Scene::RollingHit(UnitCharacter* roller, int attackKind)
{
    const Box reach = BoxOf(roller);
    const int layer = OpposingLayer(roller);
    for (int i = 0; i < GetObjectCount(layer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(GetObject(layer, i));
        // The target counts as a half-metre box whatever its size, while the roller uses its full
        // box, so the roller has to get well into a large unit before it hits.
        if (!unit || !Alive(unit) || !Overlap(CentredBox(BodyPlace(unit), kRollTargetBox, kRollTargetBox), reach))
            continue;
        Hit hit = roller->RollHit(unit, attackKind);
        if (roller->GetId() == 1 || roller->GetId() == 13) {
            // With a base damage of 101, an elapsed 0.17 gives a ramp of 0.1, raised to a quarter:
            // 25. At 0.85 the ramp is 0.5 and the damage 50. From 1.7 on the damage stays
            // untouched.
            const auto ramp = static_cast<float>((TimeManager::Now() - roller->GetRollCooldown()) / kRollerRamp);
            if (ramp < kRollerLeast)
                hit.damage = Truncated(hit.damage * kRollerLeast);
            else if (ramp < 1.0f)
                hit.damage = Truncated(hit.damage * ramp);
        }
        unit->TakeHit(hit, true);
        // Stops at the first contact in layer order, so one call damages one unit at most.
        return unit;
    }
    return nullptr;
}

void Scene::MeleeAttack(UnitCharacter* attacker, int attackKind, float range)
{
    VtPoint from = BodyPlace(attacker);
    const int id = attacker->GetId();
    const bool knockDown = attackKind == kLongAttack && id == kSmasherId;
    // Both the in-front test and the range below use the moved point: id 3 standing at x 10
    // strikes from x 8.
    if (id == kRightSmasherId)
        from.x += kSmashOffset;
    else if (id == kSmasherId)
        from.x -= kSmashOffset;
    const int layer = OpposingLayer(attacker);
    for (int i = 0; i < GetObjectCount(layer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(GetObject(layer, i));
        if (!unit || !Alive(unit) || (unit->GetKind() & UNIT_KIND_FLYERS))
            continue;
        const VtPoint place = BodyPlace(unit);
        // Enemy-side attackers strike towards smaller x, the player's side towards larger x; a
        // unit at the same x counts as in front.
        const bool inFront = attacker->IsEnemy() ? place.x <= from.x : from.x <= place.x;
        if (!inFront || Distance(from, place) > range)
            continue;
        const Hit hit = attacker->RollHit(unit, attackKind);
        unit->AddEffect(kSheetAttackEffect, RandomParity() == 0 ? 1 : 0, attacker->GetDirection());
        unit->TakeHit(hit, !knockDown);
        // Comes after TakeHit, so the knock-down is the last state set by this strike.
        if (knockDown)
            ChangeState(unit, StateNuckDown::Instance());
    }
    UnitBox2dObject* base = OpposingBase(attacker);
    // The base needs only to be in range; it is not tested for being in front.
    if (base && Distance(from, BodyPlace(base)) <= range)
        base->TakeHit(attacker->RollHit(base, attackKind), true);
}

void Scene::PetAttack(UnitCharacter* pet, int damage, float range, int heal, bool hitAir, bool knockDown)
{
    const VtPoint from = BodyPlace(pet);
    for (int i = 0; i < GetObjectCount(kEnemyLayer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(GetObject(kEnemyLayer, i));
        if (!unit || (!hitAir && (unit->GetKind() & UNIT_KIND_ENEMY_FLYER)) || !Alive(unit))
            continue;
        const VtPoint place = BodyPlace(unit);
        // Pets strike towards larger x only.
        if (place.x < from.x || Distance(from, place) > range)
            continue;
        // Healing is paid for each unit whose TakeDamage returns 0 or less, so one strike with
        // heal 20 that brings three units there calls AddHp(20) three times.
        if (unit->TakeDamage(damage, false, pet, true) <= 0 && heal > 0)
            pet->AddHp(heal);
        unit->AddEffect(kSheetAttackEffect, RandomParity() == 0 ? 1 : 0, pet->GetDirection());
        SoundManager::GetInstance()->PlaySound(kSoundHit);
        if (knockDown) {
            const int roll = VtRand_Next() % 1000;
            // A higher factor makes the knock-down rarer: at 0.25 only rolls from 251 to 999 pass.
            // Hit points are checked again because the damage above may have used them up.
            if (roll > static_cast<int>(1000.0f * pet->GetStats()->specialFactor) && Alive(unit))
                ChangeState(unit, StatePetNuckDown::Instance());
        }
    }
    UnitBox2dObject* base = EnemyBase();
    // The base takes the damage only; healing, the effect and the knock-down are for units.
    if (base && Distance(from, BodyPlace(base)) <= range)
        base->TakeDamage(damage, false, pet, true);
}

UnitBasic* Scene::FindTargetAhead(UnitBasic* unit, float range) const
{
    const VtPoint from = BodyPlace(unit);
    // Layer order decides, not distance: within range, a unit 5 metres ahead that was listed
    // earlier wins over one 1 metre ahead. The base is not considered.
    for (int i = 0; i < GetObjectCount(kEnemyLayer); ++i) {
        UnitBasic* other = GetObject(kEnemyLayer, i);
        const VtPoint place = BodyPlace(other);
        if (other->GetHp() != 0 && place.x >= from.x && Distance(from, place) <= range)
            return other;
    }
    return nullptr;
}
