#pragma once
// The social hub's invitation page and soul presents: the invitation rows and the network
// message an invitation goes out with, the server's replies with their rewards, the soul
// present, the present-to-user popup, the soul-receive switch and the notices they bring.
// Owned by the hub, whose rows, action rows, layout and request plumbing it uses.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <string>

class PopupBase;
class PopupSocial;
struct SocialPendingRequest;
struct SocialRow;
struct SocialUser;

class SocialPresentsPage {
  public:
    explicit SocialPresentsPage(PopupSocial& hub);

    // Lays out the invitation tab's extra button and raises the pointer to the rewards.
    void AddTab(const VtRect& tabRect);
    void BuildInvitationRows();
    void SendSoulPresent(const SocialRow* row);
    // Registers with the game server an invitation the network sent.
    void SendInvite(const SocialRow* row);
    void OnSoulPresentReply(SocialPendingRequest& pending);
    // Asks to confirm the invitation of the hub's invite row.
    void OpenInviteMessage();
    void ServeInviteConfirm();
    // The network's answer to a sent invitation.
    void TakeNetworkAnswer();
    void OnInviteReply(SocialPendingRequest& pending);
    void OpenPresentToUser();
    void ServePresentPopup();
    // Switches the player's own soul receiving (the selected ranking row).
    void ToggleSoulReceive();
    void OnSoulReceiveReply(SocialPendingRequest& pending);
    void CloseInviteNotice();
    void CloseEndedDormantReward();
    void UpdateExtraButton();
    void FlushInviteSelection();
    // The dormant-friend reward once the last rest event's invitations are reached.
    void CheckDormantReward();

    void Draw();
    void DrawInvitePointer();

  private:
    // Popup parameters and the present kind of its requests.
    static constexpr int kBoxParam = 24;
    static constexpr int kToastParam = 20;
    static constexpr int kPresentKind = 1;
    static constexpr int kBannerParam = 24;

    void ShowInviteReward(int32_t inviteCount, int rewardIndex, int32_t* leaf, int32_t* blue);
    void TellFriendOfPresent(SocialUser* user);
    static std::string ServerErrorText(int ret);

    PopupSocial& m_hub;
    int m_inviteConfirmHandle = -1;
    // The network's answer to an invitation message is still to come.
    bool m_inviteAnswerAwaited = false;
    int m_inviteNoticeHandle = -1;
    int m_dormantRewardHandle = -1;
    PopupBase* m_presentPopup = nullptr;
    bool m_invitePointer = false;
    Tween m_invitePointerTween;
    VtRect m_extraButtonRect;
    Tween m_extraButtonTween;
    bool m_extraButtonPressed = false;
};
