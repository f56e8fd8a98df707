#pragma once
// The Kakao network: signs the player in through the Kakao bridge (a Kakao account or a
// guest), makes the own record from the Kakao local user (a guest record when its id is
// not a 17-digit Kakao id) and the friend records from the two Kakao friend lists, and
// sends link messages under the bridge's per-type resend limits. Bridge events arrive on
// the main thread between frames; each failure sets its fixed result message.

#include "game/foundation/managers/Social.h"
#include "game/social/bridges/VtKakao.h"

#include <atomic>
#include <memory>

class VtKakaoFriend;
class VtKakaoUserInfo;

class SocialKakao : public Social, public VtKakao::Listener {
  public:
    // The length of a Kakao account's user id; other ids are guests'.
    static constexpr size_t kAccountIdLength = 17;
    // Set when the Kakao account sign-in succeeded; the start-up scene takes it.
    static std::atomic<bool> LoggedInFlag;

    SocialKakao();
    ~SocialKakao() override;

    // Listens to the bridge and starts it with the settings "kakao_client_id" and
    // "kakao_client_secret".
    void Initialize() override;
    // Nothing while a sign-in runs; the sign-in ends with its outcome or a finished log-out.
    void LogIn() override;
    void LogInAsGuest() override;
    bool IsLogin() override;
    int64_t GetOldGuestId() override;
    // Ask the bridge, then delete the records at once.
    void LogOut() override;
    void Unregister() override;
    bool HandleOpenUrl(const char* url) override;
    void TranslateEvent(int event) override;
    // Reloads the bridge's history and registers the resend limits of kinds 0 to 9.
    void LoadMessageHistory() override;
    // A link message to one friend; false while signed out, for a record without a Kakao
    // user, or while the kind's limit for that friend is not over.
    bool SendMessage(int kind, const SocialUser& user, const std::string& text, int extra) override;
    // These answer false (0) for a record without a Kakao user.
    bool CanSendMessage(const SocialUser& user, int kind) override;
    bool IsMessageBlocked(const SocialUser& user) override;
    // True only for a Kakao friend whose device can receive link messages.
    bool IsSupportedDevice(const SocialUser& user) override;
    double GetLastMessageTime(const SocialUser& user, int kind) override;

    // Bridge events; the network owns their data.
    void OnEvent(VtKakao_Event event, int flag, void* data) override { OnBridgeEvent(event, flag, data); }
    void OnBridgeEvent(int event, int flag, void* data) override;

    // Builds the record of a Kakao user (referring to it) and adds it.
    void AddKakaoUser(VtKakaoUserInfo* kakaoUser, int kind);
    void AddGuestUser(const char* id, int kind);

  private:
    // The record's Kakao user, or null.
    static const VtKakaoUserInfo* KakaoUserOf(const SocialUser& user);
    void OnUserInfo(std::unique_ptr<VtKakaoUserInfo> kakaoUser);
    void OnFriends(std::unique_ptr<VtKakaoFriend> friends);
    void SignOff();

    bool m_listening = false;
    // The records of the own user and the friends point into these.
    std::unique_ptr<VtKakaoUserInfo> m_ownKakaoUser;
    std::unique_ptr<VtKakaoFriend> m_friends;
};
