#pragma once
// The co-op attack list of one co-op stage: the player's own attack and the friends'
// attacks (finished ones first), each a row the player can join, collect the reward of,
// or open the participants of; with a scroll bar beside the list.

#include "engine/platform/system/VtRect.h"
#include "game/coop/CoopScrollBar.h"

#include <list>
#include <map>
#include <memory>

class Scroll;
class SNGAttackFriends;
class SNGAttackObject;
class SNGResultPanel;
class SpriteDataManager;
class TiXmlElement;
struct SNGAttackData;

class SNGAttackPanel {
  public:
    static constexpr int kNoRequest = 0;
    static constexpr int kAttackListRequest = 3;
    static constexpr int kJoinListRequest = 16;
    static constexpr int kFinishedGroup = 0;
    static constexpr int kRunningGroup = 2;

    using RowList = std::list<std::unique_ptr<SNGAttackObject>>;

    SNGAttackPanel();
    ~SNGAttackPanel();
    SNGAttackPanel(const SNGAttackPanel&) = delete;
    SNGAttackPanel& operator=(const SNGAttackPanel&) = delete;

    // Sends the first attack-list request.
    bool Init(const VtRect& listArea, SpriteDataManager* sprites, int world, int stage);
    void Update();
    void Draw();
    void Touch();
    // The attack the player chose to join, handed out once.
    SNGAttackData* TakeSelectedAttack();
    bool IsRewardOpen() const { return m_rewardPanel != nullptr; }
    void Release();

    SNGAttackObject* GetOwnRow() const { return m_ownRow.get(); }
    const std::map<int, RowList>& GetRows() const { return m_rows; }
    int GetPendingRequest() const { return m_pendingRequest; }
    SNGAttackFriends* GetShownJoinList() const { return m_shownJoinList; }
    SNGResultPanel* GetRewardPanel() const { return m_rewardPanel.get(); }
    const Scroll* GetScroll() const { return m_scroll.get(); }
    const CoopScrollBar& GetScrollBar() const { return m_scrollBar; }
    // The damage share in percent: damage x 100 / maximum HP (0 for no maximum).
    static int DamageShare(int64_t damage, int64_t hpMax);

  private:
    static constexpr int kEnded = 3;
    static constexpr double kScrollSpeed = 30.0;
    void SendRequest(int kind, int gameIndex);
    void PollReply();
    void ShowMessage(const char* key) const;
    void ReadAttackList(const TiXmlElement* list);
    static std::unique_ptr<SNGAttackData> ReadAttack(const TiXmlElement& data);
    void AddAttack(std::unique_ptr<SNGAttackData> record);
    std::unique_ptr<SNGAttackObject> MakeRow(std::unique_ptr<SNGAttackData> record) const;
    void ReadJoinList(const TiXmlElement& server);
    SNGAttackObject* FindRow(int gameIndex) const;
    void LayoutList();
    void UpdateReward();
    void UpdateOwnRow();
    void UpdateRow(SNGAttackObject* row);
    void ToggleJoinList(SNGAttackObject* row);
    void ChooseOrCollect(SNGAttackObject* row, bool ownRow);
    void OpenReward(const SNGAttackObject& row);
    void CloseJoinList();
    bool TouchScrollBar();
    void TouchRows();
    void DrawRows() const;
    void DrawScrollBar() const;
    void ClearAttacks();
    template <class Visit> void ForEachRow(Visit visit) const;
    double ViewHeight() const;

    std::map<int, RowList> m_rows;
    std::unique_ptr<SNGAttackObject> m_ownRow;
    VtRect m_listArea;
    SpriteDataManager* m_sprites = nullptr;
    SpriteDataManager* m_rowSprites = nullptr;
    int m_indicator = -1;
    int m_world = 0;
    int m_stage = 0;
    int m_pendingRequest = kNoRequest;
    SNGAttackData* m_chosen = nullptr;
    std::unique_ptr<Scroll> m_scroll;
    std::unique_ptr<SNGResultPanel> m_rewardPanel;
    SNGAttackFriends* m_shownJoinList = nullptr;
    CoopScrollBar m_scrollBar;
    double m_contentHeight = 0.0;
};
