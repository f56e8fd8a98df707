#pragma once
// The Facebook bridge: the game's way to the Facebook client. Calls come from the frame
// thread and return at once; the platform half drives the client on the main thread and
// reports every outcome as a numbered event to the listener, or without one to the plain
// callback.

#include "engine/platform/system/VtClassCallback.h"

#include <memory>
#include <vector>

class VtFacebookFriend;
class VtFacebookIOS;

enum VtFacebookEvent : int {
    VtFacebookEvent_Login = 1,
    VtFacebookEvent_Login_Fail = 2,
    VtFacebookEvent_Closed = 3,
    VtFacebookEvent_MyInfo = 5,
    VtFacebookEvent_MyInfo_Fail = 6,
    // Flag 1, data: the VtFacebookFriendManager with the two lists (kept by the bridge).
    VtFacebookEvent_Friends = 7,
    VtFacebookEvent_Friends_Fail = 8,
    VtFacebookEvent_Post = 9,
    VtFacebookEvent_Post_Fail = 10,
    VtFacebookEvent_Request = 11,
    VtFacebookEvent_Request_Fail = 12,
};

class VtFacebook {
  public:
    using Listener = VtClassCallback<VtFacebookEvent, void>;
    using Callback = void (*)(int event, int flag, void* data);

    static VtFacebook* GetInstance();
    // Frees the bridge with its platform half and profile records; the next GetInstance makes
    // a new one.
    static void DeleteInstance();
    ~VtFacebook();
    VtFacebook(const VtFacebook&) = delete;
    VtFacebook& operator=(const VtFacebook&) = delete;

    // Creates the platform half on first use; a later call sets its session up again.
    void Initialize();
    // Not owned; null removes it.
    void Listener_Set(Listener* listener) { m_listener = listener; }
    void Callback_Set(Callback callback) { m_callback = callback; }
    // Hands an event to the listener, else to the plain callback, else drops it.
    void SystemCallback(int event, int flag, void* data);

    // These do nothing before Initialize.
    void LogIn();
    void LogOut();
    bool IsLogin() const;
    // The own profile (event 5 or 6); only logs before Initialize or without a session.
    void FacebookMyInfoGet();
    // The friend list (event 7 or 8).
    void FriendsUpdate();
    // A story on the player's own wall (event 9 or 10); null texts are left out.
    void PostToMeWithMessage(const char* message, const char* caption, const char* description, const char* imageLink,
                             const char* linkUrl);
    // An app request to one friend (event 11 or 12).
    void RequestToFriend(const char* title, const char* message, const VtFacebookFriend* friendInfo);

    // Null before the first profile.
    const VtFacebookFriend* MyInfo_Get() const { return m_myInfo; }
    // A new own-profile record; earlier ones stay valid (user records may point to them).
    void MyInfo_Set(const char* uid, const char* name, const char* pictureUrl);

    // Null before Initialize.
    VtFacebookIOS* Platform() const { return m_platform.get(); }

  private:
    VtFacebook();

    Listener* m_listener = nullptr;
    Callback m_callback = nullptr;
    const VtFacebookFriend* m_myInfo = nullptr;
    std::vector<std::unique_ptr<VtFacebookFriend>> m_profiles;
    std::unique_ptr<VtFacebookIOS> m_platform;
};
