/*
 * Moves an orb from its start point to the battle's hero on one tween and credits the HUD when
 * that tween ends. The hero is looked up again on every update, so no pointer to it is kept
 * between frames, and the tween's end point is moved to wherever the hero stands.
 */
#include "game/units/UnitManaFly.h"

#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"

namespace {

constexpr float kManaFlightSeconds = 1.5f;
constexpr int kCubic = 3;
constexpr int kOrbAnimation = 14;

} // namespace

UnitManaFly::UnitManaFly(Scene* scene, SpriteDataManager* sprite, const VtPoint& from, uint8_t amount)
    : UnitSimpleObject(scene, sprite)
{
    // Only a missing hero ends the orb here; a dead one is noticed by the first update.
    const UnitCharacter* hero = Hero();
    if (!hero) {
        SetAlive(false);
        return;
    }
    m_amount = amount;
    m_target = hero->GetPosition();
    m_flyTween.Start(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(m_target.x),
                     static_cast<float>(m_target.y), kManaFlightSeconds, kCubic);
}

UnitCharacter* UnitManaFly::Hero() const
{
    const SceneGame* battle = GetBattleScene();
    return battle ? battle->GetHero() : nullptr;
}

int UnitManaFly::Update()
{
    if (!IsAlive())
        return 0;
    const UnitCharacter* hero = Hero();
    if (!hero || !hero->IsAlive()) {
        SetAlive(false);
        return 0;
    }
    m_flyTween.Update();
    if (!m_flyTween.IsActive()) {
        SetAlive(false);
        // The unit is already dead at this point, so the mana is credited at most once. The battle
        // scene is known to exist, because Hero() has just found the hero through it.
        if (InterfaceGame* hud = GetBattleScene()->GetHud())
            hud->AddMana(m_amount);
        return 0;
    }
    m_target = hero->GetPosition();
    m_flyTween.Retarget(m_target.x, m_target.y);
    return 0;
}

void UnitManaFly::Draw()
{
    SpriteDataManager* sprite = GetSprite();
    if (!IsAlive() || !sprite)
        return;
    sprite->DrawAnimation(kOrbAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0, m_flyTween.current.x,
                          m_flyTween.current.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, GetDirection());
}
