/*
 * Carries an icon across the screen with one tween per axis and a state machine that takes at most
 * one step per update. The two axes are eased differently, so the path bends instead of running
 * straight. SetMode has to come before the flight starts, because the end x is read from the mode
 * at that moment.
 */
#include "game/units/UnitSoulEffect.h"

#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

namespace {

constexpr float kSoulFlightSeconds = 0.85f;
constexpr int kSineOut = 7;
// The x of the leaf, blue and stamina counters.
constexpr float kCounterX[] = {616.0f, 478.0f, 781.0f};

} // namespace

UnitSoulEffect::UnitSoulEffect(Scene* scene, SpriteDataManager* sprite, const VtPoint& from, const VtPoint& to,
                               int animation)
    : UnitBasic(scene, sprite), m_from(from), m_to(to), m_animation(animation)
{
    SetAlive(true);
    // Each tween uses only one half: x of m_xTween and y of m_yTween. Setting them here lets
    // GetPosition answer the start point before the flight begins.
    m_xTween.SetCurrent(from.x, 0.0);
    m_yTween.SetCurrent(0.0, from.y);
}

void UnitSoulEffect::SetMode(int mode)
{
    m_animation = mode == kBlue ? 0 : mode == kLeaf ? 1 : 2;
    // The check keeps m_mode a valid index into kCounterX. The animation above has changed even
    // when the mode is refused.
    if (mode >= kLeaf && mode <= kStamina)
        m_mode = mode;
}

int UnitSoulEffect::Update()
{
    m_yTween.Update();
    m_xTween.Update();
    switch (m_state) {
    case kNew:
        SpriteDataManagerAtlas::GetInstance()->Get(kSheetStageSelect);
        m_state = kStart;
        break;
    case kStart:
        StartFlight();
        m_state = kFlying;
        break;
    case kFlying:
        // Both tweens were advanced above, so their end is noticed in the same update; the flash
        // and the unit's end follow one update later.
        if (!m_yTween.IsActive() && !m_xTween.IsActive())
            m_state = kArrived;
        break;
    case kArrived:
        FlashCounter();
        SetAlive(false);
        m_state = kDone;
        break;
    default:
        break;
    }
    return 0;
}

void UnitSoulEffect::StartFlight()
{
    m_yTween.Start(0.0f, static_cast<float>(m_from.y), 0.0f, static_cast<float>(m_to.y), kSoulFlightSeconds,
                   Tween::kEaseInOut);
    m_xTween.Start(static_cast<float>(m_from.x), 0.0f, kCounterX[m_mode], 0.0f, kSoulFlightSeconds, kSineOut);
}

void UnitSoulEffect::FlashCounter() const
{
    MoneyManager* bar = MoneyManager::GetInstance();
    if (m_mode == kLeaf)
        bar->FlashLeaf();
    else if (m_mode == kBlue)
        bar->FlashBlue();
    else
        bar->FlashSoul();
}

VtPoint UnitSoulEffect::GetPosition() const
{
    m_positionCache.Set(m_xTween.current.x, m_yTween.current.y);
    return m_positionCache;
}

void UnitSoulEffect::Draw()
{
    if (!GetSprite())
        return;
    const VtPoint at = GetPosition();
    GetSprite()->DrawAnimation(m_animation, TimeManager::GetInstance()->GetTotalTime(), 0.0, at.x, at.y, 0.0, 0.0, 0.0,
                               1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}
