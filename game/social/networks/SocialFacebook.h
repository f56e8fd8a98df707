#pragma once
// The network that signs the player in with Facebook alone, through the Facebook bridge.
// The own record comes from the player's profile (or is a guest of this device), the two
// placeholder friends join it, and messages go out as app requests with a sent-message
// history. The bridge's friend lists never become records. Each bridge event becomes the
// current event code and is queued as well. Bridge events arrive on the main thread,
// between frames.

#include "game/foundation/managers/Social.h"
#include "game/social/bridges/VtFacebook.h"

#include <atomic>
#include <memory>
#include <string>

class SocialMessageHistory;
class VtFacebookFriend;

class SocialFacebook : public Social, public VtFacebook::Listener {
  public:
    // The title of every app request.
    static constexpr const char* kRequestTitle = "Glimmerfolk";
    // The one kind the history records as soon as it is sent.
    static constexpr int kRecordedKind = 1;

    SocialFacebook();
    ~SocialFacebook() override;

    void Initialize() override;
    // Nothing while a sign-in runs; only a failed one allows another.
    void LogIn() override;
    void LogInAsGuest() override;
    bool IsLogin() override;
    // The own record's id, 0 before there is one.
    int64_t GetOldGuestId() override;
    // Closes the bridge session only; records and flags stay.
    void LogOut() override;
    void Unregister() override {}
    bool HandleOpenUrl(const char* /*url*/) override { return true; }
    void TranslateEvent(int event) override;
    void LoadMessageHistory() override {}
    // Kinds 0 to 9 become an app request; other kinds send nothing but count as sent. False
    // while signed out and for a record without a Facebook user (placeholders, guests).
    bool SendMessage(int kind, const SocialUser& user, const std::string& text, int extra) override;

    void OnEvent(VtFacebookEvent event, int flag, void* data) override { OnBridgeEvent(event, flag, data); }
    void OnBridgeEvent(int event, int flag, void* data) override;

    // Builds the record of a Facebook user of that kind and adds it.
    void AddFacebookUser(const VtFacebookFriend& user, int kind);
    // The record of a Facebook user: id, nickname ("nicknameisnull"'s text without a name)
    // and picture (none for a "gif" one); it points to the bridge's record.
    static std::unique_ptr<SocialUser> MakeFacebookUser(const VtFacebookFriend& user, int kind);

    // Null before Initialize.
    SocialMessageHistory* GetMessageHistory() const { return m_history.get(); }
    // Whether the bridge session is open, as its events last said.
    bool IsSessionOpen() const { return m_sessionOpen.load(); }

  private:
    void OnProfile();
    void OnFriendListComplete();

    std::atomic<bool> m_sessionOpen{false};
    std::unique_ptr<SocialMessageHistory> m_history;
    std::string m_lastMessageTarget;
    int m_lastMessageKind = -1;
};
