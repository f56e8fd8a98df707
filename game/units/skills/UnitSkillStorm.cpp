/*
 * Rolls a storm to the right and puts the enemies it passes into the storm state. It grows on the
 * spot, drifts while catching units, then shrinks while still drifting and dies. m_growTween and
 * m_running together tell these stages apart, and m_caught holds the serials already dealt with.
 * Update picks the stage, and CatchNext takes at most one new unit per call.
 */
#include "game/units/skills/UnitSkillStorm.h"

#include "game/battle/Scene.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/BodyPlace.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/skills/SkillUnitCommon.h"
#include "game/units/states/reactions/StateStormApply.h"

#include <box2d/box2d.h>

namespace {

constexpr int kStormSkill = 2;
constexpr float kStormSize = 10.0f;
constexpr float kDrift = 2.0f;
constexpr float kGrowSeconds = 1.2f;
constexpr int kStormAnimation = 3;

using SkillUnitCommon::kPixelsPerMetre;

} // namespace

UnitSkillStorm::UnitSkillStorm(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin)
    : UnitBox2dObject(scene, sprite)
{
    // Kept in metres, to compare with body positions.
    m_startX = static_cast<float>(origin.x / kPixelsPerMetre);
    if (!CreateBody(true, UNIT_KIND_NO_BODY, static_cast<float>(origin.x), static_cast<float>(origin.y), kStormSize,
                    kStormSize, 0.5f, 1.0f, 0.0f)) {
        SetAlive(false);
        return;
    }
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(kStormSkill);
    // The growing time is added so that catching gets the full duration: 5000 ms ends 6.2 s after
    // creation.
    m_endTime = TimeManager::Now() + (record ? record->duration / 1000.0 : 0.0) + kGrowSeconds;
    m_growTween.Start(0.0f, 0.0f, 1.0f, 1.0f, kGrowSeconds, 0);
}

UnitSkillStorm::~UnitSkillStorm()
{
    SoundManager::GetInstance()->StopSound(kSoundStorm);
}

// The first unit past the start and not beyond the storm that was not caught before; the walk
// stops there, whether it is alive or not.
void UnitSkillStorm::CatchNext(float stormX)
{
    Scene* scene = GetParentsScene();
    for (int i = 0; i < scene->GetObjectCount(SkillUnitCommon::kEnemyLayer); ++i) {
        UnitBasic* unit = scene->GetObject(SkillUnitCommon::kEnemyLayer, i);
        if (!unit)
            continue;
        const double x = BodyPlace(unit).x;
        // Starting at 10 with the storm at 14, units at 12 and 13 are taken in two successive
        // updates.
        if (x <= m_startX || x > stormX || SkillUnitCommon::Contains(m_caught, unit->GetSerial()))
            continue;
        // Noted before the checks below, so a dead unit or one that is no character uses up one
        // call and does not block those behind it.
        m_caught.push_back(unit->GetSerial());
        auto* character = dynamic_cast<UnitCharacter*>(unit);
        if (character && character->GetHp() > 0 && character->IsAlive())
            character->GetFSM()->ChangeState(StateStormApply::Instance());
        return;
    }
}

int UnitSkillStorm::Update()
{
    b2Body* body = GetPhysicsBody();
    if (!IsAlive() || !body)
        return 0;
    if (!m_soundStarted) {
        SoundManager::GetInstance()->PlaySound(kSoundStorm);
        m_soundStarted = true;
    }
    // Keeps the vertical speed, so falling goes on under the physics.
    const b2Vec2 drift(kDrift, body->GetLinearVelocity().y);
    m_growTween.Update();
    if (m_growTween.IsActive()) {
        body->SetLinearVelocity(m_running ? b2Vec2(0.0f, 0.0f) : drift);
    } else if (!m_running) {
        // Must be tested before the end time; otherwise the finished shrink would start again and
        // the storm would never die.
        SetAlive(false);
    } else if (TimeManager::Now() <= m_endTime) {
        CatchNext(body->GetPosition().x);
        body->SetLinearVelocity(drift);
    } else {
        m_growTween.Start(1.0f, 1.0f, 0.0f, 0.0f, 0.8f, 0);
        m_running = false;
    }
    return 0;
}

void UnitSkillStorm::Draw()
{
    const b2Body* body = GetPhysicsBody();
    SpriteDataManager* sprite = GetSprite();
    if (!IsAlive() || !body || !sprite)
        return;
    const double scale = m_growTween.GetX();
    sprite->DrawAnimation(kStormAnimation, GetAge(), 0.0, body->GetPosition().x * kPixelsPerMetre,
                          body->GetPosition().y * kPixelsPerMetre, 0.0, 0.0, 0.0, scale, scale, m_growTween.GetY(),
                          GetDirection());
}
