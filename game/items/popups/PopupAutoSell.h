#pragma once
// The automatic sale proposal (popup type 40): the proposed items in a scrolled list, each
// row with a tick box that starts ticked, the total price of the ticked rows, a sell button
// (11) and a close button (104). The player only narrows the proposal; the page takes the
// ticked items with GetSelection.

#include "game/foundation/popups/PopupItemBase.h"
#include "game/items/ItemSellList.h"
#include "game/items/popups/ItemListPanel.h"

#include <cstdint>
#include <memory>
#include <vector>

class PopupAutoSell : public PopupItemBase {
  public:
    struct AutoSellRow {
        bool ticked = true;
        int32_t seq = 0;
        int price = 0;
        std::unique_ptr<PopupItemEntry> entry;
        std::unique_ptr<ButtonObject> tick;
    };

    PopupAutoSell();
    ~PopupAutoSell() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;
    virtual void DrawRow(PopupItemEntry& entry, double x, double y, bool ticked);

    // A ticked row for each number whose item the player owns, priced at its base value.
    void SetList(const int32_t* seqs, int count);
    // The ticked rows' numbers in row order; count 0 when none is ticked.
    ItemSellList GetSelection() const;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const AutoSellRow& GetRow(int index) const { return m_rows[static_cast<size_t>(index)]; }
    int GetTotal() const { return m_total; }
    const ItemListPanel& GetPanel() const { return m_panel; }

  private:
    // A ticked row of the item, priced at its base value, below the rows there are.
    AutoSellRow MakeRowEntry(const ItemData& item, double frameWidth, double rowHeight) const;
    void DrawList();
    void DrawTotal(double titleY);
    void DrawButton(int id, int face, int pressedFace);
    // Where row k's plate is drawn, scrolled.
    VtPoint RowPoint(int k) const;

    std::vector<AutoSellRow> m_rows;
    int m_total = 0;
    ItemListPanel m_panel;
};
