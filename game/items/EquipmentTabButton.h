#pragma once
// A sub-tab of an equipment page: a tab button (none for animation -1) that owns a page of
// item cards laid out five per row. Only the cards near the visible list area are drawn.

#include "engine/platform/system/VtRect.h"

#include <memory>
#include <vector>

class ButtonObject;
class Item;
class SpriteDataManager;

class EquipmentTabButton {
  public:
    static constexpr int kNoButton = -1;
    static constexpr int kAllItemsAnimation = 7;
    static constexpr int kCardsPerRow = 5;
    static constexpr int kCardGap = 5;

    EquipmentTabButton();
    ~EquipmentTabButton();
    EquipmentTabButton(const EquipmentTabButton&) = delete;
    EquipmentTabButton& operator=(const EquipmentTabButton&) = delete;

    // False without a sheet. The button's graphic box starts at (x, y).
    bool Create(double x, double y, SpriteDataManager* sheet, int animation);
    // Takes ownership; null is ignored.
    void AddCard(Item* card);
    void DrawTab();
    // Cards more than 80 units above the clip rectangle or below it draw only their buttons.
    void DrawCards();
    // A press on the tab: sound 87; the press is consumed.
    bool IsTabPressed();
    bool Touch();
    // The first clicked card becomes the only selected one; its seq, or -1 (selection kept).
    int SelectClickedCard();
    bool IsCardClicked(int seq);
    void ClearTouch();
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }
    // Zeros without a button.
    VtRect GetRect() const;
    void Release();

    int GetCardCount() const { return static_cast<int>(m_cards.size()); }
    Item* GetCard(int index) const { return m_cards[static_cast<size_t>(index)].get(); }
    // Height of the card grid.
    int GetContentHeight() const { return m_contentHeight; }
    int GetAnimation() const { return m_animation; }

  private:
    std::vector<std::unique_ptr<Item>> m_cards;
    SpriteDataManager* m_sheet = nullptr;
    bool m_selected = false;
    int m_animation = kNoButton;
    std::unique_ptr<ButtonObject> m_button;
    int m_contentHeight = 0;
};
