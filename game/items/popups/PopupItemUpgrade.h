#pragma once
// The upgrade offer (popup type 5): the description of upgrading, the item's card line, a
// panel with the value and bonus now and, while the item can still be upgraded, after the
// upgrade, and the cost of the attempt on the upgrade button. An offer for an item the
// player no longer owns shows the card frame and its buttons only and changes nothing.

#include "game/foundation/popups/PopupItemBase.h"
#include "game/items/ItemUpgradeInfo.h"

class ItemData;
class StringUnit;

class PopupItemUpgrade : public PopupItemBase {
  public:
    PopupItemUpgrade() = default;
    ~PopupItemUpgrade() override;

    bool Init(int param, const char* text) override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;
    void DrawTutorialHint() override;
    void SetUpgradeInfo(const ItemUpgradeInfo& info) override;

    // The description's font size for a text of that many bytes.
    static int DescriptionFontSize(size_t length);

    int GetPanelFrame() const { return m_panelFrame; }
    int GetCurrentTotal() const { return m_currentTotal; }
    int GetNextTotal() const { return m_nextTotal; }
    bool IsPerMille() const { return m_perMille; }

  private:
    void SetPreview(const ItemData& item);
    void DrawPanel(VtPoint point);
    void DrawCost();
    void ReleaseDescription();

    ItemUpgradeInfo m_info;
    StringUnit* m_description = nullptr;
    int m_panelFrame = -1;
    int m_currentTotal = 0;
    int m_nextTotal = 0;
    bool m_perMille = false;
};
