#pragma once
// Scripts the Kakao stand-in for a test: the authorisation the test starts with, how an
// interactive registration ends, the user, the friends, and failures of log-out,
// unregister, link message and story; and reads what the SDK asked of it, with the
// answers the stand-in's own thread gave. Starts from an empty script and an empty
// record; leaves them so.

#include <json/value.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class KakaoScript {
  public:
    KakaoScript();
    ~KakaoScript();
    KakaoScript(const KakaoScript&) = delete;
    KakaoScript& operator=(const KakaoScript&) = delete;

    // The package holds a valid authorisation: tokens "<prefix>-access",
    // "<prefix>-refresh" and client id "<prefix>-client".
    void StartAuthenticated(const std::string& prefix);
    // The package holds a valid authorisation with only the tokens given (client id "c").
    void StartAuthenticatedWith(const std::optional<std::string>& accessToken,
                                const std::optional<std::string>& refreshToken);
    // A registration ends authenticated with the tokens of that prefix.
    void LoginSucceeds(const std::string& prefix);
    void LoginFails(int code, const std::string& description);
    // A registration ends without an error, yet unauthenticated.
    void LoginEndsUnauthenticated();
    // A guest log-in ends with a guest's authorisation of that prefix.
    void GuestLoginSucceeds(const std::string& prefix);
    // The authorisation at start remembers the guest the device used before.
    void PreviousGuest(const std::string& userId);

    void User(const Json::Value& user);
    void UserFails(int code, const std::string& description);
    // The friends' lists; a null list leaves its key out.
    void Friends(const Json::Value& friendsInfo, const Json::Value& appFriendsInfo);
    void FriendsFail(int code, const std::string& description);
    // The request ("logout", "unregister", "linkMessage", "story" or "guestLogin") fails.
    void Fails(const std::string& request, int code, const std::string& description);

    // The stand-in's record: "call" or "call arguments", oldest first, answers included
    // as "answer <call>".
    std::vector<std::string> Calls() const;
    // The record without the answers.
    std::vector<std::string> Requests() const;
    // Waits (without running main-thread tasks) until the stand-in has given `count`
    // answers; false after two seconds.
    bool AwaitAnswers(size_t count) const;

  private:
    static Json::Value Authorization(const std::string& prefix);
    static Json::Value Error(int code, const std::string& description);
    void Apply();

    Json::Value m_script{Json::objectValue};
};

} // namespace testsupport
