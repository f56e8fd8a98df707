#pragma once
// What the hero's skill units share: the hero's bonus against objects, the enemy base unit,
// the area test, damage booked as skill damage, and the launch of falling projectiles.

#include "engine/platform/system/VtPoint.h"

#include <vector>

class UnitBasic;
class UnitBox2dObject;

namespace SkillUnitCommon {

constexpr double kPixelsPerMetre = 32.0;
constexpr double kDegreesPerRadian = 57.295779578;
constexpr int kEnemyLayer = 1;

double Now();
// The hero record's factor for skill damage to spilling objects and the enemy base; 1 without it.
float ObjectDamageBonus();
// The enemy base's unit, or null.
UnitBox2dObject* EnemyBaseUnit();
// Strictly inside the square of half side `half` (metres) round `centre` (metres).
bool InsideSquare(const UnitBasic* unit, const VtPoint& centre, double half);
// The unit's body position in metres.
VtPoint BodyPlace(const UnitBasic* unit);
// A hit with dying allowed, added to the battle's skill damage.
void Hit(UnitBasic* unit, int damage);
// `from` plus rand() mod `spread`; a spread of 0 or less has no random part.
int SpreadFrom(int from, int spread);
// Projectiles appear above the visible area: y - screen height + 100.
float AboveScreen(double y);
// A falling projectile's body: bullet mode, free to rotate, facing right, pushed right by
// the spread and down.
bool LaunchBody(UnitBox2dObject* unit, int kind, float x, float y, float width, float height, int spread);
bool Contains(const std::vector<int>& serials, int serial);

} // namespace SkillUnitCommon
