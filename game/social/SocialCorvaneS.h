#pragma once
// The publisher platform's network, the one the game uses. It starts the platform through
// the publisher bridge, turns the bridge's events into social event and result codes,
// signs the player in (the platform, or a guest identity that the device remembers in the
// "olduser" file of the save folder) and tells the start-up scene when the platform is
// ready. Bridge events arrive on the main thread, between frames.

#include "game/foundation/popups/PopupManager.h"
#include "game/social/Social.h"
#include "game/social/VtCorvaneS.h"

#include <atomic>
#include <memory>
#include <string>

class SocialMessageHistory;

// Set while the publisher platform is started and usable.
extern std::atomic<bool> g_bPlatformReady;

class SocialCorvaneS : public Social, public VtCorvaneS::Listener {
  public:
    static constexpr int kSignInChannel = 1;
    static constexpr int kGuestLoginType = 1;
    static constexpr const char* kOldGuestFile = "olduser";
    static constexpr int kFailAlertOkButton = 11;

    SocialCorvaneS();
    ~SocialCorvaneS() override;

    void Initialize() override;
    void LogIn() override;
    void LogInAsGuest() override;
    // The Facebook session the platform signs in with; none exists on this system.
    bool IsLogin() override { return false; }
    int64_t GetOldGuestId() override;
    void Unregister() override;
    // Kept per Facebook user; nothing without one.
    void LoadMessageHistory() override {}
    // True without a history; else the history's answer for the user's id text.
    bool CanSendMessage(const SocialUser& user, int kind) override;
    double GetLastMessageTime(const SocialUser& user, int kind) override;
    // Null before Initialize.
    SocialMessageHistory* GetMessageHistory() const { return m_history.get(); }

    // Publisher bridge events.
    void OnEvent(TAG_VtCVSCallbackEvent event, int value, void* data) override;
    // Bridge event to social event code, result code and result message.
    void TranslateEvent(int event);

    // Hands the store the billing addresses of one game server; the payment method is
    // not passed on.
    void InitializeBilling(int paymentMethod);
    // Null or empty receiver: the player buys for themselves.
    void RequestPurchase(const char* productId, const char* receiver);
    const char* GetPurchaseResultText() const;

    // False without the network-failure alert; true while it is open. Its OK closes it and
    // restarts the engine at its first scene, the platform initialised again on the next
    // use of the social manager.
    bool UpdateNetworkFailAlert();
    void CloseNetworkFailAlert();

  private:
    // Once: the "network_fail_alert" box with its OK; the platform is not ready.
    void OpenNetworkFailAlert();

    // "9" and 18 digits of the wall clock.
    static std::string NewGuestId();

    std::string m_oldGuestId;
    std::unique_ptr<SocialMessageHistory> m_history;
    PopupHandle m_failAlert = -1;
};
