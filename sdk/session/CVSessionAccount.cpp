// The dispatcher's account operations: channel disconnection, the account screens,
// nickname and profile, the other devices of the account, the game access, account
// linking and the linked state, the account's e-mail id and mobile number, and the
// support entry points that hand over to the sign-in engine and the customer-support
// screens. The work is the sign-in engine's or the community client's; in Kakao mode,
// where neither exists, each answers 65538 "<Module> Component is nil".
#include "sdk/session/CVSessionAccount.h"

#include "port/clients/KakaoClient.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"
#include "sdk/session/CVUserLinkedState.h"
#include "sdk/support/CVCustomerSupport.h"

#include <strings.h>

namespace {

// The code with which both device calls below report a failed connection; they turn it into
// kNetworkUnavailable and not a numbered error.
constexpr int kConnectionFailed = -1;

// The channel as the engine takes it: "1" or "facebook" in lower case; absent otherwise.
CVManager::Text DisconnectableChannel(const CVManager::Text& code)
{
    // "1" passes unchanged and "FaceBook" becomes "facebook", while "2" or "corvanes" gives
    // nothing. The presence test must stay before strcasecmp, which needs a real string.
    if (code == std::optional<std::string>("1"))
        return code;
    if (code && strcasecmp(code->c_str(), "facebook") == 0)
        return std::string("facebook");
    return std::nullopt;
}

CVManager::ResultPtr NetworkUnavailable()
{
    return CVManager::result(CVResult::kNetworkUnavailable, "Network unavailable");
}

// The account-event code of a link type; 0 for a type without one.
int32_t LinkEventCode(int32_t type)
{
    // Link types and event codes are numbered differently: 0 becomes 2, 1 stays 1 and 2 becomes 3.
    // A type such as 5 gives 0, at which setUser_completion writes no event.
    switch (type) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 3;
    default:
        return 0;
    }
}

// The support screens hand over a result by reference, whereas a completion takes a ResultPtr. A
// new result is built from the same three parts, so the receiver may keep it after the callback
// ends.
void PassOn(const CVManager::Completion& completion, const CVResult& outcome)
{
    if (completion)
        completion(CVResult::initWithDomain_response_message(outcome.domain(), outcome.response(), outcome.message()));
}

} // namespace

// The manager supplies the checks that answer for an absent engine or client; the state holds the
// engine, event log, Kakao adapter and nickname used here. Work needing an answer goes through the
// first, direct reads through the second.
CVSessionAccount::CVSessionAccount(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

void CVSessionAccount::disconnectFromChannel_completionHandler(const Text& channelCode, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "disconnectFromChannel:" + channelCode.value_or("(null)"));
    const Text channel = DisconnectableChannel(channelCode);
    // The code is tested before the engine, so a wrong one gets kInvalidArgument in Kakao mode
    // too. The completion is called untested and must be set.
    if (!channel)
        return completion(CVManager::result(CVResult::kInvalidArgument, "Invaild channelcode"));
    std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion);
    if (sign)
        sign->disconnectFromChannel_completionHandler(channel, completion);
}

// Withdrawal is not offered by the account service: saying so beats a success that did nothing.
void CVSessionAccount::withDraw(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "withDraw");
    completion(CVManager::result(CVResult::kNotSupported, "This API funtion(withDraw) is not supported."));
}

// The id being changed is the account's e-mail, hence the engine's modifyEmail.
void CVSessionAccount::modifyId(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "modifyId");
    if (std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion))
        sign->modifyEmail(completion);
}

void CVSessionAccount::modifyPassword(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "modifyPassword");
    if (std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion))
        sign->modifyPassword(completion);
}

void CVSessionAccount::modifyPhoneNumber(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "modifyPhoneNumber");
    if (std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion))
        sign->modifyPhoneNumber(completion);
}

void CVSessionAccount::setNickname(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "setNickname");
    std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion);
    if (!sign)
        return;
    // The event is written only after a success and only if the log exists; the completion then
    // gets the engine's outcome unchanged. The callback uses this, so the object must live until
    // the reply.
    sign->setProfile_completion(true, [this, completion](const ResultPtr& outcome) {
        if (outcome && outcome->isSuccess() && m_state.corvaneLog)
            m_state.corvaneLog->setNickname();
        completion(outcome);
    });
}

void CVSessionAccount::setProfile_completion(const Json::Value& profile, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "setProfile:" + CVManager::LoggedJson(profile));
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(completion);
    if (!community)
        return;
    // The community's reply has four more values after the outcome. They are dropped here, as the
    // caller's completion takes a result alone.
    community->setProfile_completion(profile,
                                     [completion](const ResultPtr& outcome, bool, int32_t, const Text&, const Text&) {
                                         if (completion)
                                             completion(outcome);
                                     });
}

// Reads the engine from the state and not through signOrFail, because there is no completion to
// carry a refusal. Without an engine the call ends after its debug line; showStipulation does the
// same.
void CVSessionAccount::showPolicy()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "showPolicy");
    if (m_state.sign)
        m_state.sign->showPolicy();
}

void CVSessionAccount::showStipulation()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "showStipulation");
    if (m_state.sign)
        m_state.sign->showStipulation();
}

void CVSessionAccount::getDeviceCountConnectedThisAccount(CountCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getDeviceCountConnectedThisAccount");
    // signOrFail reports a bare result, so the lambda adds the count of 0 that this completion
    // also expects.
    std::shared_ptr<CVSign> sign =
        m_manager.signOrFail([completion](const ResultPtr& missing) { completion(missing, 0); });
    if (!sign)
        return;
    // Code 0 passes the count on and -1 means no connection. Another code, say 12, becomes
    // kRequestFailed with "Error code: 12". Whatever count came with a failure is replaced by 0.
    sign->getDeviceCountConnectedThisAccount([completion](int code, int count) {
        if (code == 0)
            return completion(CVManager::result(CVResult::kSuccess, "Success"), count);
        if (code == kConnectionFailed)
            return completion(NetworkUnavailable(), 0);
        completion(CVManager::result(CVResult::kRequestFailed, "Error code: " + std::to_string(code)), 0);
    });
}

void CVSessionAccount::disconnectOtherDevice(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "disconnectOtherDevice");
    std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion);
    if (!sign)
        return;
    // The code is judged before the flag, because done matters only once the request itself
    // worked. Code 0 with done false is therefore no success but kUnknown.
    sign->disconnectOtherDevice([completion](int code, bool done) {
        if (code == kConnectionFailed)
            return completion(NetworkUnavailable());
        if (code != 0)
            return completion(
                CVManager::result(CVResult::kRequestFailed, "Community error code: " + std::to_string(code)));
        completion(done ? CVManager::result(CVResult::kSuccess, "Success")
                        : CVManager::result(CVResult::kUnknown, "Unknown"));
    });
}

void CVSessionAccount::access(AccessCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "access");
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(
        [completion](const ResultPtr& missing) { completion(missing, std::nullopt, std::nullopt); });
    if (!community)
        return;
    // On success the nickname is kept in the session state, as "" when absent, while the
    // completion still receives it as absent. A failure leaves the stored nickname alone. The JSON
    // value in the reply is not used.
    community->reqAccess([this, completion](const ResultPtr& outcome, const Json::Value&, const Text& nickname) {
        if (outcome && outcome->isSuccess()) {
            m_state.nickname = nickname.value_or("");
            if (m_state.corvaneLog)
                m_state.corvaneLog->access();
        }
        completion(outcome, std::nullopt, nickname);
    });
}

void CVSessionAccount::setUser_completion(int32_t type, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "setUser");
    std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion);
    if (!sign)
        return;
    // The event code is worked out from the type the caller gave, so the callback carries the type
    // along. The event depends on success and on a code other than 0; the completion, if set, is
    // called either way.
    sign->setUser_completion(type, [this, type, completion](const ResultPtr& outcome) {
        const int32_t eventCode = LinkEventCode(type);
        if (Succeeded(outcome) && eventCode != 0)
            m_state.WriteEvent([eventCode](CorvaneLog& log) { log.setUser(eventCode); });
        if (completion)
            completion(outcome);
    });
}

// Runs two requests in a row: the buddy count, then the account by device token, whose reply fills
// the state. Client and engine are both looked up before the first request, so nothing is asked
// when one of them is absent.
void CVSessionAccount::getUserLinkedState(LinkedStateCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUserLinkedState");
    // Both lookups report a bare result; this one adapter adds the null state for either.
    const Completion fail = [completion](const ResultPtr& missing) { completion(missing, nullptr); };
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(fail);
    if (!community)
        return;
    std::shared_ptr<CVSign> sign = m_manager.signOrFail(fail);
    if (!sign)
        return;
    // The closure holds the engine, which keeps it alive for the second request after this method
    // has returned.
    community->getBuddyCount([this, sign, completion](int32_t code, int32_t count) {
        // A failed count does not fail the whole call. Code 5 with count 12 gives 0 buddies and
        // the account is still fetched, so a 0 in the state can also mean that the count was not
        // available.
        const int32_t buddyCount = code == 0 ? count : 0;
        sign->getUserByDeviceToken(
            [this, buddyCount, completion](int found, const std::shared_ptr<CVUserAuth>& account) {
                // Both tests are needed before the account is read: found must be 0, and even then
                // the pointer may be null.
                if (found != 0 || !account)
                    return completion(CVManager::result(CVResult::kUnknown, "getUserLinkedState fail"), nullptr);
                auto state = std::make_shared<CVUserLinkedState>();
                state->setBuddyCount(buddyCount);
                state->setCn(account->cn().value_or(""));
                state->setIsEmailIdSetting(account->isEmailIdSetting());
                state->setIsFacebookIdSetting(account->isFacebookIdSetting());
                state->setIsMobileNumberSetting(account->isMobileNumberSetting());
                // The lambda refers to the local pointer by reference, so it is valid only while
                // this callback runs and must not be kept for later.
                m_state.WriteEvent([&state](CorvaneLog& log) {
                    log.getUserLinkedState_isMobileNumber_isEmailId_isFacebookId(
                        state->buddyCount(), state->isMobileNumberSetting(), state->isEmailIdSetting(),
                        state->isFacebookIdSetting());
                });
                completion(CVManager::result(CVResult::kSuccess, "Success"), state);
            });
    });
}

// Absent both when there is no engine and when the engine has no address to give; the caller
// cannot tell the two apart. getPhoneNumber works the same way.
CVManager::Text CVSessionAccount::getEmail() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getEmail");
    return m_state.sign ? m_state.sign->getEmail() : std::nullopt;
}

CVManager::Text CVSessionAccount::getPhoneNumber() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPhoneNumber");
    return m_state.sign ? m_state.sign->getPhoneNumber() : std::nullopt;
}

void CVSessionAccount::getModifyUser(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getModifyUser");
    std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion);
    if (sign)
        sign->getModifyUser(completion);
}

// Does not ask for the sign-in engine, so it is not refused in Kakao mode. An absent pin id is
// sent as "" so that the field is still there.
void CVSessionAccount::showConsult_completion(const std::string& configurationName, Completion completion)
{
    Json::Value parameters(Json::objectValue);
    parameters["pinId"] = m_manager.getPinId().value_or("");
    // PassOn tests the completion, so it may be empty here, unlike in many of the account calls
    // above.
    CVCustomerSupport::showConsult_params_completion(
        configurationName, parameters, [completion](const CVResult& outcome) { PassOn(completion, outcome); });
}

void CVSessionAccount::showReview_completion(const std::string& configurationName, Completion completion)
{
    Json::Value parameters(Json::objectValue);
    parameters["pinId"] = m_manager.getPinId().value_or("");
    // The three Kakao fields exist only in Kakao mode; otherwise they are left out and not sent
    // empty. In Kakao mode without an adapter, the token and client id are "" and the version is
    // still filled in.
    if (m_manager.isKakaoMode()) {
        const bool adapter = m_state.kakaoAdapter != nullptr;
        parameters["accessToken"] = adapter ? m_state.kakaoAdapter->accessToken().value_or("") : "";
        parameters["client_id"] = adapter ? m_state.kakaoAdapter->clientId().value_or("") : "";
        parameters["sdkver"] = port::KakaoClient::Version();
    }
    CVCustomerSupport::showReview_params_completion(
        configurationName, parameters, [completion](const CVResult& outcome) { PassOn(completion, outcome); });
}
