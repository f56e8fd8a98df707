#pragma once
// The publisher platform's network, the one the game uses. It starts the platform through
// the publisher bridge and signs the player in there; the platform signs in with the
// player's Facebook account, so the profile, the friends and the messages come through the
// Facebook bridge. It turns both bridges' events into social event and result codes,
// builds the records, remembers a guest identity in the "olduser" file of the save folder,
// keeps the sent-message history, shows the platform-failure alert that restarts the game
// and starts store purchases. Bridge events arrive on the main thread, between frames.

#include "game/foundation/managers/Social.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/bridges/VtFacebook.h"

#include <atomic>
#include <memory>
#include <string>

class SocialMessageHistory;
class VtFacebookFriend;
class VtFacebookFriendManager;

// Set while the publisher platform is started and usable.
extern std::atomic<bool> g_bPlatformReady;

class SocialCorvaneS : public Social, public VtCorvaneS::Listener, public VtFacebook::Listener {
  public:
    static constexpr int kSignInChannel = 1;
    static constexpr int kGuestLoginType = 1;
    static constexpr const char* kOldGuestFile = "olduser";
    static constexpr int kFailAlertOkButton = 11;
    // Posts nothing when sent.
    static constexpr int kSilentMessage = 10;
    // A story on the player's own wall.
    static constexpr int kAchievementStory = 11;

    SocialCorvaneS();
    ~SocialCorvaneS() override;

    void Initialize() override;
    void LogIn() override;
    void LogInAsGuest() override;
    // The Facebook session is usable.
    bool IsLogin() override;
    int64_t GetOldGuestId() override;
    void LogOut() override;
    void Unregister() override;
    bool HandleOpenUrl(const char* /*url*/) override { return true; }
    void TranslateEvent(int event) override;
    void LoadMessageHistory() override;
    // Kinds 0-9 as Facebook app requests, 11 as a story on the own wall, 10 nothing; false
    // (and the player told) while the Facebook session is not usable.
    bool SendMessage(int kind, const SocialUser& user, const std::string& text, int extra) override;
    // True without a history; else the history's answer for the user's id text.
    bool CanSendMessage(const SocialUser& user, int kind) override;
    double GetLastMessageTime(const SocialUser& user, int kind) override;
    // Null before Initialize.
    SocialMessageHistory* GetMessageHistory() const { return m_history.get(); }

    void OnEvent(TAG_VtCVSCallbackEvent event, int value, void* data) override { OnBridgeEvent(event, value, data); }
    void OnEvent(VtFacebookEvent event, int flag, void* data) override { OnFacebookEvent(event, flag, data); }
    // Publisher bridge events.
    void OnBridgeEvent(int event, int value, void* data) override;
    // Facebook bridge events.
    void OnFacebookEvent(VtFacebookEvent event, int flag, void* data);
    void TranslateFacebookEvent(int event);
    // Builds the record of a Facebook user of that kind and adds it.
    void AddFacebookUser(const VtFacebookFriend& user, int kind);

    // True while the platform-failure alert is open, or when its OK just restarted the game.
    bool UpdateNetworkFailAlert() override;
    void CloseNetworkFailAlert();

    // Hands the store the billing addresses of one game server; the payment method is
    // not passed on.
    void InitializeBilling(int paymentMethod);
    // Null or empty receiver: the player buys for themselves.
    void RequestPurchase(const char* productId, const char* receiver);
    const char* GetPurchaseResultText() const;
    // The store product id of the purchase that completed; empty when none.
    const char* GetPurchaseProductId() const;

  private:
    // "9" and 18 digits of the wall clock.
    static std::string NewGuestId();
    // The id a guest sign-in uses and where it came from: the player data's guest account,
    // else the id an earlier guest sign-in left in "olduser", else the one an unusable
    // player save set aside still holds, else a new one.
    static std::string GuestIdToUse(const char** source);
    // The guest id text of "olduser", "" when there is none or it is no guest id.
    static std::string ReadOldGuestFile();
    std::unique_ptr<SocialUser> MakeFacebookUser(const VtFacebookFriend& user, int kind);
    // Pushes the code, sets the result message (text key; null keeps it) and the result
    // code (-1 keeps it).
    void Apply(int code, int result, const char* messageKey);
    void OnSignedIn();
    void OnProfile();
    void OnFriends(const VtFacebookFriendManager* friends);
    void OpenNetworkFailAlert();
    // Reads (and deletes) the guest id an earlier guest sign-in left on the device.
    void TakeOldGuestId();
    // Records the last message in the history and saves it under the player's uid.
    void RecordLastMessage();
    void SignOut(bool deleteUsers);

    std::unique_ptr<SocialMessageHistory> m_history;
    std::string m_lastMessageTarget;
    int m_lastMessageKind = -1;
    std::string m_oldGuestId;
    int m_failAlert = -1;
};
