/*
 * Burns ground enemies around one spot and draws the flame, driven by a single tween whose meaning
 * depends on the phase. The phases run kStart, kFadeIn, kBurning, kFadeOut, kOut, which is not the
 * order of their numbers. Update advances the tween first and then lets Step move on when it has
 * ended; water jumps straight to kOut. The tween's y is the flame's alpha, and its x counts down
 * the burn.
 */
#include "game/units/skills/UnitBlaze.h"

#include "game/battle/Scene.h"
#include "game/battle/SceneGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/BodyPlace.h"
#include "game/units/UnitKind.h"
#include "game/units/skills/SkillUnitCommon.h"
#include "game/units/states/StateCommon.h"

#include <box2d/box2d.h>

namespace {

constexpr int kFireSkill = 1;
constexpr int kFireAnimation = 1;

using SkillUnitCommon::kPixelsPerMetre;

} // namespace

UnitBlaze::UnitBlaze(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin) : UnitBox2dObject(scene, sprite)
{
    if (!CreateBody(false, UNIT_KIND_NO_BODY, static_cast<float>(origin.x), static_cast<float>(origin.y), 30.0f, 10.0f,
                    0.5f, 1000.0f, 0.0f)) {
        SetAlive(false);
        return;
    }
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(kFireSkill);
    const SkillSlot* owned = UserDataManager::GetInstance()->GetSkill(kFireSkill);
    const int level = owned ? owned->level : 0;
    // Without a record, damage, width and burn time stay zero. With base power 20, 5 per level and
    // level 3 the damage is 35; times are stored in milliseconds, so 500 becomes 0.5 s.
    if (record) {
        m_burnTime = static_cast<float>(record->duration / 1000.0);
        m_damage = static_cast<float>(record->powerPerLevel * level + record->basePower);
        m_tickInterval = record->interval / 1000.0;
        m_width = record->range;
    }
    // Counted from creation, not from the end of the fade-in: an interval of 0.5 s has already
    // passed when burning starts.
    m_nextTick = TimeManager::Now() + m_tickInterval;
}

bool UnitBlaze::InWater() const
{
    const SceneGame* battle = GetBattleScene();
    const Terrain* terrain = battle ? battle->GetTerrain() : nullptr;
    return terrain && terrain->IsInWater(BodyPlace(this));
}

// Walkers standing on the ground within the patch's width.
void UnitBlaze::Burn()
{
    const double reach = m_width / kPixelsPerMetre;
    // A width of 120 pixels reaches 60 to either side of the patch's centre, edges included.
    const double left = BodyPlace(this).x - reach / 2.0;
    Scene* scene = GetParentsScene();
    for (int i = 0; i < scene->GetObjectCount(SkillUnitCommon::kEnemyLayer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(scene->GetObject(SkillUnitCommon::kEnemyLayer, i));
        // The failed cast also covers an empty slot. No hit list is kept, so a walker who stays is
        // burned again at the next tick.
        if (!unit || (unit->GetKind() & UNIT_KIND_ENEMY_FLYER) || !StateCommon::IsTouchingGround(unit))
            continue;
        const double x = BodyPlace(unit).x;
        if (x >= left && x <= left + reach)
            SkillUnitCommon::LandHit(unit, m_damage, HitKind::kDirect);
    }
    m_nextTick = TimeManager::Now() + m_tickInterval;
}

void UnitBlaze::Step()
{
    switch (m_phase) {
    case kStart:
        if (!m_fadeTween.IsActive()) {
            m_fadeTween.Start(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
            m_phase = kFadeIn;
        }
        break;
    case kFadeIn:
        if (!m_fadeTween.IsActive()) {
            // Just x moves here; alpha stays at 1 for the whole burn.
            m_fadeTween.Start(1.0f, 1.0f, 0.0f, 1.0f, m_burnTime, 0);
            m_phase = kBurning;
        }
        break;
    case kBurning:
        if (!m_fadeTween.IsActive())
            m_phase = kFadeOut;
        else if (TimeManager::Now() >= m_nextTick && m_fadeTween.GetX() > 0.0f)
            Burn();
        break;
    case kFadeOut:
        if (!m_fadeTween.IsActive()) {
            m_fadeTween.Start(0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0);
            m_phase = kOut;
        }
        break;
    case kOut:
        if (!m_fadeTween.IsActive())
            SetAlive(false);
        break;
    default:
        break;
    }
}

int UnitBlaze::Update()
{
    if (!IsAlive() || !GetPhysicsBody())
        return 0;
    m_fadeTween.Update();
    // Excluding kOut keeps the fade from being restarted on every update in water, which would
    // keep the patch alive.
    if (m_phase != kOut && InWater()) {
        m_fadeTween.Start(0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0);
        m_phase = kOut;
    }
    Step();
    return 0;
}

void UnitBlaze::Draw()
{
    const b2Body* body = GetPhysicsBody();
    SpriteDataManager* sprite = GetSprite();
    if (!IsAlive() || !body || !sprite)
        return;
    sprite->DrawAnimation(
        kFireAnimation, GetAge(), 0.0, body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre,
        0.0, 0.0, -body->GetAngle() * SkillUnitCommon::kDegreesPerRadian, 1.0, 1.0, m_fadeTween.GetY(), GetDirection());
}
