/*
 * Moves one shard through two stages split by m_landed. While it falls, Update spins the picture
 * and sweeps the area, and Chill deals with the units the sweep offers. OnContact merely marks the
 * landing and starts the fade, leaving the body to be switched off by the next Update. From then
 * on the shard harms nobody and dies with its fade.
 */
#include "game/units/skills/UnitSkillBlizzard.h"

#include "engine/platform/system/VtRand.h"
#include "engine/platform/system/VtRandom.h"
#include "engine/platform/system/VtRect.h"
#include "game/battle/SceneGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/BodyPlace.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/skills/SkillBlizzard.h"
#include "game/units/skills/SkillUnitCommon.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace {

constexpr int kLeftmost = 25;
constexpr float kSpinPerSecond = 1000.0f;

using SkillUnitCommon::kPixelsPerMetre;

} // namespace

int UnitSkillBlizzard::StartBase(double originX, int spread)
{
    // With origin x 500 and spread 200, b is 300 and the result 375, so shards start at 375 to
    // 574. With origin x 100, b is held at 25 and the result is 100.
    const int b = std::max(static_cast<int>(originX) - spread, kLeftmost);
    return static_cast<int>(b + spread / 2.0 - spread / 8.0);
}

UnitSkillBlizzard::UnitSkillBlizzard(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin, float damage,
                                     int spread)
    : UnitBox2dObject(scene, sprite), m_damage(damage)
{
    const int x = SkillUnitCommon::SpreadFrom(StartBase(origin.x, spread), spread);
    m_animationIndex = 10 + VtRandom::Range(0, 2);
    const VtRect frame =
        sprite ? sprite->GetAnimationFrameRect(static_cast<uint8_t>(m_animationIndex), 0, 0) : VtRect{};
    // At least one pixel a side, so that a missing sprite or empty frame still gives the body a
    // size.
    const auto width = static_cast<float>(std::max(frame.width, 1.0));
    const auto height = static_cast<float>(std::max(frame.height, 1.0));
    if (!SkillUnitCommon::LaunchBody(this, UNIT_KIND_STONE_SKILL, static_cast<float>(x),
                                     SkillUnitCommon::AboveScreen(origin.y), width, height, spread)) {
        SetAlive(false);
        return;
    }
    m_fadeTween.SetCurrent(1.0, 1.0);
    m_angle = static_cast<float>(VtRandom::Range(0, 360));
    m_spawnTime = TimeManager::Now();
}

void UnitSkillBlizzard::OnContact(UnitBasic* other, bool /*begin*/, bool /*bySensor*/)
{
    // Contacts with units are ignored, since the sweep finds them; one without a unit counts as
    // the ground.
    if (m_landed || other)
        return;
    const SceneGame* battle = GetBattleScene();
    const Terrain* terrain = battle ? battle->GetTerrain() : nullptr;
    const bool inWater = terrain && terrain->IsInWater(BodyPlace(this));
    m_fadeTween.Start(1.0f, 1.0f, 0.0f, 1.0f, inWater ? 0.5f : 2.0f, 0);
    m_landed = true;
}

bool UnitSkillBlizzard::Chill(UnitBasic* unit)
{
    auto* character = dynamic_cast<UnitCharacter*>(unit);
    // Such a unit is not remembered by the sweep and is offered again at the next one while it
    // stays inside.
    if (!character)
        return false;
    SkillUnitCommon::LandHit(character, m_damage, HitKind::kDirect);
    // A slowPerMille of 300 gives 0.3, and an interval of 2000 gives 2 s. The damage lands even
    // without a record.
    if (const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(SkillBlizzard::kSkillIndex))
        character->ApplySlow(record->slowPerMille / 1000.0f, record->interval / 1000.0);
    SoundManager::GetInstance()->PlaySound(kSoundHit);
    character->AddEffect(kSheetAttackEffect, VtRand_Next() % 2 == 0 ? 3 : 2, GetDirection());
    return true;
}

int UnitSkillBlizzard::Update()
{
    b2Body* body = GetPhysicsBody();
    if (!IsAlive() || !body)
        return 0;
    if (!m_landed) {
        // The drawn angle is kept apart from the body's own rotation; a frame of 0.02 s adds 20
        // degrees.
        m_angle += static_cast<float>(TimeManager::GetInstance()->GetDeltaTime()) * kSpinPerSecond;
        m_area.Sweep(this, m_damage, [this](UnitBasic* unit) { return Chill(unit); });
        return 0;
    }
    SkillUnitCommon::FadeAfterLanding(this, m_fadeTween);
    return 0;
}

void UnitSkillBlizzard::Draw()
{
    const b2Body* body = GetPhysicsBody();
    SpriteDataManager* sprite = GetSprite();
    if (!IsAlive() || !body || !sprite)
        return;
    sprite->DrawAnimation(m_animationIndex, TimeManager::Now() - m_spawnTime, 0.0,
                          body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre, 0.0, 0.0,
                          m_angle, 1.0, 1.0, m_fadeTween.GetX(), GetDirection());
}
