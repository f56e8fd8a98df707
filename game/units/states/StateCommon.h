#pragma once
// What the behaviour states share: the game clock and speed, the battlefield's geometry, the
// ground test, pinning, and the home and death states a character goes back to.

#include "engine/platform/system/VtPoint.h"
#include "game/units/PhysicsScale.h"
#include "game/units/State.h"

class Terrain;
class UnitBasic;
class UnitBox2dObject;
class UnitCharacter;

namespace StateCommon {

using ::kDegreesPerRadian;
using ::kPixelsPerMetre;
// 10 degrees in radians: the slope that makes walkers roll and sets the walking terrain.
constexpr float kSteepSlope = 0.174532925f;
// The battle's modes (SceneGame's battle mode) the states tell apart.
constexpr int kStageBattle = 0;
constexpr int kDefenceBattle = 1;
// Defence mode: allies go no further right (metres).
constexpr float kDefenceRightEdge = 29.0f;

// The player's game speed (1, 1.5 or 2).
float GameSpeed();
// Ids 8-11 (allied) and 20-23 (enemy) fly.
bool IsFlyerId(int id);
// The battle's terrain, or null outside a battle.
Terrain* TerrainOf(const UnitCharacter* unit);

float GetDistance(const VtPoint& a, const VtPoint& b);
// The point turned about the centre by `angle` radians (y down: positive turns clockwise).
VtPoint RotatePoint(double centreX, double centreY, double pointX, double pointY, float angle);
// Bisection over the stage's ground points (pixels) for one within 64 pixels of x.
int FindGroundPointIndex(double x, int low, int high);
// How much higher (metres) than the others a flyer id cruises.
float FlyingHeightCut(int id);
// The cruising height (metres) at x (metres); `fallback` on a map without ground points.
float FlyingHeightAt(float x, int id, float fallback);

// The length (ms) of the unit's animation `number` (its row: base + number); 0 when missing.
double AnimationLength(const UnitCharacter* unit, int number);
// Timed from the animation start with the game speed: elapsed x 1000 x speed >= length.
bool StartTimedOver(const UnitCharacter* unit, int number);
// The cool-down since the last attack has passed.
bool MayAttackAgain(const UnitCharacter* unit);
// Attack states save the body's place and stand still at it, with the animation restarted.
void BeginAttack(UnitCharacter* unit, int animation);
// Sets the animation and its start to now.
void NextAnimation(UnitCharacter* unit, int animation);
// Animation 0 of an attack: after the cool-down, aim (animation 2) at a target or go `home`.
void CoolThenAim(UnitCharacter* unit, const UnitBasic* target, State<UnitCharacter>* home);

// Where a target is from a shooter, in metres: how far across, and how far down.
struct Aim {
    float dx = 0.0f;
    float dy = 0.0f;
};
Aim AimAt(const UnitBasic* unit, const UnitBasic* target);

// A projectile of the sprite set from the unit at `target`, (dx, dy) metres away, into the
// scene's shot layer (see UnitBullet for the variants and the power).
void FireBullet(UnitCharacter* unit, int spriteId, float dx, float dy, UnitBasic* target, int variant, float power);
// One projectile of each variant from `first` to `last`, all with the same aim.
void FireVolley(UnitCharacter* unit, int spriteId, const Aim& aim, UnitBasic* target, int first, int last, float power);

// A non-sensor fixture of the body is in contact with a body that has a ground fixture.
bool IsTouchingGround(const UnitBox2dObject* unit);
// At rest at the saved position and angle.
void Pin(UnitCharacter* unit);
// At rest at the saved position, keeping the current angle.
void Hold(UnitCharacter* unit);
// The hero stands ready, flyers fly, walkers walk.
void ReturnHome(UnitCharacter* unit);
// The death state of the unit's side.
void Die(UnitCharacter* unit);
// Already in a death state.
bool IsDying(const UnitCharacter* unit);
// After a throw: a flyer lifts and flies on, others walk on.
void GetUp(UnitCharacter* unit);
// A thrown unit that touched ground: dead ones die (once), the others get up.
void RecoverOnLanding(UnitCharacter* unit);
// Flyers of either side (the kind's flyer bits).
bool IsFlyer(const UnitCharacter* unit);

// Collision filters. Sensors get category and mask 0.
void SensorsOff(UnitCharacter* unit);
// Every other fixture meets the ground only (category and mask 1, group 0), with this density
// and friction; the mass is left as it was.
void GroundOnly(UnitCharacter* unit, float density, float friction);
// A flyer's first solid fixture collides with the ground (lands) or stops doing so (lifts).
void FlyerLands(UnitCharacter* unit);
void FlyerLifts(UnitCharacter* unit);
// The body stays at its position with angle 0.
void KeepUpright(UnitCharacter* unit);
// An impulse of (x, y) times the body's mass at its position.
void PushByMass(UnitCharacter* unit, float x, float y);
void SetVelocity(UnitCharacter* unit, float x, float y);

// Hovering attacks: the flyer hangs upright on its movement tween.
void FollowMoveTween(UnitCharacter* unit);

// Arrivals from above: a force against most of the gravity, so the unit sinks slowly; on
// leaving the arrival, the body is enabled and drawn as it turns.
void SinkSlowly(UnitCharacter* unit);
void EndArrival(UnitCharacter* unit);

} // namespace StateCommon
