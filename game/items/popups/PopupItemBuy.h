#pragma once
// The purchase confirmation of the item shop (type 6): the card of the item a shop entry
// sells and, on each buy button, its price in one currency with that currency's icon; a
// discounted hero price is shown below its struck-through list price.

#include "game/foundation/popups/PopupItemBase.h"

class ButtonObject;

class PopupItemBuy : public PopupItemBase {
  public:
    static constexpr int kSlots = 3;

    PopupItemBuy() = default;
    ~PopupItemBuy() override;

    void OnDraw() override;
    // The card from the entry's table item, the entry's id and kind, and its prices.
    void SetShopContents(const ItemShopContents& contents) override;

    void SetPrice(int slot, bool blue, int price, int discount);
    // The card's item number holds the shop entry's id.
    void SetValue(int id) { SetItemSeq(id); }
    // The item kind chooses the price layout: 0-4 hero, 5 and 6 army.
    void SetExtraValue(int kind) { m_itemKind = kind; }

    int GetPrice(int slot) const { return m_slots[slot].price; }
    bool IsBlue(int slot) const { return m_slots[slot].blue; }
    int GetDiscount(int slot) const { return m_slots[slot].discount; }

  private:
    struct PriceSlot {
        int price = 0;
        bool blue = false;
        int discount = 0;
    };

    bool IsArmyKind() const;
    void DrawPrice(const PriceSlot& slot, const ButtonObject& button);
    void DrawTutorialGuide();

    PriceSlot m_slots[kSlots];
    int m_itemKind = 0;
};
