/*
 * Runs a falling stone as a physics body driven by a timer and one landing flag. The constructor
 * fixes the damage and end time; Update sweeps for enemies through Press until that time, then
 * calls FadeOut until the alive flag clears. OnContact only records the landing, and Update plays
 * its effects through MarkLanding.
 */
#include "game/units/skills/UnitStoneSummon.h"

#include "game/battle/GameCamera.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/UserOptions.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/skills/SkillUnitCommon.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/reactions/StatePress.h"

#include <box2d/box2d.h>

namespace {

constexpr int kStoneSkill = 3;
constexpr float kStoneSize = 50.0f;
constexpr int kStoneAnimation = 2;

using SkillUnitCommon::kPixelsPerMetre;

} // namespace

UnitStoneSummon::UnitStoneSummon(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin)
    : UnitBox2dObject(scene, sprite)
{
    if (!CreateBody(true, UNIT_KIND_STONE_SKILL, static_cast<float>(origin.x), static_cast<float>(origin.y), kStoneSize,
                    kStoneSize, 0.25f, 1000.0f, 0.0f)) {
        SetAlive(false);
        return;
    }
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(kStoneSkill);
    const SkillSlot* owned = UserDataManager::GetInstance()->GetSkill(kStoneSkill);
    // A skill without a slot counts as level 1, which adds nothing: basePower 100 and
    // powerPerLevel 20 give 100 at level 1 and 140 at level 3.
    const int level = owned ? owned->level : 1;
    if (record)
        m_damage = static_cast<float>(record->basePower + record->powerPerLevel * (level - 1));
    // The table holds milliseconds, the clock seconds. Without a record the end time is now and
    // the damage stays 0, so fading starts as soon as the clock moves on.
    m_endTime = TimeManager::Now() + (record ? record->duration / 1000.0 : 0.0);
    m_fadeTween.SetCurrent(1.0, 0.0);
}

// The first touch of the terrain, or the end of any contact, is the landing.
void UnitStoneSummon::OnContact(UnitBasic* other, bool begin, bool /*bySensor*/)
{
    if ((!begin || !other) && m_landing == kFalling)
        m_landing = kJustLanded;
}

// Enemies already dying stay in their death state with their rewards.
bool UnitStoneSummon::Press(UnitBasic* unit)
{
    // Targets that are not characters fail the cast and skip the state checks, but still take the
    // hit.
    auto* character = dynamic_cast<UnitCharacter*>(unit);
    if (character) {
        if (character->GetHp() <= 0 || StateCommon::IsDying(character))
            return false;
        character->GetFSM()->ChangeState(StatePress::Instance());
    }
    SkillUnitCommon::LandHit(unit, m_damage, HitKind::kDirect);
    return true;
}

void UnitStoneSummon::FadeOut()
{
    // The first call starts the tween and disables the body, whose position Draw can still read;
    // later calls wait for the tween to end before clearing the alive flag.
    if (!m_fading) {
        m_fadeTween.Start(m_fadeTween.GetX(), 0.0f, 0.0f, 0.0f, 2.0f, 0);
        if (b2Body* body = GetPhysicsBody())
            body->SetEnabled(false);
        m_fading = true;
    } else if (!m_fadeTween.IsActive()) {
        SetAlive(false);
    }
}

void UnitStoneSummon::MarkLanding()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const float speed = user->GetOptions()->optionValue * user->GetGameSpeed();
    // The first scale is 15% of the second: optionValue 1 at game speed 2 passes 0.3 and 2.
    TimeManager::GetInstance()->StartTimeScale(speed * 0.15f, speed, 4.5, 1);
    GameCamera::GetInstance()->Shake(0, 10, 2.5, true);
    SoundManager::GetInstance()->PlaySound(kSoundStoneLanding);
    // Leaving kJustLanded keeps later contacts from replaying the effects, since OnContact reacts
    // only while the stone is kFalling.
    m_landing = kLanded;
}

int UnitStoneSummon::Update()
{
    if (!IsAlive())
        return 0;
    m_fadeTween.Update();
    if (TimeManager::Now() <= m_endTime)
        m_area.Sweep(this, m_damage, [this](UnitBasic* unit) { return Press(unit); });
    else
        FadeOut();
    if (m_landing == kJustLanded)
        MarkLanding();
    return 0;
}

void UnitStoneSummon::Draw()
{
    const b2Body* body = GetPhysicsBody();
    SpriteDataManager* sprite = GetSprite();
    if (!IsAlive() || !body || !sprite)
        return;
    sprite->DrawAnimation(kStoneAnimation, GetAge(), 0.0, body->GetPosition().x * kPixelsPerMetre,
                          body->GetPosition().y * kPixelsPerMetre, 0.0, 0.0,
                          body->GetAngle() * SkillUnitCommon::kDegreesPerRadian, 1.0, 1.0, m_fadeTween.GetX(),
                          GetDirection());
}
