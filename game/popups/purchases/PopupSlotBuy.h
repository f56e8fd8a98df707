#pragma once
// The slot purchase card (popup type 10): one more deck slot (tags 0-3) or five more bag
// places (tags 4 and up), priced from the player's open-price words (currency in the high
// byte, 0 blue and any other value leaf; the amount in the low 24 bits), with a buy button
// (19) and a cancel button (104). The opener checks the currency and sends the purchase.

#include "game/foundation/popups/PopupWindow.h"

class PopupSlotBuy : public PopupWindow {
  public:
    static constexpr int kBuyButton = 19;
    static constexpr int kFirstInventoryTag = 4;

    PopupSlotBuy() = default;
    ~PopupSlotBuy() override = default;

    // Picks the price for the tag and creates the buy and cancel buttons.
    void SetTag(int tag) override;
    // Takes the card frame and lays the text out inside it.
    bool Init(int param, const char* text) override;
    // The bought item, the slots added and the price with its currency, then the buttons.
    void OnDraw() override;

    // 0 blue or 1 leaf, and the amount of the purchase offered.
    void GetPrice(int* currency, int* price) const;
    // 1 deck slot for tags 0-3, 5 bag places from tag 4 on.
    int GetSlotsAdded() const { return m_inventory ? 5 : 1; }

  private:
    static constexpr int kCentred = 2, kLeft = 0;
    int m_currency = 0;
    int m_price = 0;
    bool m_inventory = false;
};
