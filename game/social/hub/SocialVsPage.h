#pragma once
// The social hub's friend-battle (VS) page: the tab's notices and new mark, the battles the
// server lists (kept for the next visit), the page built by sections, the confirmations of
// the row actions, the give-up, the battle and reward popups, and the soul cost a confirmed
// battle takes before the owner is asked to start it. Owned by the hub, whose rows, action
// row, layout and request plumbing it uses.

#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <vector>

class PopupBase;
class PopupSocial;
class SpriteDataManager;
class TiXmlElement;
struct SocialPendingRequest;
struct SocialRow;

class SocialVsPage {
  public:
    explicit SocialVsPage(PopupSocial& hub);

    void DockInLobby();
    // Raises the new mark while the player has not seen the page.
    void AddTab();
    // False (with the reason shown) while the battles are closed.
    bool EnterTab();
    bool IsNoticeShown() const;
    bool HasNewMark() const { return m_newMark; }
    // The kept battle rows survive the page's other rows.
    bool Keeps(const SocialRow* row) const;
    void DeleteRows();
    // The kept rows, or the list asked of the server once.
    void Load();
    void OnList(SocialPendingRequest& pending);
    // The kept battles by section, then the friends to challenge.
    void Build();

    void OpenChallengePrompt();
    // The request to play for a friend who does not play.
    void AskBattleInvite();
    void OpenGiveUpPrompt();
    void OpenRemindPrompt();
    void StartBattle();
    // Sends the give-up of the hub's VS row; no waiting indicator.
    void GiveUp();
    void OnGiveUp(SocialPendingRequest& pending);
    // The row goes back to state 0 at the end of the kept rows and the page is rebuilt.
    void ResetRow(SocialRow* row);
    void ServePopups();
    void CloseChallenge();
    void CloseRequest();
    void CloseRemind();
    void CloseGiveUp();

    // The confirmed challenge: the next update takes the soul cost or offers soul.
    void ConfirmEntry() { m_entryPending = true; }
    bool IsEntryPending() const { return m_entryPending; }
    // Paid or about to be paid: the hub takes no touch.
    bool IsBattleStarting() const;
    void UpdateBattleEntry();

    void Draw();
    void DrawSoulCost();

    bool IsListLoaded() const { return m_listLoaded; }
    uint8_t GetSoulCost() const { return m_soulCost; }
    const PopupBase* GetRewardPopup() const { return m_rewardPopup; }

  private:
    // Popup parameters of its boxes, banners and toasts.
    static constexpr int kBoxParam = 24;
    static constexpr int kBannerParam = 24;
    static constexpr int kToastParam = 22;

    void AppendSection(int state);
    void AppendChallengeableFriends();
    void ApplyReward(const TiXmlElement& reward);
    void ReadBattles(const TiXmlElement& server);
    void OpenConfirmation(int* handle, const char* key);
    void ServeChallenge();
    void ServeRequest();
    void ServeRemind();
    void ServeGiveUp();
    void PayBattleEntry();

    PopupSocial& m_hub;
    // Battles the server listed, kept across visits of the page.
    std::vector<SocialRow*> m_rows;
    bool m_listLoaded = false;
    bool m_newMark = false;
    int m_noticeState = -1;
    int m_challengeHandle = -1;
    int m_requestHandle = -1;
    int m_remindHandle = -1;
    int m_giveUpHandle = -1;
    PopupBase* m_battlePopup = nullptr;
    PopupBase* m_rewardPopup = nullptr;
    SpriteDataManager* m_dockSheet = nullptr;
    uint8_t m_soulCost = 0;
    bool m_entryPending = false;
    double m_battleStartTime = 0.0;
    Tween m_costTween;
};
