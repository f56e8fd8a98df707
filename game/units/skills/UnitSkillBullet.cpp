/*
 * Flies one arrow and settles whether it ends in a unit or on the ground. OnContact just notes the
 * outcome, and the next Update acts on it: Strike for a noted target, otherwise turning the
 * picture along the flight or fading. After landing, further contacts are ignored.
 */
#include "game/units/skills/UnitSkillBullet.h"

#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitKind.h"
#include "game/units/skills/SkillUnitCommon.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

constexpr int kLeftmost = 25;
constexpr int kAhead = 60;
constexpr float kArrowSize = 20.0f;
constexpr int kArrowAnimation = 8;

} // namespace

using SkillUnitCommon::kPixelsPerMetre;

int UnitSkillBullet::StartBase(double originX, int spread)
{
    const int b = static_cast<int>(originX - spread);
    // With origin x 500 and spread 200, b is 300 and arrows start at 360 to 559. With origin x
    // 220, b is 20 and the result is 25, without the 60 added.
    return b < kLeftmost ? kLeftmost : b + kAhead;
}

UnitSkillBullet::UnitSkillBullet(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin, float damage,
                                 int spread)
    : UnitBox2dObject(scene, sprite), m_damage(damage)
{
    const int x = SkillUnitCommon::SpreadFrom(StartBase(origin.x, spread), spread);
    if (!SkillUnitCommon::LaunchBody(this, UNIT_KIND_ALLY_SHOT, static_cast<float>(x),
                                     SkillUnitCommon::AboveScreen(origin.y), kArrowSize, kArrowSize, spread)) {
        SetAlive(false);
        return;
    }
    m_fadeTween.SetCurrent(1.0, 1.0);
    m_drawTime = TimeManager::Now();
}

void UnitSkillBullet::OnContact(UnitBasic* other, bool begin, bool /*bySensor*/)
{
    if (m_landed)
        return;
    if (!other) {
        m_landed = true;
        m_fadeTween.Start(1.0f, 1.0f, 0.0f, 1.0f, 2.0f, 0);
    } else if (begin && IsAlive()) {
        // If several units are touched before the next Update, the last one is kept.
        m_target = other;
    }
}

void UnitSkillBullet::Strike()
{
    SkillUnitCommon::LandHit(m_target, m_damage, HitKind::kHeroBlow);
    if (auto* hit = dynamic_cast<UnitBox2dObject*>(m_target))
        hit->AddEffect(kSheetAttackEffect, 3, GetDirection());
    m_target = nullptr;
    SetAlive(false);
}

int UnitSkillBullet::Update()
{
    // Comes before the landed branch, so an arrow that touched a unit and then the ground still
    // strikes.
    if (m_target)
        Strike();
    b2Body* body = GetPhysicsBody();
    if (!IsAlive() || !body)
        return 0;
    if (!m_landed) {
        const b2Vec2 velocity = body->GetLinearVelocity();
        // Equal speeds right and down give 45 degrees. Angle and draw time stop changing on
        // landing, so the arrow lies as it fell.
        m_angle = static_cast<float>(std::atan2(velocity.y, velocity.x) * SkillUnitCommon::kDegreesPerRadian);
        m_drawTime = TimeManager::Now();
        return 0;
    }
    SkillUnitCommon::FadeAfterLanding(this, m_fadeTween);
    return 0;
}

void UnitSkillBullet::Draw()
{
    const b2Body* body = GetPhysicsBody();
    SpriteDataManager* sprite = GetSprite();
    if (!IsAlive() || !body || !sprite)
        return;
    sprite->DrawAnimation(kArrowAnimation, m_drawTime, 0.0, body->GetPosition().x * kPixelsPerMetre,
                          body->GetPosition().y * kPixelsPerMetre, 0.0, 0.0, m_angle, 1.0, 1.0, m_fadeTween.GetX(),
                          GetDirection());
}
