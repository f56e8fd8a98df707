// The dispatcher's sign-ins and sign-out: the sign-in engine's flows outside Kakao mode,
// the Kakao adapter's in it, the bookkeeping around each success (user key, push
// registration, exception reporter, account event log, sign-in time), and the one-call
// and the stored log-in.
#include "sdk/session/CVSessionSignIn.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/plist/UserDefaults.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVExceptionHandler.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"

namespace {

// Channel names handed to the account event log with a sign-in event. Codes that are neither
// Kakao's nor the publisher's are logged under kSocialChannel, so it covers more than one exact
// code.
constexpr const char* kPublisherChannel = CorvaneLog::kPublisherChannel;
constexpr const char* kSocialChannel = CorvaneLog::kFacebookChannel;
constexpr const char* kKakaoChannel = CorvaneLog::kKakaoChannel;

// Gives a failure the four-argument shape of a sign-in completion: no user key, and null JSON for
// tokens and channel. A missing completion is tolerated, so callers need no check of their own.
void FailSignIn(const CVManager::SignInCompletion& completion, const CVManager::ResultPtr& result)
{
    if (completion)
        completion(result, std::nullopt, Json::Value(), Json::Value());
}

} // namespace

CVSessionSignIn::CVSessionSignIn(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

// The lambda adapts signOrFail's one-argument failure to the sign-in completion. Callers that get
// null just return; calling the completion themselves would report the same failure a second time.
std::shared_ptr<CVSign> CVSessionSignIn::SignForSignIn(const SignInCompletion& completion) const
{
    return m_manager.signOrFail([completion](const ResultPtr& missing) { FailSignIn(completion, missing); });
}

// Runs before the caller's completion, so the completion already finds the new key in m_state.
// With pushAfterKey false the device info goes out while m_state.userKey still holds its former
// value; with true the push update starts once the new key is stored.
void CVSessionSignIn::OnSignedIn(const Text& userKey, bool pushAfterKey, const std::function<void()>& writeEvent)
{
    if (!pushAfterKey)
        m_manager.sendPushUpdateDeviceInfo(nullptr);
    m_state.userKey = userKey;
    if (pushAfterKey)
        m_manager.sendUpdatePush();
    CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_state.userKey);
    // writeEvent runs only inside this check, which is why the lambdas passed in use
    // m_state.corvaneLog without testing it. The key is set first so that the event is written
    // with the log already knowing the player.
    if (m_state.corvaneLog) {
        m_state.corvaneLog->setUserKey(m_state.userKey);
        writeEvent();
    }
    // Outside Kakao mode CVSessionTokens returns a user key and pin id only while this time is
    // present, so setting it is what makes isSigned able to answer true.
    m_state.loginDate = port::Clock::RealTime();
}

void CVSessionSignIn::signUp(SignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signUp");
    std::shared_ptr<CVSign> sign = SignForSignIn(completion);
    if (!sign)
        return;
    // The callback holds a plain pointer to this object, which therefore has to outlive the
    // pending request. The same goes for the other callbacks here that capture this.
    sign->signUpWithAgreement([this, completion](const ResultPtr& result, const Text& userKey,
                                                 const Json::Value& tokens, const Json::Value& channel) {
        // A null result counts as a failure: the bookkeeping is skipped, but the completion below
        // still receives it with whatever else the engine delivered.
        if (result && result->isSuccess())
            OnSignedIn(userKey, false, [this] { m_state.corvaneLog->signUp(); });
        if (completion)
            completion(result, userKey, tokens, channel);
    });
}

void CVSessionSignIn::signIn(SignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signIn");
    std::shared_ptr<CVSign> sign = SignForSignIn(completion);
    if (!sign)
        return;
    sign->signIn([this, completion](const ResultPtr& result, const Text& userKey, const Json::Value& tokens,
                                    const Json::Value& channel) {
        if (result && result->isSuccess())
            OnSignedIn(userKey, true, [this] { m_state.corvaneLog->signIn(kPublisherChannel); });
        if (completion)
            completion(result, userKey, tokens, channel);
    });
}

// The code and the mode must agree: a Kakao code needs Kakao mode, and other codes need it off.
// Both mismatches end in kInvalidArgument, reported before this method returns, while an accepted
// request is posted to the main thread queue and answers later.
void CVSessionSignIn::channelSignIn_completion(const Text& channelCode, SignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "channelSignIn:" + channelCode.value_or("(null)"));
    if (IsKakaoCode(channelCode)) {
        if (!m_manager.isKakaoMode())
            return FailSignIn(completion, CVManager::result(CVResult::kInvalidArgument, "not kakao game"));
        port::MainThreadQueue::Post([this, completion] { SignInThroughKakao(completion); });
        return;
    }
    if (m_manager.isKakaoMode()) {
        ResultPtr refused = CVManager::result(CVResult::kInvalidArgument, "it is kakao game");
        CVDebugLog(kCVManagerClassName, __LINE__, "channelSignIn failed. - " + refused->description());
        return FailSignIn(completion, refused);
    }
    // The engine is fetched before posting, so a missing one is reported at once. The posted task
    // holds its own shared pointer, which keeps the engine alive even if m_state.sign is replaced
    // before the task runs.
    std::shared_ptr<CVSign> sign = SignForSignIn(completion);
    if (!sign)
        return;
    const std::string eventChannel = IsPublisherCode(channelCode) ? kPublisherChannel : kSocialChannel;
    port::MainThreadQueue::Post([this, sign, channelCode, eventChannel, completion] {
        sign->signIn_completion(channelCode.value_or(""), [this, eventChannel, completion](
                                                              const ResultPtr& result, const Text& userKey,
                                                              const Json::Value& tokens, const Json::Value& channel) {
            if (result && result->isSuccess())
                OnSignedIn(userKey, true, [this, eventChannel] { m_state.corvaneLog->signIn(eventChannel); });
            if (completion)
                completion(result, userKey, tokens, channel);
        });
    });
}

// A failed Kakao sign-in still records the key it brought, for push and the reporter.
void CVSessionSignIn::SignInThroughKakao(SignInCompletion completion)
{
    m_manager.signInWithKakao(
        [this, completion](const ResultPtr& result, const Text& userKey, const Json::Value& tokens) {
            // The key is stored as delivered, so a result without a key also clears the one held
            // before. Only the event log below depends on success.
            m_state.userKey = userKey;
            m_manager.sendUpdatePush();
            CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_state.userKey);
            if (result && result->isSuccess() && m_state.corvaneLog) {
                m_state.corvaneLog->setUserKey(m_state.userKey);
                m_state.corvaneLog->signIn(kKakaoChannel);
            }
            // The Kakao tokens travel in the channel argument and the token argument stays null,
            // unlike the engine's flows, which can fill both. PersistedSignInThroughKakao answers
            // in the same shape.
            if (completion)
                completion(result, userKey, Json::Value(), tokens);
        });
}

void CVSessionSignIn::persistedSignIn(SignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "persistedSignIn");
    if (m_manager.isKakaoMode())
        return PersistedSignInThroughKakao(completion);
    std::shared_ptr<CVSign> sign = SignForSignIn(completion);
    if (!sign)
        return;
    sign->persistedSignIn([this, completion](const ResultPtr& result, const Text& userKey, const Json::Value& tokens,
                                             const Json::Value& channel) {
        if (result && result->isSuccess()) {
            // No channel code is passed to a stored sign-in, so the channel data decides the
            // event's label: null JSON means the publisher's channel, while anything else, even an
            // empty object, is logged as kSocialChannel.
            const std::string eventChannel = channel.isNull() ? kPublisherChannel : kSocialChannel;
            OnSignedIn(userKey, true, [this, eventChannel] { m_state.corvaneLog->persistedSignIn(eventChannel); });
        }
        if (completion)
            completion(result, userKey, tokens, channel);
    });
}

void CVSessionSignIn::PersistedSignInThroughKakao(SignInCompletion completion)
{
    m_manager.persistedSignInWithKakao(
        [this, completion](const ResultPtr& result, const Text& userKey, const Json::Value& tokens) {
            // Unlike SignInThroughKakao, a failure here leaves the stored key, the push
            // registration and the reporter as they were.
            if (result && result->isSuccess()) {
                m_state.userKey = userKey;
                m_manager.sendUpdatePush();
                CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_state.userKey);
                if (m_state.corvaneLog) {
                    m_state.corvaneLog->setUserKey(m_state.userKey);
                    m_state.corvaneLog->persistedSignIn(kKakaoChannel);
                }
            }
            if (completion)
                completion(result, userKey, Json::Value(), tokens);
        });
}

// The saved push key and m_state.userKey are cleared before the mode is looked at, so they stay
// cleared even if the Kakao sign-out fails or no engine is found.
void CVSessionSignIn::signOut_completion(const Text& option, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signOut");
    port::UserDefaults::Set(CVManager::kPushUserKeyKey, "");
    m_state.userKey.reset();
    if (m_manager.isKakaoMode()) {
        m_manager.signOutWithKakao([this, completion](const ResultPtr& outcome) {
            // The sign-out event is written only for a confirmed success, but the outcome is
            // passed on in either case.
            if (outcome && outcome->isSuccess() && m_state.corvaneLog)
                m_state.corvaneLog->signOut();
            if (completion)
                completion(outcome);
        });
        return;
    }
    std::shared_ptr<CVSign> sign = m_manager.signOrFail(completion);
    if (!sign)
        return;
    const std::string accountId = sign->signOut(option);
    // Must follow the reset of m_state.userKey above, so that the device info is sent when the
    // shared state no longer names the player.
    m_manager.sendPushUpdateDeviceInfo(nullptr);
    m_state.loginDate.reset();
    if (m_state.corvaneLog)
        m_state.corvaneLog->signOut();
    // Outside Kakao mode the sign-out completes before this method returns. Once the engine is
    // found the result is kSuccess, carrying the text the engine's signOut returned.
    if (completion)
        completion(CVManager::result(CVResult::kSuccess, accountId));
}

// Signs in through the configured channel and then, outside Kakao mode, confirms the session with
// the access call. The completion is invoked without a check, so callers must pass a callable one;
// persistedLogin has the same precondition.
void CVSessionSignIn::login(UserKeyCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "login");
    channelSignIn_completion(
        CVConfiguration::sharedConfiguration()->auth(),
        [this, completion](const ResultPtr& signedIn, const Text&, const Json::Value&, const Json::Value&) {
            if (!Succeeded(signedIn))
                return completion(signedIn, std::nullopt);
            // The callback's own key argument is ignored because the channel sign-in has already
            // stored it in m_state.userKey before calling back.
            if (m_manager.isKakaoMode())
                return completion(signedIn, m_state.userKey);
            m_manager.access([this, signedIn, completion](const ResultPtr& accessed, const Text&, const Text&) {
                if (Succeeded(accessed))
                    return completion(signedIn, m_state.userKey);
                // A refused access call undoes the sign-in. The caller hears only after the
                // sign-out has finished, and gets the access failure rather than the sign-out's
                // result, with no user key.
                signOut_completion(std::nullopt,
                                   [accessed, completion](const ResultPtr&) { completion(accessed, std::nullopt); });
            });
        });
}

// Calls the adapter or the engine directly instead of going through persistedSignIn, so it does
// its own bookkeeping; a change to OnSignedIn does not reach this path.
void CVSessionSignIn::persistedLogin(UserKeyCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "persistedLogin");
    if (m_manager.isKakaoMode()) {
        m_manager.persistedSignInWithKakao(
            [this, completion](const ResultPtr& signedIn, const Text& userKey, const Json::Value&) {
                m_manager.sendUpdatePush();
                m_state.userKey = userKey;
                CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_state.userKey);
                // WriteEvent skips the lambda when there is no log, so the reference inside is
                // valid. On failure no event is written, yet the completion still receives the key
                // that was delivered.
                if (Succeeded(signedIn))
                    m_state.WriteEvent([this](CorvaneLog& log) {
                        log.setUserKey(m_state.userKey);
                        log.persistedSignIn(CorvaneLog::kKakaoChannel);
                    });
                completion(signedIn, m_state.userKey);
            });
        return;
    }
    std::shared_ptr<CVSign> sign =
        m_manager.signOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt); });
    if (!sign)
        return;
    sign->persistedSignIn(
        [this, completion](const ResultPtr& signedIn, const Text& userKey, const Json::Value&, const Json::Value&) {
            if (!Succeeded(signedIn))
                return completion(signedIn, std::nullopt);
            m_manager.sendUpdatePush();
            m_state.userKey = userKey;
            CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_state.userKey);
            // Only hands the key to the log; this path writes no sign-in event.
            m_state.WriteEvent([this](CorvaneLog& log) { log.setUserKey(m_state.userKey); });
            // Set before the access call, so the token getters can already read the player's
            // cookies while it runs. If the check fails, signOut_completion removes the time
            // again.
            m_state.loginDate = port::Clock::RealTime();
            m_manager.access([this, completion](const ResultPtr& accessed, const Text&, const Text&) {
                // Success is reported with the access call's result, whereas login reports the
                // sign-in's.
                if (Succeeded(accessed))
                    return completion(accessed, m_state.userKey);
                signOut_completion(std::nullopt,
                                   [accessed, completion](const ResultPtr&) { completion(accessed, std::nullopt); });
            });
        });
}

// Outside Kakao mode this is a plain sign-out without an option, including its clearing of the
// shared state. In Kakao mode the adapter's outcome is forwarded and its JSON payload dropped.
void CVSessionSignIn::unregister(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "unregister");
    if (!m_manager.isKakaoMode())
        return signOut_completion(std::nullopt, completion);
    m_manager.executeWithKakao_parameters_metaInfo_completion(
        2, Json::Value(), Json::Value(), [completion](const ResultPtr& outcome, const Json::Value&) {
            if (completion)
                completion(outcome);
        });
}
