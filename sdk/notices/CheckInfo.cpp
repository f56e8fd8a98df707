/*
 * Reports an account number, a second id, the system version and the device model to a log
 * service, but only when they differ from the set last recorded in the user defaults. Run leads
 * the way: stored permission, change test, key request, recording of the outcome, then encryption
 * and sending. Each stage can end the run silently, as nothing is returned to the caller. Both
 * requests are synchronous, so the calling thread waits for them. State between runs lives in the
 * user defaults alone.
 */
#include "sdk/notices/CheckInfo.h"

#include "port/core/DeviceInfo.h"
#include "port/core/Settings.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpRequest.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/device/Crypto.h"
#include "sdk/core/net/CVWebDomain.h"

#include <json/value.h>

#include <vector>

namespace {

// Names both the stored permission and the key service's reply entry that it comes from.
constexpr const char* kOpen = "open";
constexpr const char* kLogData = "logData";
// These four names serve as single defaults entries and as fields of the logData record; renaming
// one makes records already stored fail to match, which causes a new report.
constexpr const char* kAccountNumber = "cn";
constexpr const char* kKakaoId = "kakaoId";
constexpr const char* kOsVersion = "osVer";
constexpr const char* kDeviceModel = "deviceModel";
constexpr const char* kAllowed = "true";
constexpr const char* kKeyPath = "/v2/commonCs/getKey?serviceCode=account&localeCode=ko_kr&version=common&zone=real";

using Text = CheckInfo::Text;

// The four values of one run, in the order the defaults and the record list them.
struct Values {
    std::string accountNumber;
    std::string kakaoId;
    std::string osVer;
    std::string deviceModel;
};

// What the key service answered: the cipher key, the vector and the permission.
struct KeyReply {
    // Each stays absent when the reply has no entry for it, which differs from an empty text.
    Text key;
    Text iv;
    Text open;
};

// The path begins with a slash, so a configured base address must not end with one.
std::string KeyServiceUrl()
{
    const std::string fallback = "https://mapi." + CVWebDomain();
    return port::Settings::GetString("account_key_service_url", fallback.c_str()) + kKeyPath;
}

// A configured address is used whole, with nothing appended.
std::string LogUrl()
{
    const std::string fallback = "http://log." + CVWebDomain() + "/";
    return port::Settings::GetString("account_log_url", fallback.c_str());
}

using CVJson::TextOf;

// "true", the empty text or no entry let the report run; anything else stops it.
bool PermissionAllows()
{
    const Json::Value open = port::UserDefaults::Object(kOpen);
    // No entry is the state before the key service has first answered, so the run must go on to
    // ask it. A stored refusal ends later runs here, before any request.
    if (open.isNull())
        return true;
    return open.isString() && (open.asString().empty() || open.asString() == kAllowed);
}

// Writes the single entries only. The logData record that MatchesLogData compares with is left
// alone, so a run that fails to get a key does not count as recorded.
void StoreValues(const Values& values)
{
    port::UserDefaults::Set(kAccountNumber, values.accountNumber);
    port::UserDefaults::Set(kKakaoId, values.kakaoId);
    port::UserDefaults::Set(kOsVersion, values.osVer);
    port::UserDefaults::Set(kDeviceModel, values.deviceModel);
    port::UserDefaults::Synchronize();
}

// Called once the key service has answered, whatever the permission says. From then on logData
// equals these values, and MatchesLogData holds back further reports until one of the four
// changes.
void StoreKeyOutcome(const Values& values, const Text& open)
{
    // An answer without the permission is written as null rather than leaving the former one in
    // place.
    port::UserDefaults::Set(kOpen, open ? Json::Value(*open) : Json::Value());
    port::UserDefaults::Synchronize();
    Json::Value logData(Json::objectValue);
    logData[kAccountNumber] = values.accountNumber;
    logData[kKakaoId] = values.kakaoId;
    logData[kOsVersion] = values.osVer;
    logData[kDeviceModel] = values.deviceModel;
    port::UserDefaults::Set(kLogData, logData);
    port::UserDefaults::Synchronize();
}

std::optional<KeyReply> FetchKey()
{
    port::HttpRequest request;
    request.url = KeyServiceUrl();
    request.useCookies = true;
    const port::HttpResult result = port::HttpClient::RunSync(request);
    // The body is checked as UTF-8 before it is parsed; a transport error, other bytes, an empty
    // object or a non-zero resCode all count as no answer, and Run then leaves logData as it was.
    if (result.errorCode != 0 || !Custom::isUTF8(result.body))
        return std::nullopt;
    const Json::Value reply = Custom::jsonObject(result.body);
    if (!reply.isObject() || reply.empty() || Custom::intValue(reply["resCode"]) != 0)
        return std::nullopt;
    KeyReply answer;
    const Json::Value& entries = reply["result"];
    // The result is a list of name and value pairs, such as {"key": "open", "value": "true"},
    // which sets only the permission. A result that is no array gives an answer with all three
    // absent; of entries with the same name the last one counts.
    for (Json::ArrayIndex i = 0; entries.isArray() && i < entries.size(); ++i) {
        const Json::Value& entry = entries[i];
        if (!entry.isObject())
            continue;
        const Text name = TextOf(entry["key"]);
        if (name == "key")
            answer.key = TextOf(entry["value"]);
        else if (name == "iv")
            answer.iv = TextOf(entry["value"]);
        else if (name == kOpen)
            answer.open = TextOf(entry["value"]);
    }
    return answer;
}

// The value's cipher as upper-case hex; absent when it cannot be enciphered.
Text Enciphered(const std::string& value, const std::string& key, const std::string& iv)
{
    const std::optional<std::vector<uint8_t>> cipher =
        Crypto::AES256EncryptWithKey_initializationVector(std::vector<uint8_t>(value.begin(), value.end()), key, iv);
    // Hex lets the binary cipher travel inside JSON text, at two characters a byte: 16 bytes
    // become 32 characters.
    return cipher ? Text(Crypto::toHexString(*cipher)) : std::nullopt;
}

} // namespace

void CheckInfo::sendUserAccount_kakaoId_gameCode(const Text& accountNumber, const Text& kakaoId, const Text& gameCode)
{
    Run(accountNumber, kakaoId, gameCode, &checkParam_kakaoId_osVer_deviceModel);
}

// The change test is passed in, so the caller decides what counts as new while the order of the
// steps stays the same. Missing account and id texts are treated as empty ones.
void CheckInfo::Run(const Text& accountNumber, const Text& kakaoId, const Text& gameCode, ChangeTest changed)
{
    const Values values{accountNumber.value_or(""), kakaoId.value_or(""), port::DeviceInfo::SystemVersion(),
                        getDeviceName()};
    if (!PermissionAllows())
        return;
    // Taken before StoreValues, so that a test reading the single entries would still see the
    // former run's values.
    const bool isChanged = changed(values.accountNumber, values.kakaoId, values.osVer, values.deviceModel);
    StoreValues(values);
    if (!isChanged)
        return;
    const std::optional<KeyReply> reply = FetchKey();
    if (!reply)
        return;
    StoreKeyOutcome(values, reply->open);
    // Stricter than PermissionAllows: an absent or empty permission lets a run start, but only an
    // explicit "true" in the fresh answer lets the values be sent.
    if (reply->open != kAllowed)
        return;
    paramCrypto_kakaoId_osVer_deviceModel_key_iv_gameCode(values.accountNumber, values.kakaoId, values.osVer,
                                                          values.deviceModel, reply->key.value_or(""),
                                                          reply->iv.value_or(""), gameCode.value_or(""));
}

bool CheckInfo::checkParam_kakaoId_osVer_deviceModel(const std::string& accountNumber, const std::string& kakaoId,
                                                     const std::string& osVer, const std::string& deviceModel)
{
    return !MatchesLogData(accountNumber, kakaoId, osVer, deviceModel);
}

// An absent record matches nothing, so the first run counts as changed. A missing or non-text
// field is also unequal to any value, even an empty one.
bool CheckInfo::MatchesLogData(const std::string& accountNumber, const std::string& kakaoId, const std::string& osVer,
                               const std::string& deviceModel)
{
    const Json::Value logData = port::UserDefaults::Object(kLogData);
    if (!logData.isObject())
        return false;
    return TextOf(logData[kAccountNumber]) == accountNumber && TextOf(logData[kKakaoId]) == kakaoId &&
           TextOf(logData[kOsVersion]) == osVer && TextOf(logData[kDeviceModel]) == deviceModel;
}

void CheckInfo::paramCrypto_kakaoId_osVer_deviceModel_key_iv_gameCode(
    const std::string& accountNumber, const std::string& kakaoId, const std::string& osVer,
    const std::string& deviceModel, const std::string& key, const std::string& iv, const std::string& gameCode)
{
    const Text c = Enciphered(accountNumber, key, iv);
    const Text d = Enciphered(kakaoId, key, iv);
    const Text n = Enciphered(osVer, key, iv);
    const Text l = Enciphered(deviceModel, key, iv);
    // All or nothing: one value that cannot be enciphered stops the whole report, so no partial
    // record goes out.
    if (!c || !d || !n || !l)
        return;
    sendLog_kakaoId_osVer_deviceModel_key_iv_gameCode(*c, *d, *n, *l, key, iv, gameCode);
}

// The four values arrive here already enciphered as hex, despite their plain names; the game code
// is sent as it is.
void CheckInfo::sendLog_kakaoId_osVer_deviceModel_key_iv_gameCode(const std::string& accountNumber,
                                                                  const std::string& kakaoId, const std::string& osVer,
                                                                  const std::string& deviceModel, const std::string&,
                                                                  const std::string&, const std::string& gameCode)
{
    Json::Value inner(Json::objectValue);
    inner["c"] = accountNumber;
    inner["d"] = kakaoId;
    inner["n"] = osVer;
    inner["r"] = "";
    inner["o"] = 1;
    inner["l"] = deviceModel;
    inner["GameCode"] = gameCode;

    Json::Value record(Json::objectValue);
    record["I_LogId"] = 1;
    record["I_LogDetailId"] = 200;
    record["I_PCSeq"] = 0;
    // The inner record is embedded as serialized text, not as a nested object, so a reader has to
    // parse I_LogDes a second time.
    record["I_LogDes"] = Custom::getJsonString(inner).value_or("");
    record["I_GameCode"] = "corvanes";
    record["I_ChannelUserId"] = "";
    record["I_ConnectIP"] = 0;

    port::HttpRequest request;
    request.method = port::HttpRequest::Method::Post;
    request.url = LogUrl();
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = "body=" + Custom::getJsonString(record).value_or("");
    request.useCookies = true;
    // The result is not read; Run recorded the values before this call, so the outcome here does
    // not affect the next change test.
    port::HttpClient::RunSync(request);
}

std::string CheckInfo::getDeviceName()
{
    return port::DeviceInfo::Model();
}
