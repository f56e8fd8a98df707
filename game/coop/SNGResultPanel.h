#pragma once
// The modal panel in which the player collects a finished co-op attack's reward: it sends
// the reward request, shows the participants ranked by rate beside the blue and the item
// received, applies them as soon as the reply is read, and ends with its collect button.

#include "game/coop/CoopScrollBar.h"

#include <memory>
#include <vector>

class ButtonObject;
class ItemData;
class Scroll;
class SNGResultObject;
class SpriteDataManager;
class StringUnit;
class TiXmlElement;
class Tween;
struct SNGRewardInfo;

class SNGResultPanel {
  public:
    static constexpr int kItemNameSeconds = 10;

    SNGResultPanel();
    ~SNGResultPanel();
    SNGResultPanel(const SNGResultPanel&) = delete;
    SNGResultPanel& operator=(const SNGResultPanel&) = delete;

    // Lays the panel out, sends the reward request and opens the network indicator.
    bool Create(SpriteDataManager* sprites, int gameIndex);
    void Update();
    void Draw();
    void Touch();
    // True once per click of the collect button.
    bool IsFinished();
    void Release();

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const SNGResultObject& GetRow(int index) const { return *m_rows[index]; }
    const SNGRewardInfo* GetReward() const { return m_reward.get(); }
    const ItemData* GetItem() const { return m_item.get(); }
    const Tween* GetItemNameTween() const { return m_nameTween.get(); }
    int GetIndicator() const { return m_indicator; }
    bool HasReply() const { return m_replyTime > 0.0; }
    const CoopScrollBar& GetScrollBar() const { return m_scrollBar; }
    const Scroll* GetScroll() const { return m_scroll.get(); }
    VtRect GetPanelRect() const { return m_panel; }

  private:
    static constexpr int kDigitFont = 0;
    static constexpr int kRowAnimation = 23;
    static constexpr int kLeftAligned = 0;
    static constexpr int kNameFontSize = 24;
    static constexpr double kScrollSpeed = 30.0;
    void LayOut();
    // The scroll bar's track midway between the list's header and the reward column.
    void LayoutScrollBar();
    // True when the scroll bar took the touch.
    bool TouchScrollBar();
    void SendRewardRequest(int gameIndex);
    void PollReply();
    void ShowFailure() const;
    void ReadReward(const TiXmlElement& server);
    void AddRewardItem();
    void MakeItemName();
    void StartNameTween();
    void ReadRanking(const TiXmlElement& server);
    void DrawRanking() const;
    void DrawReward() const;
    void DrawItem(double columnX, double y24, double h24) const;
    void DrawItemIcon(double x, double y, const VtRect& frame) const;
    void DrawScrollBar() const;
    void DrawTutorialGuide() const;
    double ColumnX() const;

    std::vector<std::unique_ptr<SNGResultObject>> m_rows;
    int m_indicator = -1;
    SpriteDataManager* m_sprites = nullptr;
    SpriteDataManager* m_iconSprites = nullptr;
    std::unique_ptr<ButtonObject> m_collectButton;
    std::unique_ptr<Scroll> m_scroll;
    std::unique_ptr<ItemData> m_item;
    StringUnit* m_itemName = nullptr;
    std::unique_ptr<SNGRewardInfo> m_reward;
    std::unique_ptr<Tween> m_nameTween;
    double m_replyTime = 0.0;
    StringUnit* m_notice = nullptr;
    CoopScrollBar m_scrollBar;
    VtRect m_panel;
    VtRect m_listView;
};
