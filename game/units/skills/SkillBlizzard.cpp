/*
 * Supplies the shards for the volley that the base class paces, passing on the damage and spread
 * worked out at release.
 */
#include "game/units/skills/SkillBlizzard.h"

#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/units/skills/UnitSkillBlizzard.h"

namespace {

// Waits average 0.02 s, so 50 shards need about 1 s or more.
constexpr int kShardTickSpread = 5;

} // namespace

SkillBlizzard::SkillBlizzard(Scene* scene, const VtPoint& origin)
    : Skill(scene, origin, kSkillIndex, kSoundBlizzardVolley, kShardTickSpread)
{
}

UnitBasic* SkillBlizzard::MakeUnit(float damage, int spread)
{
    return new UnitSkillBlizzard(GetScene(), SpriteDataManagerAtlas::GetInstance()->Get(kSheetEffect), GetOrigin(),
                                 damage, spread);
}
