// The dispatcher's push registration: it registers the device token with the signed-in
// player's key and the push consent, repeats that only when something relevant changed
// since the last success (the push client's version, a failure, the country, the token
// or the user), lets the game switch pushes and read the service's setting, and sends
// in-game push messages. The user defaults "Corvanes.push.*" hold what decides it.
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
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"

namespace {

// The numbers run opposite to a bool: 0 allows and 1 refuses. A consent flag therefore has to be
// mapped to one of the two, as StoredAllowFlag does, and not cast.
constexpr int kAllowPush = 0;
constexpr int kRefusePush = 1;

using port::UserDefaults;
using Text = CVManager::Text;

// An absent text becomes a JSON null instead of "", so the difference between no value and an
// empty one is still there in what is handed on.
Json::Value Stored(const Text& text)
{
    return text ? Json::Value(*text) : Json::Value();
}

// The consent when the stored flag is absent counts as given.
int StoredAllowFlag()
{
    // The null test is needed because Flag() returns a bool, which cannot tell an absent entry
    // from a refusal. Without it a device that was never asked could register as refusing.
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

// In Kakao mode the push user is the adapter's user id, and there is none without an adapter;
// m_userKey is not consulted there. Outside Kakao mode it is m_userKey, so a caller that changes
// the user must set that before it registers.
Text CVManager::PushUserKey() const
{
    if (isKakaoMode())
        return m_kakaoAdapter ? m_kakaoAdapter->userId() : std::nullopt;
    return m_userKey;
}

// Creates the connector on first use and keeps it. Once one exists the argument has no effect, so
// the first successful caller decides which of the two forms is built. False means there is still
// no connector and m_pushController must not be used.
bool CVManager::MakePushController(bool withLaunchOptions)
{
    if (m_pushController)
        return true;
    const Text gameCode = CVConfiguration::sharedConfiguration()->gameCode();
    if (withLaunchOptions) {
        m_pushController =
            QCMConnector::initWithDictionary_gameCode_launchOptions(m_commonCs, gameCode, m_launchOptions);
        return m_pushController != nullptr;
    }
    m_pushController = QCMConnector::initWithDictionary_gameCode(m_commonCs, gameCode);
    // Key and vector only work as a pair: with one of them absent, neither is set.
    if (m_pushController && m_cryptoKey && m_cryptoInitVector)
        m_pushController->setCryptoOption_initVector(*m_cryptoKey, *m_cryptoInitVector);
    return m_pushController != nullptr;
}

std::string CVManager::PushCookieFromCookies() const
{
    return "PublicToken=" + getPublicToken().value_or("(null)");
}

// The checks run from the cheapest certain reason to the finest comparison, and the first that
// applies sends and returns, so one call registers at most once. Sign-in calls this after storing
// the new user key, because PushUserKey reads it outside Kakao mode.
void CVManager::sendUpdatePush()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendUpdatePush");
    const Text registered = UserDefaults::Text(kPushIdKey);
    const Text storedKey = UserDefaults::Text(kPushUserKeyKey);
    const Text version = UserDefaults::Text(kPushVersionKey);
    const Text userKey = PushUserKey();
    // The registrations in this class store the version on success, so an absent version means no
    // success is on record, and a different one means the push client was replaced since.
    if (IsEmpty(version) || *version != QCMConnector::getVersion())
        return sendUpdatePushInfo(userKey);
    // A failed sendUpdatePushInfo leaves "YES" here and its next success writes "NO", so a failure
    // is retried even when token and user are unchanged.
    if (UserDefaults::Text(kPushFailKey) == Text("YES"))
        return sendUpdatePushInfo(userKey);
    const Text locale = UserDefaults::Text(kPushLocaleKey);
    const Text country = DIV2Controller::getCountryCode();
    // The country is stored before sending. With "KR" stored and "US" now, "US" is written and the
    // device registers again. With nothing stored, the country is just noted and the token and
    // user checks below decide.
    if (IsEmpty(locale) || locale != country) {
        UserDefaults::Set(kPushLocaleKey, Stored(country));
        UserDefaults::Synchronize();
        if (!IsEmpty(locale))
            return sendUpdatePushInfo(userKey);
    }
    bool changed = true;
    // Without a registered id the user alone is compared, and an absent stored key counts as a
    // change. With one, a new token or another user is a change, but an empty stored key equals an
    // absent user. For id "A", token "A", stored key "" and no user, nothing is sent; a plain
    // comparison of "" with absent would register again on every call.
    if (IsEmpty(registered))
        changed = IsEmpty(storedKey) || storedKey != userKey;
    else
        changed = registered != m_deviceToken || (IsEmpty(storedKey) ? !IsEmpty(userKey) : storedKey != userKey);
    if (changed)
        sendUpdatePushInfo(userKey);
}

// Registers m_deviceToken, unlike the variant below, which takes the id from its caller. The
// outcome goes to the user defaults alone, where the next sendUpdatePush finds it.
void CVManager::sendUpdatePushInfo(const Text& userKey)
{
    const Text flag = UserDefaults::Text(kPushFlagKey);
    const bool consent = IsEmpty(flag) || *flag == "YES";
    if (IsEmpty(flag)) {
        UserDefaults::Set(kPushFlagKey, "YES");
        UserDefaults::Synchronize();
    }
    if (!MakePushController(true))
        return;
    // The callback keeps this copy, so it records the id that was really sent even if
    // m_deviceToken changes before the reply.
    const Text token = m_deviceToken;
    m_pushController->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        PushCookieFromCookies(), token, consent ? kAllowPush : kRefusePush, userKey,
        [token, userKey](const ResultPtr& outcome) {
            // A null outcome counts as a failure. The id, user and version then stay as the last
            // success left them, and just the failure mark changes.
            if (outcome && outcome->isSuccess()) {
                UserDefaults::Set(kPushIdKey, Stored(token));
                UserDefaults::Set(kPushUserKeyKey, Stored(userKey));
                UserDefaults::Set(kPushFailKey, "NO");
                UserDefaults::Set(kPushVersionKey, QCMConnector::getVersion());
            } else {
                UserDefaults::Set(kPushFailKey, "YES");
            }
            UserDefaults::Synchronize();
        });
}

// Sends the stored id again with the present consent and user. It uses a connector that already
// exists, creates none, and writes nothing to the user defaults.
void CVManager::sendPushUpdateDeviceInfo(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendPushUpdateDeviceInfo");
    if (!m_pushController)
        return;
    const Text registered = UserDefaults::Text(kPushIdKey);
    if (!registered) {
        ResultPtr missing = result(CVResult::kNotSupported, "RegistrationId is nil");
        CVDebugLog(kCVManagerClassName, __LINE__, "sendPushUpdateDeviceInfo failed. - " + missing->description());
        if (completion)
            completion(missing);
        return;
    }
    m_pushController->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        pushCookie(), registered, StoredAllowFlag(), PushUserKey(), completion);
}

// The user key goes out with every registration and is kept after a success, so a repeat
// with the same id and user sends nothing.
void CVManager::sendUpdatePushInfo_pushAllowFlag_completion(const Text& registrationId, int pushAllowFlag,
                                                            Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__,
               "sendUpdatePushInfo:" + Redacted(registrationId) + " pushAllowFlag:" + std::to_string(pushAllowFlag));
    if (IsEmpty(registrationId)) {
        if (completion)
            completion(result(CVResult::kInvalidArgument, "registrationId is nil"));
        return;
    }
    const Text userKey = PushUserKey();
    // Id, user and client version must all match the last success. An absent user key is excluded
    // explicitly, because two absent keys would compare equal and a device without a user would be
    // skipped.
    const bool unchanged = UserDefaults::Text(kPushIdKey) == registrationId && userKey &&
                           UserDefaults::Text(kPushUserKeyKey) == userKey &&
                           UserDefaults::Text(kPushVersionKey) == Text(QCMConnector::getVersion());
    if (unchanged) {
        if (completion)
            completion(result(CVResult::kSuccess, "Success"));
        return;
    }
    if (!MakePushController(false)) {
        pushOrFail(completion);
        return;
    }
    m_pushController->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        pushCookie(), registrationId, pushAllowFlag, userKey,
        [registrationId, userKey, completion](const ResultPtr& outcome) {
            // On failure the stored id is blanked. An empty id is refused at the top of this
            // method, so the blank can match no later request and the same id is sent again next
            // time.
            if (outcome && outcome->isSuccess()) {
                UserDefaults::Set(kPushIdKey, Stored(registrationId));
                UserDefaults::Set(kPushVersionKey, QCMConnector::getVersion());
                UserDefaults::Set(kPushUserKeyKey, Stored(userKey));
            } else {
                UserDefaults::Set(kPushIdKey, "");
            }
            if (completion)
                completion(outcome);
        });
}

// Prefers the id on record and falls back to m_deviceToken when there is none, for instance after
// a failure blanked it.
void CVManager::checkUpdatePush()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "checkUpdatePush");
    const Text registered = UserDefaults::Text(kPushIdKey);
    sendUpdatePushInfo_pushAllowFlag_completion(IsEmpty(registered) ? m_deviceToken : registered, StoredAllowFlag(),
                                                nullptr);
}

// The flag is stored first because sendPushUpdateDeviceInfo reads the consent back from the user
// defaults; the other order would send the old choice. The completion must be set, since the
// refusal calls it untested.
void CVManager::enablePushNotification_completion(bool allow, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, std::string("enablePushNotification:") + (allow ? "YES" : "NO"));
    if (!m_pushController)
        return completion(PushNotSupported());
    UserDefaults::Set(kPushFlagKey, allow ? "YES" : "NO");
    UserDefaults::Synchronize();
    sendPushUpdateDeviceInfo(completion);
}

// The false that comes with a refusal is a filler and not the service's setting, so the result has
// to be read first.
void CVManager::getPushNotification(FlagCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPushNotification");
    if (!m_pushController)
        return completion(PushNotSupported(), false);
    m_pushController->sendGetMobileDeviceInfo(completion);
}

void CVManager::sendPush_completion(const Json::Value& parameters, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendPush");
    if (!m_pushController)
        return completion(PushNotSupported());
    // The fields below are set by name, which needs an object: an array or a string is replaced by
    // an empty one. They are written after the copy, so they override entries of the same name
    // from the game.
    Json::Value message = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    const bool kakao = isKakaoMode();
    const bool adapter = kakao && m_kakaoAdapter;
    message["serviceCode"] = Stored(CVConfiguration::sharedConfiguration()->gameCode());
    message["userKey"] = Stored(m_userKey);
    message["channelCode"] = kakao ? "kakao" : "corvanes";
    Json::Value extra(Json::objectValue);
    // The three values go out in either mode. Outside Kakao mode they are empty strings; in it,
    // without an adapter, the version is filled and the other two are empty.
    extra["appId"] = adapter ? m_kakaoAdapter->clientId().value_or("") : "";
    extra["sdkVersion"] = kakao ? port::KakaoClient::Version() : "";
    extra["accessToken"] = adapter ? m_kakaoAdapter->accessToken().value_or("") : "";
    message["signExtraData"] = extra;
    m_pushController->sendPush_completion(message, completion);
}
