/*
 * Supplies arrows to the volley timing of the base class; they share the volley's fixed origin, so
 * later arrows do not follow the hero.
 */
#include "game/units/skills/SkillMultiArow.h"

#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/units/skills/UnitSkillBullet.h"

namespace {

constexpr int kArrowSkill = 0;
// Waits average 0.07 s, so 50 arrows need about 3.5 s.
constexpr int kArrowTickSpread = 15;

} // namespace

SkillMultiArow::SkillMultiArow(Scene* scene, const VtPoint& origin)
    : Skill(scene, origin, kArrowSkill, kSoundMultiArrowVolley, kArrowTickSpread)
{
}

UnitBasic* SkillMultiArow::MakeUnit(float damage, int spread)
{
    return new UnitSkillBullet(GetScene(), SpriteDataManagerAtlas::GetInstance()->Get(kSheetEffect), GetOrigin(),
                               damage, spread);
}
