// The dispatcher's remaining account entry points: the one-call and the stored sign-in
// (each checked with the access call outside Kakao mode, a failed check signing out
// again), leaving the channel, account linking and the linked state, and the getters of
// the account's e-mail id and mobile number and of the security key and vector.
#include "port/core/Clock.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVExceptionHandler.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVUserLinkedState.h"

namespace {

// The account-event code of a link type; 0 for a type without one.
int32_t LinkEventCode(int32_t type)
{
    // Types 0 and 1 cross over: type 0 gives event code 2, type 1 gives 1 and type 2 gives 3. No
    // real code is 0, so setUser_completion can take 0 to mean that no event is written.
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

} // namespace

// Runs in stages: the channel sign-in with the configured channel, then, outside Kakao mode, the
// access call. The completion runs once at the end of whichever branch is taken and is called
// without a test, so the caller must supply one.
void CVManager::login(UserKeyCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "login");
    channelSignIn_completion(
        CVConfiguration::sharedConfiguration()->auth(),
        [this, completion](const ResultPtr& signedIn, const Text&, const Json::Value&, const Json::Value&) {
            if (!Succeeded(signedIn))
                return completion(signedIn, std::nullopt);
            // The key is read from m_userKey, not from the callback's unnamed arguments, so it has
            // to be stored by the time this callback runs.
            if (isKakaoMode())
                return completion(signedIn, m_userKey);
            // On success the caller gets the sign-in result, not the access result; only a failed
            // access replaces it.
            access([this, signedIn, completion](const ResultPtr& accessed, const Text&, const Text&) {
                if (Succeeded(accessed))
                    return completion(signedIn, m_userKey);
                // The sign-out's own result is dropped, so the caller learns why access failed
                // even if signing out fails too.
                signOut_completion(std::nullopt,
                                   [accessed, completion](const ResultPtr&) { completion(accessed, std::nullopt); });
            });
        });
}

// Restores an earlier sign-in by one of two routes. Kakao mode finishes after the channel's
// answer; the other route goes through the sign object and then needs the access call to succeed
// as well.
void CVManager::persistedLogin(UserKeyCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "persistedLogin");
    if (isKakaoMode()) {
        persistedSignInWithKakao(
            [this, completion](const ResultPtr& signedIn, const Text& userKey, const Json::Value&) {
                // In this branch the push update and the key are handled before the result is
                // looked at; only the log event depends on success.
                sendUpdatePush();
                m_userKey = userKey;
                CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_userKey);
                if (Succeeded(signedIn))
                    WriteEvent([this](CorvaneLog& log) {
                        // The log is given the key first, so it already has it when the sign-in
                        // event is written.
                        log.setUserKey(m_userKey);
                        log.persistedSignIn(CorvaneLog::kKakaoChannel);
                    });
                completion(signedIn, m_userKey);
            });
        return;
    }
    // The callback passed here reports a missing sign object to the caller, so the null check
    // below only has to return.
    std::shared_ptr<CVSign> sign =
        signOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt); });
    if (!sign)
        return;
    sign->persistedSignIn(
        [this, completion](const ResultPtr& signedIn, const Text& userKey, const Json::Value&, const Json::Value&) {
            if (!Succeeded(signedIn))
                return completion(signedIn, std::nullopt);
            // Reached only after a successful sign-in. The key is stored before the access call
            // because that call's callback hands m_userKey to the caller.
            sendUpdatePush();
            m_userKey = userKey;
            CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_userKey);
            WriteEvent([this](CorvaneLog& log) { log.setUserKey(m_userKey); });
            m_loginDate = port::Clock::RealTime();
            access([this, completion](const ResultPtr& accessed, const Text&, const Text&) {
                // Unlike login, this passes on the access result rather than the sign-in result
                // when both succeed.
                if (Succeeded(accessed))
                    return completion(accessed, m_userKey);
                signOut_completion(std::nullopt,
                                   [accessed, completion](const ResultPtr&) { completion(accessed, std::nullopt); });
            });
        });
}

// Outside Kakao mode leaving is an ordinary sign-out. In Kakao mode it is request type 2 with null
// parameters and null meta information, and the JSON value in the answer is discarded.
void CVManager::unregister(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "unregister");
    if (!isKakaoMode())
        return signOut_completion(std::nullopt, completion);
    executeWithKakao_parameters_metaInfo_completion(2, Json::Value(), Json::Value(),
                                                    [completion](const ResultPtr& outcome, const Json::Value&) {
                                                        if (completion)
                                                            completion(outcome);
                                                    });
}

// The link type goes to the sign object unchanged; only the log uses the mapped code. Type 0 that
// succeeds logs code 2, while type 5 maps to 0 and logs nothing. The completion gets the same
// result either way and may be empty.
void CVManager::setUser_completion(int32_t type, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "setUser");
    std::shared_ptr<CVSign> sign = signOrFail(completion);
    if (!sign)
        return;
    sign->setUser_completion(type, [this, type, completion](const ResultPtr& outcome) {
        const int32_t eventCode = LinkEventCode(type);
        if (Succeeded(outcome) && eventCode != 0)
            WriteEvent([eventCode](CorvaneLog& log) { log.setUser(eventCode); });
        if (completion)
            completion(outcome);
    });
}

void CVManager::getUserLinkedState(LinkedStateCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUserLinkedState");
    const Completion fail = [completion](const ResultPtr& missing) { completion(missing, nullptr); };
    // Both objects are looked up before any request starts, so a missing one is reported without a
    // buddy query having been sent.
    std::shared_ptr<CVCommunity> community = communityOrFail(fail);
    if (!community)
        return;
    std::shared_ptr<CVSign> sign = signOrFail(fail);
    if (!sign)
        return;
    // The lambda holds its own shared pointer to the sign object, which keeps it alive until the
    // second query is made from here.
    community->getBuddyCount([this, sign, completion](int32_t code, int32_t count) {
        // A failed count does not stop the query: code 7 with count 12 gives 0 buddies, and the
        // account is still fetched.
        const int32_t buddyCount = code == 0 ? count : 0;
        sign->getUserByDeviceToken(
            [this, buddyCount, completion](int found, const std::shared_ptr<CVUserAuth>& account) {
                // Despite its name, found is a status in which 0 means success. The account is
                // tested too, because it is dereferenced below.
                if (found != 0 || !account)
                    return completion(result(CVResult::kUnknown, "getUserLinkedState fail"), nullptr);
                auto state = std::make_shared<CVUserLinkedState>();
                state->setBuddyCount(buddyCount);
                // An account without this value yields an empty string, so the state cannot tell
                // unset from empty.
                state->setCn(account->cn().value_or(""));
                state->setIsEmailIdSetting(account->isEmailIdSetting());
                state->setIsFacebookIdSetting(account->isFacebookIdSetting());
                state->setIsMobileNumberSetting(account->isMobileNumberSetting());
                WriteEvent([&state](CorvaneLog& log) {
                    log.getUserLinkedState_isMobileNumber_isEmailId_isFacebookId(
                        state->buddyCount(), state->isMobileNumberSetting(), state->isEmailIdSetting(),
                        state->isFacebookIdSetting());
                });
                completion(result(CVResult::kSuccess, "Success"), state);
            });
    });
}

// Answers at once from the sign object. Without one the result is nullopt, and no failure is
// reported as signOrFail would do.
CVManager::Text CVManager::getEmail() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getEmail");
    return m_sign ? m_sign->getEmail() : std::nullopt;
}

CVManager::Text CVManager::getPhoneNumber() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPhoneNumber");
    return m_sign ? m_sign->getPhoneNumber() : std::nullopt;
}

// Returned by value, so the caller gets its own copy. The log line names the call but not the key.
CVManager::Text CVManager::getCryptoKey() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getCryptoKey");
    return m_cryptoKey;
}

CVManager::Text CVManager::getCryptoIv() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getCryptoIv");
    return m_cryptoInitVector;
}
