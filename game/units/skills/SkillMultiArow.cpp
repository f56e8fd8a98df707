#include "game/units/skills/SkillMultiArow.h"

#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/units/skills/UnitSkillBullet.h"

namespace {

constexpr int kArrowSkill = 0;
constexpr int kVolleySound = 60;
constexpr int kTickSpread = 15;

} // namespace

SkillMultiArow::SkillMultiArow(Scene* scene, const VtPoint& origin)
    : Skill(scene, origin, kArrowSkill, kVolleySound, kTickSpread)
{
}

UnitBasic* SkillMultiArow::MakeUnit(float damage, int spread)
{
    return new UnitSkillBullet(GetScene(), SpriteDataManagerAtlas::GetInstance()->Get(kSkillSprite), GetOrigin(),
                               damage, spread);
}
