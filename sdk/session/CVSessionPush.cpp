// The dispatcher's push registration: it registers the device token with the signed-in
// player's key and the push consent, repeats that only when something relevant changed
// since the last success (the push client's version, a failure, the country, the token
// or the user), lets the game switch pushes and read the service's setting, and sends
// in-game push messages. The user defaults "Corvanes.push.*" hold what decides it.
#include "sdk/session/CVSessionPush.h"

#include "port/clients/KakaoClient.h"
#include "port/plist/UserDefaults.h"
#include "sdk/account/CVSign.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/OptionalText.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/push/QCMConnector.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"

namespace {

// The numbers run against a bool: 0 allows pushes and 1 refuses them, so a consent flag has to be
// mapped to these constants and cannot be passed on directly.
constexpr int kAllowPush = 0;
constexpr int kRefusePush = 1;

using port::UserDefaults;
using Text = CVManager::Text;

// Absent text becomes JSON null and not an empty string, so "no value" stays distinct from "".
Json::Value Stored(const Text& text)
{
    return text ? Json::Value(*text) : Json::Value();
}

// The consent when the stored flag is absent counts as given.
int StoredAllowFlag()
{
    // The isNull test tells a flag that was never stored from a stored refusal, so a player who
    // has made no choice yet counts as consenting.
    const bool consent =
        UserDefaults::Object(CVManager::kPushFlagKey).isNull() || UserDefaults::Flag(CVManager::kPushFlagKey);
    return consent ? kAllowPush : kRefusePush;
}

CVManager::ResultPtr PushNotSupported()
{
    return CVManager::result(CVResult::kNotSupported, "Push service is not supported");
}

// Registration ids are device tokens: only their length reaches the log.
std::string Redacted(const Text& token)
{
    return token ? "(" + std::to_string(token->size()) + " characters)" : "(null)";
}

} // namespace

CVSessionPush::CVSessionPush(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

// In Kakao mode the key comes from the adapter, and without an adapter there is none; the
// session's own user key is not used as a substitute.
Text CVSessionPush::PushUserKey() const
{
    if (m_manager.isKakaoMode())
        return m_state.kakaoAdapter ? m_state.kakaoAdapter->userId() : std::nullopt;
    return m_state.userKey;
}

// The controller is made once and kept in the shared state. A later call returns the existing one
// whatever its argument, so the first caller decides how it is built.
bool CVSessionPush::MakePushController(bool withLaunchOptions)
{
    if (m_state.pushController)
        return true;
    const Text gameCode = CVConfiguration::sharedConfiguration()->gameCode();
    if (withLaunchOptions) {
        m_state.pushController =
            QCMConnector::initWithDictionary_gameCode_launchOptions(m_state.commonCs, gameCode, m_state.launchOptions);
        return m_state.pushController != nullptr;
    }
    m_state.pushController = QCMConnector::initWithDictionary_gameCode(m_state.commonCs, gameCode);
    // The key and the vector are useful only as a pair; while either is absent, the crypto option
    // is not set.
    if (m_state.pushController && m_state.cryptoKey && m_state.cryptoInitVector)
        m_state.pushController->setCryptoOption_initVector(*m_state.cryptoKey, *m_state.cryptoInitVector);
    return m_state.pushController != nullptr;
}

// Without a public token the cookie still goes out, as the literal text "PublicToken=(null)".
std::string CVSessionPush::PushCookieFromCookies() const
{
    return "PublicToken=" + m_manager.getPublicToken().value_or("(null)");
}

// The tests run in order and the first that finds a reason sends and returns, so one call sends at
// most one registration.
void CVSessionPush::sendUpdatePush()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendUpdatePush");
    const Text registered = UserDefaults::Text(CVManager::kPushIdKey);
    const Text storedKey = UserDefaults::Text(CVManager::kPushUserKeyKey);
    const Text version = UserDefaults::Text(CVManager::kPushVersionKey);
    const Text userKey = PushUserKey();
    // A missing stored version counts as a change, so a device that has never registered
    // successfully sends here.
    if (IsEmpty(version) || *version != QCMConnector::getVersion())
        return sendUpdatePushInfo(userKey);
    if (UserDefaults::Text(CVManager::kPushFailKey) == Text("YES"))
        return sendUpdatePushInfo(userKey);
    const Text locale = UserDefaults::Text(CVManager::kPushLocaleKey);
    const Text country = DIV2Controller::getCountryCode();
    // A stored country that differs from the current one is replaced and causes a registration:
    // "KR" stored and "US" now sends. With no country stored, it is only recorded and the token
    // and user tests below decide.
    if (IsEmpty(locale) || locale != country) {
        // The new country is saved before the request is answered. If that request fails, the
        // stored failure flag, not the country, causes the next attempt.
        UserDefaults::Set(CVManager::kPushLocaleKey, Stored(country));
        UserDefaults::Synchronize();
        if (!IsEmpty(locale))
            return sendUpdatePushInfo(userKey);
    }
    bool changed = true;
    // Without a registered id only the user matters, and a missing stored key means sending. With
    // one, a new token is enough. If no user was stored, a user who is now present counts as a
    // change, but still having no user does not, so a signed-out device does not register again on
    // each call.
    if (IsEmpty(registered))
        changed = IsEmpty(storedKey) || storedKey != userKey;
    else
        changed = registered != m_state.deviceToken || (IsEmpty(storedKey) ? !IsEmpty(userKey) : storedKey != userKey);
    if (changed)
        sendUpdatePushInfo(userKey);
}

void CVSessionPush::sendUpdatePushInfo(const Text& userKey)
{
    const Text flag = UserDefaults::Text(CVManager::kPushFlagKey);
    // An empty flag is taken as consent and then written as "YES", so that later reads find an
    // explicit value.
    const bool consent = IsEmpty(flag) || *flag == "YES";
    if (IsEmpty(flag)) {
        UserDefaults::Set(CVManager::kPushFlagKey, "YES");
        UserDefaults::Synchronize();
    }
    if (!MakePushController(true))
        return;
    const Text token = m_state.deviceToken;
    // The token and user key are captured by value, so what is saved after success is what was
    // sent, even if the session has moved to another user meanwhile.
    m_state.pushController->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        PushCookieFromCookies(), token, consent ? kAllowPush : kRefusePush, userKey,
        [token, userKey](const ResultPtr& outcome) {
            if (outcome && outcome->isSuccess()) {
                // These four values are what sendUpdatePush compares next time. After a failure
                // only the failure flag changes, which is enough to make the next sendUpdatePush
                // try again.
                UserDefaults::Set(CVManager::kPushIdKey, Stored(token));
                UserDefaults::Set(CVManager::kPushUserKeyKey, Stored(userKey));
                UserDefaults::Set(CVManager::kPushFailKey, "NO");
                UserDefaults::Set(CVManager::kPushVersionKey, QCMConnector::getVersion());
            } else {
                UserDefaults::Set(CVManager::kPushFailKey, "YES");
            }
            UserDefaults::Synchronize();
        });
}

void CVSessionPush::sendPushUpdateDeviceInfo(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendPushUpdateDeviceInfo");
    if (!m_state.pushController)
        return;
    // This sends the id that was last registered, not the current device token, and saves nothing
    // itself; it passes the stored consent on for an existing registration.
    const Text registered = UserDefaults::Text(CVManager::kPushIdKey);
    if (!registered) {
        ResultPtr missing = CVManager::result(CVResult::kNotSupported, "RegistrationId is nil");
        CVDebugLog(kCVManagerClassName, __LINE__, "sendPushUpdateDeviceInfo failed. - " + missing->description());
        if (completion)
            completion(missing);
        return;
    }
    m_state.pushController->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        m_manager.pushCookie(), registered, StoredAllowFlag(), PushUserKey(), completion);
}

// The user key goes out with every registration and is kept after a success, so a repeat
// with the same id and user sends nothing.
void CVSessionPush::sendUpdatePushInfo_pushAllowFlag_completion(const Text& registrationId, int pushAllowFlag,
                                                                Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__,
               "sendUpdatePushInfo:" + Redacted(registrationId) + " pushAllowFlag:" + std::to_string(pushAllowFlag));
    if (IsEmpty(registrationId)) {
        if (completion)
            completion(CVManager::result(CVResult::kInvalidArgument, "registrationId is nil"));
        return;
    }
    const Text userKey = PushUserKey();
    // A missing user key rules out "unchanged", so a registration without a user is sent each
    // time. The stored version is compared too, so a new push client registers again even with the
    // same id and user.
    const bool unchanged = UserDefaults::Text(CVManager::kPushIdKey) == registrationId && userKey &&
                           UserDefaults::Text(CVManager::kPushUserKeyKey) == userKey &&
                           UserDefaults::Text(CVManager::kPushVersionKey) == Text(QCMConnector::getVersion());
    if (unchanged) {
        if (completion)
            completion(CVManager::result(CVResult::kSuccess, "Success"));
        return;
    }
    // When no controller can be made, the completion is handed to pushOrFail, so it must not be
    // called here as well.
    if (!MakePushController(false)) {
        m_manager.pushOrFail(completion);
        return;
    }
    m_state.pushController->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        m_manager.pushCookie(), registrationId, pushAllowFlag, userKey,
        [registrationId, userKey, completion](const ResultPtr& outcome) {
            if (outcome && outcome->isSuccess()) {
                UserDefaults::Set(CVManager::kPushIdKey, Stored(registrationId));
                UserDefaults::Set(CVManager::kPushVersionKey, QCMConnector::getVersion());
                UserDefaults::Set(CVManager::kPushUserKeyKey, Stored(userKey));
            } else {
                // Emptying the stored id makes the next call go out: this method turns away an
                // empty id, so "" can never match the one it is given.
                UserDefaults::Set(CVManager::kPushIdKey, "");
            }
            // The completion may be empty, as it is when checkUpdatePush calls, and calling an
            // empty std::function would throw.
            if (completion)
                completion(outcome);
        });
}

void CVSessionPush::checkUpdatePush()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "checkUpdatePush");
    const Text registered = UserDefaults::Text(CVManager::kPushIdKey);
    // The id already registered is preferred, and the current device token serves only when none
    // is stored. If both are missing, the called method rejects the empty id and nothing is sent.
    sendUpdatePushInfo_pushAllowFlag_completion(IsEmpty(registered) ? m_state.deviceToken : registered,
                                                StoredAllowFlag(), nullptr);
}

void CVSessionPush::enablePushNotification_completion(bool allow, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, std::string("enablePushNotification:") + (allow ? "YES" : "NO"));
    if (!m_state.pushController)
        return completion(PushNotSupported());
    // The flag has to be stored before the call below, which reads the consent back from the user
    // defaults and is not given it as an argument.
    UserDefaults::Set(CVManager::kPushFlagKey, allow ? "YES" : "NO");
    UserDefaults::Synchronize();
    sendPushUpdateDeviceInfo(completion);
}

void CVSessionPush::getPushNotification(FlagCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPushNotification");
    if (!m_state.pushController)
        return completion(PushNotSupported(), false);
    m_state.pushController->sendGetMobileDeviceInfo(completion);
}

void CVSessionPush::sendPush_completion(const Json::Value& parameters, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendPush");
    if (!m_state.pushController)
        return completion(PushNotSupported());
    // The message is built on a copy of the caller's fields. The keys set below replace any of the
    // same name, so a game cannot supply its own "userKey" or "channelCode".
    Json::Value message = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    const bool kakao = m_manager.isKakaoMode();
    // True only in Kakao mode with an adapter present. Otherwise the app id and access token are
    // sent as empty strings, so "signExtraData" has the same three keys in every case.
    const bool adapter = kakao && m_state.kakaoAdapter;
    message["serviceCode"] = Stored(CVConfiguration::sharedConfiguration()->gameCode());
    message["userKey"] = Stored(m_state.userKey);
    message["channelCode"] = kakao ? "kakao" : "corvanes";
    Json::Value extra(Json::objectValue);
    extra["appId"] = adapter ? m_state.kakaoAdapter->clientId().value_or("") : "";
    extra["sdkVersion"] = kakao ? port::KakaoClient::Version() : "";
    extra["accessToken"] = adapter ? m_state.kakaoAdapter->accessToken().value_or("") : "";
    message["signExtraData"] = extra;
    m_state.pushController->sendPush_completion(message, completion);
}
