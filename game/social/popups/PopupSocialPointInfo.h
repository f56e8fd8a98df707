#pragma once
// What social points are (popup type 38): the daily maximum, the points each way of earning
// them gives, and the player's points, maximum and what today still allows, drawn on its
// own panel. Its close button finishes it and the popup manager then closes it.

#include "game/foundation/popups/PopupWindow.h"

class SpriteDataManager;

class PopupSocialPointInfo : public PopupWindow {
  public:
    // The ways of earning points the panel lists.
    static constexpr int kTableEntries = 6;

    PopupSocialPointInfo();

    bool IsFinished() const override { return !m_alive; }
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

  private:
    // The close button's touch area (edges count).
    VtRect CloseRect() const;
    void DrawPanel();
    void DrawFigures();

    bool m_alive = true;
    bool m_open = true;
    SpriteDataManager* m_set = nullptr;
    VtPoint m_centre;
};
