/*
 * Paces a volley and turns it into units. Update waits for the tick time, then Release asks the
 * subclass's MakeUnit for the next unit and hands it to the scene, and ResetTick draws a new wait.
 * The constructor already sets a first wait, so the opening unit may come later than the sound.
 */
#include "game/units/skills/Skill.h"

#include "engine/platform/system/VtRand.h"
#include "game/battle/Scene.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitBasic.h"

namespace {

constexpr int kUnitLayer = 0;

} // namespace

Skill::Skill(Scene* scene, const VtPoint& origin, int skillIndex, int sound, int tickSpread)
    : m_scene(scene), m_origin(origin), m_skillIndex(skillIndex), m_sound(sound), m_tickSpread(tickSpread)
{
    ResetTick();
}

Skill::~Skill()
{
    SoundManager::GetInstance()->StopSound(m_sound);
}

void Skill::ResetTick()
{
    // The spread must not be zero, since it divides here. The wait counts from now, so slow frames
    // stretch the volley instead of releasing a burst.
    m_nextTick = TimeManager::Now() + static_cast<double>(VtRand_Next() % static_cast<unsigned>(m_tickSpread)) / 100.0;
    m_batch = 1;
}

void Skill::Update()
{
    if (!m_active)
        return;
    if (!m_soundStarted) {
        SoundManager::GetInstance()->PlaySound(m_sound);
        m_soundStarted = true;
    }
    if (TimeManager::Now() < m_nextTick)
        return;
    if (m_remaining < 1) {
        m_active = false;
        return;
    }
    Release();
    ResetTick();
}

// The damage takes the skill level of the moment, without the first level's reduction.
void Skill::Release()
{
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(m_skillIndex);
    const SkillSlot* owned = UserDataManager::GetInstance()->GetSkill(m_skillIndex);
    const int level = owned ? owned->level : 0;
    const float damage = record ? static_cast<float>(record->basePower + level * record->powerPerLevel) : 0.0f;
    const int spread = record ? record->range : 0;
    for (int made = 0; made < m_batch && m_remaining > 0; ++made) {
        UnitBasic* unit = MakeUnit(damage, spread);
        // A refused unit still belongs to this volley and is freed here; it counts as used all the
        // same.
        if (!m_scene->AddObject(kUnitLayer, unit))
            delete unit;
        --m_remaining;
    }
}
