#pragma once
// The platform half of the Facebook bridge: it drives the Facebook client on the main
// thread (each step is posted there, never waited for) and reports every outcome as a
// bridge event through VtFacebook::SystemCallback. One own-profile, friend-list, dialog or
// request operation runs at a time; another one meanwhile is refused with its log line and
// failure event.

#include "game/social/bridges/VtFacebookFriendManager.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Json {
class Value;
}
namespace port {
enum class FacebookSessionState;
}

class VtFacebookIOS {
  public:
    using Text = std::optional<std::string>;

    // Request states.
    static constexpr int kMyInfo = 0;
    static constexpr int kFriends = 1;
    static constexpr int kPostToMe = 2;
    static constexpr int kPostToMeWithMessage = 3;
    static constexpr int kPostToFriendWithMessage = 4;
    static constexpr int kPostToFriend = 5;
    static constexpr int kRequest = 6;
    static constexpr int kIdle = 7;
    static constexpr int kFriendPageSize = 1000;
    // A page of fewer rows than this is the last one.
    static constexpr int kFullFriendPage = 900;

    // Sets the session up on the main thread.
    VtFacebookIOS();
    ~VtFacebookIOS();
    VtFacebookIOS(const VtFacebookIOS&) = delete;
    VtFacebookIOS& operator=(const VtFacebookIOS&) = delete;

    // A new active session when none is open (main thread).
    void requestInit();
    // Opens the session: quietly with its cached token, else with the log-in interface.
    void LogIn();
    // Closes the session, clears its token and ends any running request.
    void LogOut();
    // The session is open, or was created with a cached token.
    bool isLogin() const;

    void FacebookMyInfoGet();
    void friendsUpdate();
    void postToMe();
    void postToFriend(const std::string& friendId);
    void postToMeWithMessage(const Text& message, const Text& caption, const Text& description, const Text& imageLink,
                             const Text& linkUrl);
    void postToFriendWithMessage(const Text& message, const Text& caption, const Text& description,
                                 const Text& imageLink, const Text& linkUrl, const std::string& friendId);
    void requestToFriend(const Text& title, const Text& message, const VtFacebookFriend& friendInfo);
    void requestToFriends(const Text& title, const Text& message, const VtFacebookFriendsList& friends);
    // Recipients of the last sent app request.
    int LastRequestFriendNumber_Get() const { return m_requestCount.load(); }
    // Moves a token an older version left in the user defaults into the session (main thread).
    void fbDidLogin();

    int CurrentRequest() const { return m_currentRequest.load(); }
    // "a=1&b=%41" as {"a": "1", "b": "A"}; a part without "=" is skipped.
    static std::map<std::string, std::string> parseURLParams(const std::string& query);

  private:
    // Starts a request in that state; false (logged, failure event sent) while busy.
    bool Begin(int state, const char* refusal, int refusalEvent);
    void Finish(int event, int flag = 0, void* data = nullptr);
    void handleInit();
    void handleLogin();
    void handleLogout();
    void handleMyInfoGet();
    void loadFriendsNext();
    // True when a page of that many rows was the last one.
    static bool CanLoadNext(int rows);
    void handlePost(const Json::Value& parameters);
    void handleRequest(const Text& title, const Text& message, const Json::Value& parameters);
    void sessionStateChanged(port::FacebookSessionState state);
    void OnMyInfo(const Json::Value& result);
    void OnFriendPage(const Json::Value& result);

    std::atomic<int> m_currentRequest{kIdle};
    std::atomic<int> m_requestCount{0};
    int64_t m_lastFriendId = 0;
    VtFacebookFriendManager* m_friendManager = nullptr;
    // Every manager handed out stays valid: user records point to its friends.
    std::vector<std::unique_ptr<VtFacebookFriendManager>> m_friendManagers;
    std::vector<std::string> m_permissions;
};
