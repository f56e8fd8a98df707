#pragma once
// The social hub's weekly errands: last week's ranking, the cross promotion and its queued
// texts, the invite-reward offer, the daily attendance reward the rankings show once, and
// the resend of a purchase result the store could not report. Owned by the hub, whose
// message box and request plumbing it uses.

#include <string>

class PopupBase;
class PopupSocial;
struct SocialPendingRequest;

class SocialErrands {
  public:
    static constexpr int kQueueSize = 10;

    explicit SocialErrands(PopupSocial& hub);

    void RequestLastWeekRank();
    void OnLastWeekRank(SocialPendingRequest& pending);
    // True when it sent.
    bool RequestCrossPromotion();
    void OnCrossPromotion(SocialPendingRequest& pending);
    // Offered while the player has fewer invitations than the last reward needs.
    void ShowInviteRewardPopup();
    // True when a pending purchase result was sent again.
    bool ResendPurchaseResult();
    void OnPurchaseResult(SocialPendingRequest& pending);
    void ShowAttendanceReward();
    // The next queued cross-promotion text, if any.
    void ShowNextMessage();
    // Closes the invite-reward offer and last week's ranking once they ended.
    void ServePopups();
    void CloseEndedAttendance();
    void CloseInviteReward();
    void CloseLastWeekRank();
    void CloseAttendance();

    int GetMessageCount() const { return m_messageCount; }

  private:
    // Popup parameters of its boxes, banners and toasts.
    static constexpr int kBoxParam = 24;

    PopupSocial& m_hub;
    int m_lastWeekRankHandle = -1;
    int m_inviteRewardHandle = -1;
    PopupBase* m_attendancePopup = nullptr;
    std::string m_messageQueue[kQueueSize];
    int m_messageCount = 0;
};
