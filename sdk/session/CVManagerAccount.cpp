// The dispatcher's account operations: channel disconnection, the account screens,
// nickname and profile, the other devices of the account and the game access. The work
// is the sign-in engine's or the community client's; in Kakao mode, where neither
// exists, each answers 65538 "<Module> Component is nil".
#include "sdk/account/CVSign.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"

#include <strings.h>

namespace {

// Runs the account requests by fetching the sign-in engine or the community client, starting the
// operation with a wrapped completion, and turning the numeric code or result that comes back into
// the caller's answer. When that helper returns null, the failure has gone to the completion it
// was given, so the method just returns. Some callbacks use the dispatcher itself, to write an
// account event or to keep the nickname, so it has to outlive the pending request. The code -1
// means here that the service was not reached, and it is kept apart from other error codes.
constexpr int kConnectionFailed = -1;

// The channel as the engine takes it: "1" or "facebook" in lower case; absent otherwise.
CVManager::Text DisconnectableChannel(const CVManager::Text& code)
{
    // An absent code compares unequal here and ends up refused below. "1" is passed on as it
    // stands and is not rewritten to "facebook".
    if (code == std::optional<std::string>("1"))
        return code;
    // The test for presence comes first because the comparison reads the string. "FaceBook"
    // becomes "facebook", while "2" falls through to the absent value.
    if (code && strcasecmp(code->c_str(), "facebook") == 0)
        return std::string("facebook");
    return std::nullopt;
}

CVManager::ResultPtr NetworkUnavailable()
{
    return CVManager::result(CVResult::kNetworkUnavailable, "Network unavailable");
}

} // namespace

// The code is checked before the engine is asked for, so an unknown channel answers
// kInvalidArgument even where there is no engine. The engine gets the normalized channel, not the
// caller's spelling.
void CVManager::disconnectFromChannel_completionHandler(const Text& channelCode, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "disconnectFromChannel:" + channelCode.value_or("(null)"));
    const Text channel = DisconnectableChannel(channelCode);
    if (!channel)
        return completion(result(CVResult::kInvalidArgument, "Invaild channelcode"));
    std::shared_ptr<CVSign> sign = signOrFail(completion);
    if (sign)
        sign->disconnectFromChannel_completionHandler(channel, completion);
}

// Withdrawal is not offered by the account service: saying so beats a success that did nothing.
void CVManager::withDraw(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "withDraw");
    completion(result(CVResult::kNotSupported, "This API funtion(withDraw) is not supported."));
}

void CVManager::modifyId(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "modifyId");
    if (std::shared_ptr<CVSign> sign = signOrFail(completion))
        sign->modifyEmail(completion);
}

void CVManager::modifyPassword(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "modifyPassword");
    if (std::shared_ptr<CVSign> sign = signOrFail(completion))
        sign->modifyPassword(completion);
}

void CVManager::modifyPhoneNumber(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "modifyPhoneNumber");
    if (std::shared_ptr<CVSign> sign = signOrFail(completion))
        sign->modifyPhoneNumber(completion);
}

// Goes through the engine's profile operation with its flag set to true, and adds the account
// event before the caller is answered.
void CVManager::setNickname(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "setNickname");
    std::shared_ptr<CVSign> sign = signOrFail(completion);
    if (!sign)
        return;
    sign->setProfile_completion(true, [this, completion](const ResultPtr& outcome) {
        // The event needs a result, a success and an existing log. If one of them is missing only
        // the event is dropped; the caller still gets the outcome as it came.
        if (outcome && outcome->isSuccess() && m_corvaneLog)
            m_corvaneLog->setNickname();
        completion(outcome);
    });
}

void CVManager::setProfile_completion(const Json::Value& profile, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "setProfile:" + LoggedJson(profile));
    std::shared_ptr<CVCommunity> community = communityOrFail(completion);
    if (!community)
        return;
    // The community client answers with four more values after the result; this interface has no
    // place for them, so they are dropped.
    community->setProfile_completion(profile,
                                     [completion](const ResultPtr& outcome, bool, int32_t, const Text&, const Text&) {
                                         if (completion)
                                             completion(outcome);
                                     });
}

// There is no completion to answer, so without an engine the call only leaves its debug line.
void CVManager::showPolicy()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "showPolicy");
    if (m_sign)
        m_sign->showPolicy();
}

void CVManager::showStipulation()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "showStipulation");
    if (m_sign)
        m_sign->showStipulation();
}

void CVManager::getDeviceCountConnectedThisAccount(CountCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getDeviceCountConnectedThisAccount");
    // The failure helper takes a completion with one argument, so this wrapper adds the count of 0
    // that a failure carries.
    std::shared_ptr<CVSign> sign = signOrFail([completion](const ResultPtr& missing) { completion(missing, 0); });
    if (!sign)
        return;
    // Code 0 with count 3 answers success and 3; -1 answers network unavailable and 0; 7 answers
    // "Error code: 7" and 0. A count that arrives with an error is ignored.
    sign->getDeviceCountConnectedThisAccount([completion](int code, int count) {
        if (code == 0)
            return completion(result(CVResult::kSuccess, "Success"), count);
        if (code == kConnectionFailed)
            return completion(NetworkUnavailable(), 0);
        completion(result(CVResult::kRequestFailed, "Error code: " + std::to_string(code)), 0);
    });
}

void CVManager::disconnectOtherDevice(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "disconnectOtherDevice");
    std::shared_ptr<CVSign> sign = signOrFail(completion);
    if (!sign)
        return;
    sign->disconnectOtherDevice([completion](int code, bool done) {
        if (code == kConnectionFailed)
            return completion(NetworkUnavailable());
        if (code != 0)
            return completion(result(CVResult::kRequestFailed, "Community error code: " + std::to_string(code)));
        // The request can go through without the disconnection being done: code 0 with false
        // answers kUnknown, not success.
        completion(done ? result(CVResult::kSuccess, "Success") : result(CVResult::kUnknown, "Unknown"));
    });
}

void CVManager::access(AccessCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "access");
    std::shared_ptr<CVCommunity> community =
        communityOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt, std::nullopt); });
    if (!community)
        return;
    community->reqAccess([this, completion](const ResultPtr& outcome, const Json::Value&, const Text& nickname) {
        if (outcome && outcome->isSuccess()) {
            // Stored before the completion runs, so the caller can already read the new nickname
            // there. A success without a nickname stores an empty string, and a failure keeps the
            // earlier one.
            m_nickname = nickname.value_or("");
            if (m_corvaneLog)
                m_corvaneLog->access();
        }
        // The middle value is absent on success and failure alike. The nickname is passed as
        // received, so the caller can tell an absent one from the empty string kept in the member.
        completion(outcome, std::nullopt, nickname);
    });
}
