/*
 * Talks to the push service for one game: registers the device, asks for its push setting, sends
 * in-game pushes and logs launches. A connector is made straight from a configuration object, or
 * by a chain that fetches the configuration, then the security key, and only then hands the
 * connector over. The key and vector encipher the device key and access token, and without them
 * the operations that need them end with "No security". Replies arrive in callbacks that hold the
 * connector, become a CVResult in the helpers below and go to the caller's completion.
 */
#include "sdk/push/QCMConnector.h"

#include "port/app/RemoteNotifications.h"
#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/plist/PropertyList.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/device/Crypto.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/core/net/CVURLConnection.h"
#include "sdk/push/CVGetMobileDeviceInfo_Req.h"
#include "sdk/push/CVPushInfo.h"
#include "sdk/push/CVPushLog.h"
#include "sdk/push/CVUpdatePushInfo_Req.h"

#include <algorithm>

#include <cctype>

namespace {

constexpr const char* kClassName = "QCMConnector";
constexpr size_t kCipherBlockBytes = 16;

using Body = std::optional<std::vector<uint8_t>>;
using ResultPtr = std::shared_ptr<CVResult>;

ResultPtr Result(int32_t code, const std::string& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

ResultPtr Success()
{
    return Result(CVResult::kSuccess, "Success");
}

// The service's own code survives only in the message: code 7 gives a result with kRequestFailed
// and the text "Error code: 7".
ResultPtr ServiceError(int32_t code)
{
    return Result(CVResult::kRequestFailed, "Error code: " + std::to_string(code));
}

// Also used when a reply came but lacked the expected members. The caller then still gets
// kRequestTimeout, and the platform log shows error 0.
ResultPtr NoUsableReply(const char* request, int errorCode)
{
    port::PlatformLog::Write(
        (std::string("QCMConnector : no usable reply to the ") + request + " (error " + std::to_string(errorCode) + ")")
            .c_str());
    return Result(CVResult::kRequestTimeout, "Request time out");
}

ResultPtr NoSecurity()
{
    return Result(CVResult::kRequestFailed, "No security");
}

using CVJson::TextOf;

// The reply as a JSON object; null when there is none.
Json::Value ReplyObject(const Body& body, int errorCode)
{
    if (errorCode != 0 || !body)
        return Json::Value();
    Json::Value reply = Custom::parsingByJson(std::string(body->begin(), body->end()));
    // An array or plain value becomes null here, because callers use isMember, which JsonCpp
    // allows on an object or null only. On null it is false, so callers need no separate test.
    return reply.isObject() ? reply : Json::Value();
}

// Success needs an explicit "errorCode" of 0. A reply without that member counts as no usable
// reply, not as success.
ResultPtr RegistrationResult(const Body& body, int errorCode)
{
    const Json::Value reply = ReplyObject(body, errorCode);
    if (!reply.isMember("errorCode"))
        return NoUsableReply("registration", errorCode);
    const int32_t code = Custom::intValue(reply["errorCode"]);
    return code != 0 ? ServiceError(code) : Success();
}

// A non-zero "errorCode" decides first; else a "device" object, allowed when its
// "PushAllowFlag" is 0.
void DeliverSetting(const Body& body, int errorCode, const QCMConnector::SettingCompletion& completion)
{
    const Json::Value reply = ReplyObject(body, errorCode);
    ResultPtr result;
    bool allowed = false;
    // A missing code counts as 0, so {"device": {"PushAllowFlag": 0}} gives success and allowed.
    // With "errorCode": 5 beside it the device is not looked at, and the result is an error with
    // allowed false.
    const int32_t code = reply.isMember("errorCode") ? Custom::intValue(reply["errorCode"]) : 0;
    if (code != 0) {
        result = ServiceError(code);
    } else if (reply.isMember("device")) {
        const Json::Value& device = reply["device"];
        // The member must be present as well as 0. Otherwise a device without the flag would read
        // as 0 and count as allowed.
        allowed =
            device.isObject() && device.isMember("PushAllowFlag") && Custom::intValue(device["PushAllowFlag"]) == 0;
        result = Success();
    } else {
        result = NoUsableReply("push-setting query", errorCode);
    }
    if (completion)
        completion(result, allowed);
}

// Lets callers pass an empty completion: calling an empty function object directly would throw.
void Complete(const QCMConnector::Completion& completion, const ResultPtr& result)
{
    if (completion)
        completion(result);
}

std::string LowerHex(const std::vector<uint8_t>& bytes)
{
    std::string hex = Crypto::toHexString(bytes);
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char may hold.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::tolower(c); });
    return hex;
}

// Only missing or null values are caught; an empty text or an empty receiver list passes.
bool LacksPushParameter(const Json::Value& params)
{
    if (!params.isObject())
        return true;
    for (const char* key : {"serviceCode", "userKey", "message", "to"})
        if (params[key].isNull())
            return true;
    return false;
}

// The name is compared without regard to case. An absent or different name gives "0".
std::string ChannelCodeOf(const Json::Value& channelCode)
{
    std::string name = TextOf(channelCode).value_or("");
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "kakao" ? "1" : "0";
}

} // namespace

std::string QCMConnector::getVersion()
{
    return kVersion;
}

// The object test must stay first, as the lookups by name are errors on an array or plain value.
// Only presence is checked, not that the values are usable addresses.
bool QCMConnector::checkingConfig(const Json::Value& configuration)
{
    return configuration.isObject() && !configuration["push_url"].isNull() && !configuration["game_log_url"].isNull();
}

// Gives null for an unfit configuration or an empty game code. The connector has no key or vector
// yet: getSecurityKey_completion or setCryptoOption_initVector must run before requests that
// encipher.
std::shared_ptr<QCMConnector> QCMConnector::initWithDictionary_gameCode(const Json::Value& configuration,
                                                                        const Text& gameCode)
{
    if (!checkingConfig(configuration) || !gameCode || gameCode->empty())
        return nullptr;
    std::shared_ptr<QCMConnector> connector(new QCMConnector());
    connector->m_urlDictionary = configuration;
    connector->m_gameCode = *gameCode;
    return connector;
}

// Reports the launch at once from the options passed in and leaves the ones saved in the user
// defaults alone. Nothing is reported when the connector could not be made.
std::shared_ptr<QCMConnector> QCMConnector::initWithDictionary_gameCode_launchOptions(const Json::Value& configuration,
                                                                                      const Text& gameCode,
                                                                                      const Json::Value& launchOptions)
{
    std::shared_ptr<QCMConnector> connector = initWithDictionary_gameCode(configuration, gameCode);
    if (connector)
        ReportLaunch(launchOptions, connector->m_gameCode, connector->ConfigurationText("game_log_url"));
    return connector;
}

// The completion must be set: this chain calls it directly, not through Complete. It gets a
// connector on success only, and null with every failure.
void QCMConnector::initWithConfig_completion(const Text& fileName, ConfigCompletion completion)
{
    if (!fileName || fileName->empty()) {
        completion(Result(CVResult::kInvalidArgument, "File name is empty"), nullptr);
        return;
    }
    std::shared_ptr<QCMConnector> connector(new QCMConnector());
    const std::string name = *fileName;
    // The callback holds the only reference to the new connector, which keeps it alive during the
    // fetch. FinishConfiguration also relies on that shared ownership for its shared_from_this.
    DIV2Controller::getCommonCs_completion(
        name, [connector, name, completion](bool success, const Json::Value& configuration) {
            if (!success)
                completion(Result(CVResult::kRequestFailed, "Fail to get config(CommonCS)"), nullptr);
            else if (!checkingConfig(configuration))
                completion(Result(CVResult::kRequestFailed, "Fail to get sign url config, has no all urls"), nullptr);
            else
                connector->FinishConfiguration(name, configuration, completion);
        });
}

// Second step of the chain, run once the configuration has passed checkingConfig. The saved launch
// is reported before the key is fetched, so a failing key does not lose it.
void QCMConnector::FinishConfiguration(const std::string& fileName, const Json::Value& configuration,
                                       ConfigCompletion completion)
{
    const Json::Value launchOptions = port::UserDefaults::Object(kLaunchOptionsKey);
    if (launchOptions.isObject() && !launchOptions.empty()) {
        // The game code and log address come from the file and the argument, because m_gameCode
        // and m_urlDictionary are not filled until the key has arrived.
        ReportLaunch(launchOptions, getGameCode(fileName).value_or(""), TextOf(configuration["game_log_url"]));
        // Reported once: a later set-up must not report the same launch again.
        port::UserDefaults::Remove(kLaunchOptionsKey);
        port::UserDefaults::Synchronize();
    }
    std::shared_ptr<QCMConnector> self = shared_from_this();
    getSecurityKey_completion(fileName, [self, fileName, configuration, completion](const ResultPtr& result) {
        if (!result->isSuccess()) {
            completion(Result(CVResult::kRequestFailed, "Fail to get config (SecurityKey)"), nullptr);
            return;
        }
        // Set before the completion runs, so the caller receives a connector with its game code,
        // addresses and key in place. A file without a "gamecode" leaves the code empty and does
        // not fail the set-up.
        self->m_gameCode = getGameCode(fileName).value_or("");
        self->m_urlDictionary = configuration;
        completion(Success(), self);
    });
}

// Reads the property list named after the configuration file in the application bundle. Absent
// when the file cannot be read or has no such entry.
QCMConnector::Text QCMConnector::getGameCode(const std::string& fileName)
{
    std::optional<Json::Value> list = port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + fileName + ".plist");
    return list ? CVJson::MemberText(*list, "gamecode") : std::nullopt;
}

// Fetches the key and vector and stores them before completing, so the completion may send
// requests straight away.
void QCMConnector::getSecurityKey_completion(const std::string& fileName, Completion completion)
{
    std::shared_ptr<QCMConnector> self = shared_from_this();
    DIV2Controller::getSecurity_completion(fileName, [self, completion](bool success, const Text& key, const Text& iv) {
        // Key and vector count only as a pair. When one is missing neither is stored, and any
        // earlier pair stays.
        if (!success || !key || !iv) {
            Complete(completion, NoSecurity());
            return;
        }
        self->setCryptoOption_initVector(*key, *iv);
        Complete(completion, Success());
    });
}

void QCMConnector::setCryptoOption_initVector(const std::string& cryptoKey, const std::string& cryptoInitVector)
{
    m_cryptoKey = cryptoKey;
    m_cryptoInitVector = cryptoInitVector;
}

// False means nothing was sent and the completion has already run with the reason. True means the
// request was handed over; the outcome comes through the completion.
bool QCMConnector::sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
    const Text& cookie, const Text& registrationId, int32_t pushAllowFlag, const Text& userKey, Completion completion)
{
    // RegistrationBody reports its own failure, so completing here again would call the caller
    // twice.
    std::optional<std::string> body = RegistrationBody(registrationId, pushAllowFlag, userKey, completion);
    if (!body)
        return false;
    std::shared_ptr<QCMConnector> self = shared_from_this();
    // Wraps the caller's completion to log the registration first. A refused or failed
    // registration is passed on without a log record.
    return sendPushRequest_token_completion(*body, cookie, [self, userKey, completion](const ResultPtr& result) {
        if (result->isSuccess())
            CVPushLog::updatePush_userKey_url(self->m_gameCode, userKey, self->ConfigurationText("game_log_url"));
        Complete(completion, result);
    });
}

// The caller's completion goes through unwrapped, so unlike the variant with a user key this one
// writes no game-log record.
bool QCMConnector::sendUpdatePushInfo_registrationId_pushAllowFlag_completion(const Text& cookie,
                                                                              const Text& registrationId,
                                                                              int32_t pushAllowFlag,
                                                                              Completion completion)
{
    std::optional<std::string> body = RegistrationBody(registrationId, pushAllowFlag, std::nullopt, completion);
    return body && sendPushRequest_token_completion(*body, cookie, completion);
}

// Takes the raw token bytes and registers them as lower-case hexadecimal: the bytes 0A FF become
// "0aff".
bool QCMConnector::sendUpdatePushInfo_deviceToken_pushAllowFlag_userKey_completion(
    const Text& cookie, const std::optional<std::vector<uint8_t>>& deviceToken, int32_t pushAllowFlag,
    const Text& userKey, Completion completion)
{
    if (!deviceToken || deviceToken->empty()) {
        CVDebugLog(kClassName, __LINE__, "Error : deviceToken is nil.");
        Complete(completion, Result(CVResult::kInvalidArgument, "deviceToken is nil"));
        return false;
    }
    return sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(cookie, LowerHex(*deviceToken),
                                                                              pushAllowFlag, userKey, completion);
}

// Checks the input, enciphers the device key and returns the JSON body. When it returns nothing it
// has already called the completion, so callers must only stop.
std::optional<std::string> QCMConnector::RegistrationBody(const Text& registrationId, int32_t pushAllowFlag,
                                                          const Text& userKey, const Completion& completion) const
{
    if (!registrationId || registrationId->empty()) {
        CVDebugLog(kClassName, __LINE__, "Error : registrationId is nil.");
        Complete(completion, Result(CVResult::kInvalidArgument, "RegistrationId is nil"));
        return std::nullopt;
    }
    std::optional<std::string> deviceKey = Encipher(GetUniqueDeviceKey::getUniqueDeviceKey());
    if (!deviceKey) {
        Complete(completion, NoSecurity());
        return std::nullopt;
    }
    // The game code serves as the record's service code, and sendGetMobileDeviceInfo asks with the
    // same one. The two must stay alike for the query to name the same registration.
    const CVPushInfo info = CVPushInfo::initWithRegistraionId_deviceKey_serviceCode_flag_userKey(
        *registrationId, *deviceKey, m_gameCode, pushAllowFlag, userKey);
    return CVUpdatePushInfo_Req::initWithData(info).getJsonString().value_or("");
}

// Posts a ready body and does not check the key or vector, since the device key inside is already
// enciphered. The cookie header is added only when a cookie is given.
bool QCMConnector::sendPushRequest_token_completion(const std::string& body, const Text& cookie, Completion completion)
{
    std::shared_ptr<CVRequest> request =
        CVRequest::initWithUrl(ConfigurationText("push_url").value_or("") + "/v2/devices");
    request->setParams({{"", body}});
    request->setContentType(std::string("application/json"));
    if (cookie)
        request->setHeaders({{"Cookie", *cookie}});
    // The callback does not use the connector, but its copy of the pointer keeps it alive as long
    // as the callback is held.
    std::shared_ptr<QCMConnector> self = shared_from_this();
    CVURLConnection::initWithRequest(request)->setEvent(
        [self, completion](const Body& reply, const Json::Value&, int errorCode) {
            Complete(completion, RegistrationResult(reply, errorCode));
        });
    return true;
}

// Without a usable key and vector the completion runs at once with allowed false, and the result
// is false. Otherwise the answer comes later through DeliverSetting.
bool QCMConnector::sendGetMobileDeviceInfo(SettingCompletion completion)
{
    std::optional<std::string> deviceKey = Encipher(GetUniqueDeviceKey::getUniqueDeviceKey());
    if (!deviceKey) {
        if (completion)
            completion(NoSecurity(), false);
        return false;
    }
    return sendGetPushInfoRequest_completion(CVGetMobileDeviceInfo_Req::initWithData_deviceKey(m_gameCode, *deviceKey),
                                             completion);
}

bool QCMConnector::sendGetPushInfoRequest_completion(const CVGetMobileDeviceInfo_Req& query,
                                                     SettingCompletion completion)
{
    std::shared_ptr<CVRequest> request =
        CVRequest::initWithUrl_method(ConfigurationText("push_url").value_or("") + "/v2/devices", std::string("GET"));
    // These names and values travel as request parameters, unlike the registration, which passes
    // one JSON text under an empty name.
    request->setParams({{"serviceCode", query.serviceCode()}, {"deviceKey", query.deviceKey()}});
    std::shared_ptr<QCMConnector> self = shared_from_this();
    CVURLConnection::initWithRequest(request)->setEvent(
        [self, completion](const Body& reply, const Json::Value&, int errorCode) {
            DeliverSetting(reply, errorCode, completion);
        });
    return true;
}

// The four required values are checked first, then the key and vector, each failure ending in one
// completion. The key is required even when the parameters hold no access token.
void QCMConnector::sendPush_completion(const Json::Value& params, Completion completion)
{
    if (LacksPushParameter(params)) {
        Complete(completion, Result(CVResult::kInvalidArgument, "parmas is nil"));
        return;
    }
    if (!HasSecurity()) {
        Complete(completion, NoSecurity());
        return;
    }
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        ConfigurationText("push_url").value_or("") + "/messages/ingame", std::string("POST"));
    request->setParams({{"", Custom::getJsonString(PushBody(params)).value_or("")}});
    request->setContentType(std::string("application/json"));
    std::shared_ptr<QCMConnector> self = shared_from_this();
    // The parameters are captured by value because the receivers and sender are needed again after
    // this method has returned.
    CVURLConnection::initWithRequest(request)->setEvent(
        [self, params, completion](const Body&, const Json::Value&, int errorCode) {
            // Only the transfer error decides the result; the reply's body is not read.
            if (errorCode != 0) {
                port::PlatformLog::Write(
                    ("QCMConnector : the in-game push was not sent (error " + std::to_string(errorCode) + ")").c_str());
                Complete(completion, Result(CVResult::kNetworkUnavailable, "Network unavailable"));
                return;
            }
            // The caller hears of the success before the records are sent, so logging has no part
            // in the result.
            Complete(completion, Success());
            const Text sender = TextOf(params["userKey"]);
            const Text logUrl = self->ConfigurationText("game_log_url");
            // One record for each entry of "to", each naming the same sender: three receivers give
            // three records.
            for (const Json::Value& receiver : params["to"])
                CVPushLog::sendPush_game_userKey_url(receiver, self->m_gameCode, sender, logUrl);
        });
}

// Maps the caller's names to the service's: "message" becomes "payload" and "to" becomes
// "targetUserList". The required values are copied as they are, since sendPush_completion has
// checked their presence.
Json::Value QCMConnector::PushBody(const Json::Value& params) const
{
    Json::Value body(Json::objectValue);
    body["senderType"] = 0;
    body["serviceCode"] = params["serviceCode"];
    body["userKey"] = params["userKey"];
    body["payload"] = params["message"];
    body["targetUserList"] = params["to"];
    // A missing date is sent as empty text, so the key is present in the body either way.
    body["reserveDate"] = params["reserveDate"].isNull() ? Json::Value("") : params["reserveDate"];
    body["channelCode"] = ChannelCodeOf(params["channelCode"]);
    body["signExtraData"] = SignExtraData(params["signExtraData"]);
    return body;
}

// "client_id", "sdkver" and the enciphered "accessToken", in that order, up to the first
// value the extra data lacks.
Json::Value QCMConnector::SignExtraData(const Json::Value& extra) const
{
    Json::Value signData(Json::objectValue);
    // The chain stops at the first gap: with "appId" and "accessToken" but no "sdkVersion", only
    // "client_id" is sent. Without "appId" the result is an empty object.
    if (!extra.isObject() || extra["appId"].isNull())
        return signData;
    signData["client_id"] = extra["appId"];
    if (extra["sdkVersion"].isNull())
        return signData;
    signData["sdkver"] = extra["sdkVersion"];
    const Text accessToken = TextOf(extra["accessToken"]);
    // The token leaves only in enciphered form; if that fails, empty text is sent in its place,
    // not the plain token.
    if (accessToken)
        signData["accessToken"] = Encipher(*accessToken).value_or("");
    return signData;
}

// Asks for badge, sound and alert notifications and keeps the launch options for later, as no
// connector is needed at this point. FinishConfiguration reads and removes them.
bool QCMConnector::application_didFinishLaunchingWithOptions(const Json::Value& launchOptions)
{
    port::RemoteNotifications::RegisterForRemoteNotificationTypes(
        port::RemoteNotifications::kBadge | port::RemoteNotifications::kSound | port::RemoteNotifications::kAlert);
    // An ordinary launch without options writes nothing, so options saved earlier and not yet
    // reported stay in place.
    if (launchOptions.isObject() && !launchOptions.empty()) {
        port::UserDefaults::Set(kLaunchOptionsKey, launchOptions);
        port::UserDefaults::Synchronize();
    }
    return true;
}

void QCMConnector::ReportLaunch(const Json::Value& launchOptions, const std::string& gameCode, const Text& logUrl)
{
    if (!launchOptions.isObject() || launchOptions.empty())
        return;
    // This key belongs to RemoteNotifications and finds the push message inside the options. The
    // connector's own kLaunchOptionsKey names the user-defaults entry that holds the options as a
    // whole.
    const Json::Value& notification = launchOptions[port::RemoteNotifications::kLaunchOptionsKey];
    const int32_t pushId = Custom::intValue(CVJson::Member(notification, "pushId"));
    CVPushLog::receivePushExecute_game_userKey_url(pushId, gameCode, std::nullopt, logUrl);
}

// Both texts are hexadecimal and are measured after decoding: 32 digits give 16 bytes and pass, 30
// digits give 15 and fail. The tests for presence come first, as the lengths read the optionals.
bool QCMConnector::HasSecurity() const
{
    return m_cryptoKey && m_cryptoInitVector && Crypto::dataFromHexString(*m_cryptoKey).size() >= kCipherBlockBytes &&
           Crypto::dataFromHexString(*m_cryptoInitVector).size() >= kCipherBlockBytes;
}

// Enciphers the text and returns it as hexadecimal, in the letter case toHexString gives. Absent
// when the key or vector is unfit or the cipher fails, which callers must handle.
std::optional<std::string> QCMConnector::Encipher(const std::string& text) const
{
    if (!HasSecurity())
        return std::nullopt;
    std::optional<std::vector<uint8_t>> cipher = Crypto::AES256EncryptWithKey_initializationVector(
        std::vector<uint8_t>(text.begin(), text.end()), *m_cryptoKey, *m_cryptoInitVector);
    return cipher ? std::optional<std::string>(Crypto::toHexString(*cipher)) : std::nullopt;
}

// The dictionary is null until set-up is complete. In a const method JsonCpp's lookup gives a null
// value for a missing key and adds nothing, so reading early does not change the configuration.
QCMConnector::Text QCMConnector::ConfigurationText(const char* key) const
{
    return TextOf(m_urlDictionary[key]);
}
