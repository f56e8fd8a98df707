// The dispatcher's sign-ins and sign-out: the sign-in engine's flows outside Kakao mode,
// the Kakao adapter's in it, and the bookkeeping around each success (user key, push
// registration, exception reporter, account event log, sign-in time).
#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/plist/UserDefaults.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVExceptionHandler.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"

namespace {

constexpr const char* kPublisherChannel = CorvaneLog::kPublisherChannel;
// Sign-ins over a channel that is neither Kakao's nor the publisher's are logged under Facebook's
// code, so "1" and "facebook" give the same event channel.
constexpr const char* kSocialChannel = CorvaneLog::kFacebookChannel;
constexpr const char* kKakaoChannel = CorvaneLog::kKakaoChannel;

// Gives a failure the four-part shape of a sign-in reply: no user key, and null for tokens and
// channel. An empty completion is allowed.
void FailSignIn(const CVManager::SignInCompletion& completion, const CVManager::ResultPtr& result)
{
    if (completion)
        completion(result, std::nullopt, Json::Value(), Json::Value());
}

} // namespace

// The comparison is exact, so "Kakao" does not match, and an absent code matches neither spelling.
bool CVManager::IsKakaoCode(const Text& code)
{
    return code == std::optional<std::string>("kakao") || code == std::optional<std::string>("2");
}

bool CVManager::IsPublisherCode(const Text& code)
{
    return code == std::optional<std::string>("corvanes") || code == std::optional<std::string>("0");
}

// signOrFail reports with a single result while a sign-in completion takes four values, so the
// lambda fills in the rest through FailSignIn. Callers just return on null.
std::shared_ptr<CVSign> CVManager::SignForSignIn(const SignInCompletion& completion) const
{
    return signOrFail([completion](const ResultPtr& missing) { FailSignIn(completion, missing); });
}

// The flag picks the push call and its place. False re-sends the device info while the previous
// key is still held; true stores the key first, because sendUpdatePush compares the current user
// with the last one registered. The reporter and the event log then get the new key. writeEvent
// runs only when the log exists, so the lambdas passed in may use m_corvaneLog untested.
void CVManager::OnSignedIn(const Text& userKey, bool pushAfterKey, const std::function<void()>& writeEvent)
{
    if (!pushAfterKey)
        sendPushUpdateDeviceInfo(nullptr);
    m_userKey = userKey;
    if (pushAfterKey)
        sendUpdatePush();
    CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_userKey);
    if (m_corvaneLog) {
        m_corvaneLog->setUserKey(m_userKey);
        writeEvent();
    }
    m_loginDate = port::Clock::RealTime();
}

void CVManager::signUp(SignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signUp");
    std::shared_ptr<CVSign> sign = SignForSignIn(completion);
    if (!sign)
        return;
    // The callback holds a plain this, so the manager must outlive the request. The bookkeeping
    // comes before the completion, so the game already finds the new user key in place when it is
    // told of a success.
    sign->signUpWithAgreement([this, completion](const ResultPtr& result, const Text& userKey,
                                                 const Json::Value& tokens, const Json::Value& channel) {
        if (result && result->isSuccess())
            OnSignedIn(userKey, false, [this] { m_corvaneLog->signUp(); });
        if (completion)
            completion(result, userKey, tokens, channel);
    });
}

void CVManager::signIn(SignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signIn");
    std::shared_ptr<CVSign> sign = SignForSignIn(completion);
    if (!sign)
        return;
    sign->signIn([this, completion](const ResultPtr& result, const Text& userKey, const Json::Value& tokens,
                                    const Json::Value& channel) {
        if (result && result->isSuccess())
            OnSignedIn(userKey, true, [this] { m_corvaneLog->signIn(kPublisherChannel); });
        if (completion)
            completion(result, userKey, tokens, channel);
    });
}

void CVManager::channelSignIn_completion(const Text& channelCode, SignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "channelSignIn:" + channelCode.value_or("(null)"));
    // Code and mode must agree. Code "2" outside Kakao mode ends in "not kakao game", and "0"
    // inside it in "it is kakao game". Both refusals reach the completion before this method
    // returns, while an accepted sign-in is posted and answers later.
    if (IsKakaoCode(channelCode)) {
        if (!isKakaoMode())
            return FailSignIn(completion, result(CVResult::kInvalidArgument, "not kakao game"));
        port::MainThreadQueue::Post([this, completion] { SignInThroughKakao(completion); });
        return;
    }
    if (isKakaoMode()) {
        ResultPtr refused = result(CVResult::kInvalidArgument, "it is kakao game");
        CVDebugLog(kCVManagerClassName, __LINE__, "channelSignIn failed. - " + refused->description());
        return FailSignIn(completion, refused);
    }
    std::shared_ptr<CVSign> sign = SignForSignIn(completion);
    if (!sign)
        return;
    // Decided now and carried along, since the engine's reply is not used to find it: "0" or
    // "corvanes" gives the publisher's channel, "1" Facebook's.
    const std::string eventChannel = IsPublisherCode(channelCode) ? kPublisherChannel : kSocialChannel;
    // The closure holds its own reference to the engine, which keeps it alive until the posted
    // work has run.
    port::MainThreadQueue::Post([this, sign, channelCode, eventChannel, completion] {
        sign->signIn_completion(channelCode.value_or(""), [this, eventChannel, completion](
                                                              const ResultPtr& result, const Text& userKey,
                                                              const Json::Value& tokens, const Json::Value& channel) {
            if (result && result->isSuccess())
                OnSignedIn(userKey, true, [this, eventChannel] { m_corvaneLog->signIn(eventChannel); });
            if (completion)
                completion(result, userKey, tokens, channel);
        });
    });
}

// A failed Kakao sign-in still records the key it brought, for push and the reporter.
void CVManager::SignInThroughKakao(SignInCompletion completion)
{
    signInWithKakao([this, completion](const ResultPtr& result, const Text& userKey, const Json::Value& tokens) {
        m_userKey = userKey;
        sendUpdatePush();
        CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_userKey);
        // The event log is stricter than the steps above: it learns the key and writes the event
        // on success alone.
        if (result && result->isSuccess() && m_corvaneLog) {
            m_corvaneLog->setUserKey(m_userKey);
            m_corvaneLog->signIn(kKakaoChannel);
        }
        // Kakao's tokens go in the channel place, and the place for the engine's own tokens stays
        // null. A game that reads the third value finds nothing after a Kakao sign-in.
        if (completion)
            completion(result, userKey, Json::Value(), tokens);
    });
}

void CVManager::persistedSignIn(SignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "persistedSignIn");
    if (isKakaoMode())
        return PersistedSignInThroughKakao(completion);
    std::shared_ptr<CVSign> sign = SignForSignIn(completion);
    if (!sign)
        return;
    sign->persistedSignIn([this, completion](const ResultPtr& result, const Text& userKey, const Json::Value& tokens,
                                             const Json::Value& channel) {
        if (result && result->isSuccess()) {
            // A persisted sign-in is given no channel code, so the channel is told from the reply:
            // null channel data means the publisher's own account, other data a social one.
            const std::string eventChannel = channel.isNull() ? kPublisherChannel : kSocialChannel;
            OnSignedIn(userKey, true, [this, eventChannel] { m_corvaneLog->persistedSignIn(eventChannel); });
        }
        if (completion)
            completion(result, userKey, tokens, channel);
    });
}

// Unlike SignInThroughKakao, this records the key only on success, so a failed attempt leaves the
// former m_userKey in place.
void CVManager::PersistedSignInThroughKakao(SignInCompletion completion)
{
    persistedSignInWithKakao(
        [this, completion](const ResultPtr& result, const Text& userKey, const Json::Value& tokens) {
            if (result && result->isSuccess()) {
                m_userKey = userKey;
                sendUpdatePush();
                CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_userKey);
                if (m_corvaneLog) {
                    m_corvaneLog->setUserKey(m_userKey);
                    m_corvaneLog->persistedSignIn(kKakaoChannel);
                }
            }
            if (completion)
                completion(result, userKey, Json::Value(), tokens);
        });
}

// Both copies of the user key, stored and in memory, are cleared before the mode is looked at,
// whatever the outcome turns out to be. The blank stored key also makes the next sign-in register
// again, even for the same player: "" differs from the key it brings.
void CVManager::signOut_completion(const Text& option, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signOut");
    port::UserDefaults::Set(kPushUserKeyKey, "");
    m_userKey.reset();
    if (isKakaoMode()) {
        signOutWithKakao([this, completion](const ResultPtr& outcome) {
            if (outcome && outcome->isSuccess() && m_corvaneLog)
                m_corvaneLog->signOut();
            if (completion)
                completion(outcome);
        });
        return;
    }
    std::shared_ptr<CVSign> sign = signOrFail(completion);
    if (!sign)
        return;
    // The engine's sign-out returns its text at once, without a callback; it reaches the caller as
    // the message of the success result.
    const std::string accountId = sign->signOut(option);
    // m_userKey was reset above and this branch is outside Kakao mode, so PushUserKey gives no
    // user and the device info goes out without one.
    sendPushUpdateDeviceInfo(nullptr);
    m_loginDate.reset();
    if (m_corvaneLog)
        m_corvaneLog->signOut();
    if (completion)
        completion(result(CVResult::kSuccess, accountId));
}
