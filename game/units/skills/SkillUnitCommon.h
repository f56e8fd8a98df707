#pragma once
// What the hero's skill units share: the enemy base unit, the area test, hits booked as
// skill damage, the launch of falling projectiles and their fade after landing.

#include "engine/platform/system/VtPoint.h"
#include "game/units/Hit.h"
#include "game/units/PhysicsScale.h"

#include <vector>

class UnitBasic;
class Tween;
class UnitBox2dObject;

namespace SkillUnitCommon {

using ::kDegreesPerRadian;
using ::kPixelsPerMetre;
constexpr int kEnemyLayer = 1;

// The enemy base's unit, or null.
UnitBox2dObject* EnemyBaseUnit();
// Strictly inside the square of half side `half` (metres) round `centre` (metres).
bool InsideSquare(const UnitBasic* unit, const VtPoint& centre, double half);
// A hit of that kind with no critical, no attacker and dying allowed; what it deals is added
// to the battle's skill damage.
void LandHit(UnitBasic* unit, float damage, HitKind kind);
// `from` plus rand() mod `spread`; a spread of 0 or less has no random part.
int SpreadFrom(int from, int spread);
// Projectiles appear above the visible area: y - screen height + 100.
float AboveScreen(double y);
// A falling projectile's body: bullet mode, free to rotate, facing right, pushed right by
// the spread and down.
bool LaunchBody(UnitBox2dObject* unit, int kind, float x, float y, float width, float height, int spread);
// A landed unit: its body off, then its fade; dead once the fade ends.
void FadeAfterLanding(UnitBox2dObject* unit, Tween& fade);
bool Contains(const std::vector<int>& serials, int serial);

} // namespace SkillUnitCommon
