/*
 * Finds what a falling skill unit currently covers and remembers whom it has hit by serial number,
 * so repeated sweeps do not hit them again. Enemy units go to the caller's callback, while the
 * enemy base is damaged here. No pointers to units are kept between sweeps.
 */
#include "game/units/skills/SkillAreaHit.h"

#include "game/battle/Scene.h"
#include "game/units/BodyPlace.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/skills/SkillUnitCommon.h"

void SkillAreaHit::Sweep(UnitBox2dObject* skill, float damage, const std::function<bool(UnitBasic*)>& hitUnit)
{
    const VtPoint centre = BodyPlace(skill);
    const double half = skill->GetSize() / SkillUnitCommon::kPixelsPerMetre;
    Scene* scene = skill->GetParentsScene();
    for (int i = 0; i < scene->GetObjectCount(SkillUnitCommon::kEnemyLayer); ++i) {
        UnitBasic* unit = scene->GetObject(SkillUnitCommon::kEnemyLayer, i);
        // The callback must stay last: it deals the damage, so it may run just for units inside
        // and not yet hit.
        if (unit && SkillUnitCommon::InsideSquare(unit, centre, half) && !WasHit(unit) && hitUnit(unit))
            m_hitSerials.push_back(unit->GetSerial());
    }
    UnitBox2dObject* base = SkillUnitCommon::EnemyBaseUnit();
    if (base && SkillUnitCommon::InsideSquare(base, centre, half) && !WasHit(base)) {
        SkillUnitCommon::LandHit(base, damage, HitKind::kSkillOnBase);
        m_hitSerials.push_back(base->GetSerial());
    }
}

bool SkillAreaHit::WasHit(const UnitBasic* unit) const
{
    return SkillUnitCommon::Contains(m_hitSerials, unit->GetSerial());
}
