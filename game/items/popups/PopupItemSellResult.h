#pragma once
// The sale result (popup type 9): the items just sold, one row each, in a scrolled list with
// a knob, and the money they brought. The rows are drawn into an off-screen texture during
// the update and shown clipped to the list window (drawn directly when no texture could be
// made). The rows are copies, so removing the items while it is open changes nothing shown.
// Its one button is OK (11); the page then removes the listed items and closes it.

#include "game/foundation/popups/PopupItemBase.h"
#include "game/items/popups/ItemListPanel.h"

#include <cstdint>
#include <vector>

class PopupItemSellResult : public PopupItemBase {
  public:
    PopupItemSellResult();
    ~PopupItemSellResult() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

    // A row for each number whose item the player owns; the total is kept as given.
    void SetSoldItems(const int32_t* seqs, int count, int total);
    const std::vector<int32_t>& GetSoldItems() const { return m_soldItems; }
    int GetTotal() const { return m_total; }
    int GetListTexture() const { return m_listTexture; }
    const ItemListPanel& GetPanel() const { return m_panel; }
    // Where the k-th row is drawn inside the list texture.
    VtPoint RowPoint(int k) const;

  private:
    void AddSoldItem(const ItemData& item);
    void DrawRowsToTexture();
    void DrawRows(double left, double top);
    void DeleteListTexture();

    std::vector<int32_t> m_soldItems;
    int m_total = 0;
    int m_listTexture = -1;
    ItemListPanel m_panel;
};
