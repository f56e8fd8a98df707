#pragma once
// The event-goods layout of the sale offer (popup type 47): the same purchase flow as
// PopupBuyEvent with the offers of the event-goods record, its own frame and panels, the
// amounts, bonuses and two character stat rows drawn, and a close button that closes at
// once. No screen opens it; it works when opened by type.

#include "game/popups/events/PopupBuyEvent.h"

class PopupBuyEvent2 : public PopupBuyEvent {
  public:
    PopupBuyEvent2();

    bool OnTouch() override;

    static double s_retryTime;

  protected:
    bool FillSlots() override;
    int FrameAnimation() const override { return 101; }
    int PanelAnimation() const override { return 39; }
    double ButtonDrop() const override { return 245; }
    double FirstOfferShift() const override { return 15; }
    void OnCloseClicked() override { SetFinished(true); }
    float LoggedAmount(const OfferSlot& slot) const override;
    void DrawOffers() override;

  private:
    static constexpr int kCentred = 2;
    void DrawCharacterRow(int characterId, double y);

    int m_pressed = -1;
};
