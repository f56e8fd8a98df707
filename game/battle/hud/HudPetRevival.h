#pragma once
// The battle interface's pet revival: with a pet selected and enough leaf a revival button
// shows at the top left; tapping it asks the battle to buy the pet's revival. Without enough
// leaf a notice says so, once. Owned by the battle interface. Frame thread.

#include "engine/platform/system/VtRect.h"

class InterfaceGame;

class HudPetRevival {
  public:
    explicit HudPetRevival(InterfaceGame& hud);

    void Step();
    // True when the tap bought the revival.
    bool Touch(const VtPoint& point);
    void Draw() const;
    // The button shows.
    bool IsOffered() const { return m_offered; }
    // The button stops offering.
    void ClearOffer() { m_offered = false; }

  private:
    // Offered from the stage's price minus one leaf on; below that the notice, once.
    void Offer();
    void ShowNotice(int price) const;

    InterfaceGame& m_hud;
    bool m_offered = false;
    bool m_accepted = false;
    bool m_settled = false;
    VtRect m_rect = VtRect::Make(20, 100, 70, 70);
};
