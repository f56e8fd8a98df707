#pragma once
// The hero's level-up notice (popup type 25) over the battle result: a fanfare, the panel
// with the new level in a badge animation and the companion pet, and, when the level-up
// refilled at least three souls, a soul flying to the currency bar's stamina counter. Its
// OK button, drawn centred in the rectangle that takes its touch, reacts when the finger goes
// down; a quarter second later the notice stops showing and the result scene closes it.
// Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupWindow.h"

#include <memory>

class SpriteDataManager;
class UnitSoulEffect;

class PopupHeroLevelup : public PopupWindow {
  public:
    static constexpr double kCloseDelay = 0.25;
    static constexpr int kSoulEffectGain = 3;

    PopupHeroLevelup();
    ~PopupHeroLevelup() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // False once OK was touched and the close delay has passed.
    bool IsShowing() const { return m_showing; }
    // The result scene's test: over once it stops showing.
    bool IsFinished() const override { return !m_showing; }

    bool IsClosing() const { return m_closing; }
    int GetStep() const { return m_step; }
    int GetHeroLevel() const { return m_heroLevel; }
    int GetSoulGain() const { return m_soulGain; }
    int GetMaxSoulGain() const { return m_maxSoulGain; }
    const UnitSoulEffect* GetSoulEffect() const { return m_soulEffect.get(); }
    const SpriteDataManager* GetCompanionSprite() const { return m_companion; }
    // The panel animation under the badge: 105 after a maximum-soul gain, else 88.
    int GetPanelAnimation() const;
    VtRect GetOkRect() const { return m_okRect; }
    VtPoint GetBadgePoint() const { return m_badgePoint; }

  private:
    static constexpr int kCentred = 2;
    void LoadCompanion();
    void StartBadge();
    void DrawOkButton();

    VtPoint m_centre;
    VtPoint m_badgePoint;
    VtRect m_okRect;
    int m_step = -1;
    bool m_closing = false;
    bool m_showing = true;
    double m_closeTime = 0.0;
    double m_badgeStart = 0.0;
    bool m_badgeStarted = false;
    SpriteDataManager* m_popupSheet = nullptr;
    SpriteDataManager* m_companion = nullptr;
    int m_heroLevel = 0;
    int m_soulGain = 0;
    int m_maxSoulGain = 0;
    std::unique_ptr<UnitSoulEffect> m_soulEffect;
};
