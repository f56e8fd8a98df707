#include "tests/support/app/standins/KakaoScript.h"

#include "port/clients/CallRecorder.h"
#include "port/clients/KakaoClient.h"
#include "tests/support/app/WaitLimit.h"

#include <algorithm>

#include <chrono>
#include <thread>

namespace testsupport {

namespace {

constexpr const char* kAnswer = "answer ";

// The prefix must stand at the very start; a request that merely contains the word later is still
// a request.
bool IsAnswer(const std::string& call)
{
    return call.rfind(kAnswer, 0) == 0;
}

} // namespace

KakaoScript::KakaoScript()
{
    Apply();
    port::KakaoClient::Recorder().Clear();
}

KakaoScript::~KakaoScript()
{
    port::KakaoClient::SetScript(Json::Value(Json::objectValue));
    port::KakaoClient::Recorder().Clear();
}

Json::Value KakaoScript::Authorization(const std::string& prefix)
{
    Json::Value authorization(Json::objectValue);
    authorization["authenticated"] = true;
    authorization["accessToken"] = prefix + "-access";
    authorization["refreshToken"] = prefix + "-refresh";
    authorization["clientId"] = prefix + "-client";
    return authorization;
}

Json::Value KakaoScript::Error(int code, const std::string& description)
{
    Json::Value answer(Json::objectValue);
    answer["error"]["code"] = code;
    answer["error"]["description"] = description;
    return answer;
}

void KakaoScript::StartAuthenticated(const std::string& prefix)
{
    // Replaces the whole member, so a guest set earlier by PreviousGuest is lost; call that one
    // afterwards.
    m_script["authorization"] = Authorization(prefix);
    Apply();
}

void KakaoScript::StartAuthenticatedWith(const std::optional<std::string>& accessToken,
                                         const std::optional<std::string>& refreshToken)
{
    Json::Value authorization(Json::objectValue);
    authorization["authenticated"] = true;
    authorization["clientId"] = "c";
    // An absent token leaves its key out, while an empty string is written as an empty value, so a
    // test can tell the two cases apart.
    if (accessToken)
        authorization["accessToken"] = *accessToken;
    if (refreshToken)
        authorization["refreshToken"] = *refreshToken;
    m_script["authorization"] = authorization;
    Apply();
}

void KakaoScript::LoginSucceeds(const std::string& prefix)
{
    m_script["login"] = Json::Value(Json::objectValue);
    m_script["login"]["authorization"] = Authorization(prefix);
    Apply();
}

void KakaoScript::LoginFails(int code, const std::string& description)
{
    m_script["login"] = Error(code, description);
    Apply();
}

void KakaoScript::LoginEndsUnauthenticated()
{
    // With neither "error" nor "authorization" in the object, the log-in has no failure to report
    // and no tokens to give.
    m_script["login"] = Json::Value(Json::objectValue);
    Apply();
}

void KakaoScript::GuestLoginSucceeds(const std::string& prefix)
{
    m_script["guestLogin"] = Json::Value(Json::objectValue);
    Json::Value& authorization = m_script["guestLogin"]["authorization"];
    // The assignment replaces the whole value, so the guest mark has to be added after it.
    authorization = Authorization(prefix);
    authorization["guest"] = true;
    Apply();
}

void KakaoScript::PreviousGuest(const std::string& userId)
{
    // Adds to the authorisation already scripted and keeps its tokens. Without one, the member
    // holds only this key and no "authenticated" mark.
    m_script["authorization"]["previousGuestUser"] = userId;
    Apply();
}

void KakaoScript::User(const Json::Value& user)
{
    m_script["user"] = Json::Value(Json::objectValue);
    m_script["user"]["result"] = user;
    Apply();
}

void KakaoScript::UserFails(int code, const std::string& description)
{
    Fails("user", code, description);
}

void KakaoScript::Friends(const Json::Value& friendsInfo, const Json::Value& appFriendsInfo)
{
    m_script["friends"] = Json::Value(Json::objectValue);
    Json::Value& result = m_script["friends"]["result"];
    result = Json::Value(Json::objectValue);
    // Only a null value is left out; an empty list or object is still written under its key.
    if (!friendsInfo.isNull())
        result["friends_info"] = friendsInfo;
    if (!appFriendsInfo.isNull())
        result["app_friends_info"] = appFriendsInfo;
    Apply();
}

void KakaoScript::FriendsFail(int code, const std::string& description)
{
    Fails("friends", code, description);
}

void KakaoScript::Fails(const std::string& request, int code, const std::string& description)
{
    m_script[request] = Error(code, description);
    Apply();
}

std::vector<std::string> KakaoScript::Calls() const
{
    return port::KakaoClient::Recorder().Calls();
}

std::vector<std::string> KakaoScript::Requests() const
{
    std::vector<std::string> requests = Calls();
    // remove_if keeps the remaining requests in their recorded order and erase cuts off the
    // leftover tail.
    requests.erase(std::remove_if(requests.begin(), requests.end(), IsAnswer), requests.end());
    return requests;
}

// The count is a total since the record was last cleared, not the number of new answers: after two
// answers, waiting for one more means passing 3. A count of 0 succeeds at once.
bool KakaoScript::AwaitAnswers(size_t count) const
{
    // Real time is used because the answers come from another thread, and the steady clock does
    // not jump when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
    for (;;) {
        const std::vector<std::string> calls = Calls();
        if (static_cast<size_t>(std::count_if(calls.begin(), calls.end(), IsAnswer)) >= count)
            return true;
        // Checked after the record, so the answers are counted at least once, even if the limit
        // has already passed.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void KakaoScript::Apply()
{
    port::KakaoClient::SetScript(m_script);
}

} // namespace testsupport
