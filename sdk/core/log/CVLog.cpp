/*
 * Sends game logs and tracking logs as form posts and writes problems as debug lines. A game log
 * arrives either with its address or with the name of a configuration whose remote data supplies
 * one; both ways end in the same sending step, which posts the record as escaped JSON. A tracking
 * log needs an instance: initWithBasicInfo fills the values that stay fixed, and sendLogTracking
 * replaces the per-log ones, turns the data into form fields and starts the request.
 */
#include "sdk/core/log/CVLog.h"

#include "port/core/DeviceInfo.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/device/CVSharedIdentifier.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVURLConnection.h"

namespace {

constexpr const char* kCVLogClassName = "CVLog";
constexpr const char* kTrackingIdName = "tid";

void ReportGameLogOutcome(int errorCode)
{
    if (errorCode == 0)
        CVDebugLog(kCVLogClassName, __LINE__, "sendGameLogData success.");
    else if (errorCode == -1)
        CVDebugLog(kCVLogClassName, __LINE__, "sendGameLogData failed. - Network is unavailable.");
    else
        CVDebugLog(kCVLogClassName, __LINE__, "sendGameLogData failed. - errorCode(" + std::to_string(errorCode) + ")");
}

// Works on its own copy, so the log data keeps the plain values. Escape a value once only: "&"
// becomes "%26", and a second pass would make that "%2526".
CVRequest::Pairs FormFields(CVRequest::Pairs fields)
{
    for (auto& field : fields)
        field.second = Custom::stringByEscapingFormValue(field.second);
    return fields;
}

} // namespace

std::string CVLog::getVersion()
{
    return kVersion;
}

std::string CVLog::getTrackingId()
{
    return CVSharedIdentifier::loadOrMake(kTrackingIdName);
}

void CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(const Json::Value& record, const Text& logUrl,
                                                          const Text& cryptoKey, const Text& cryptoInitVector)
{
    // Only JSON null is dropped here; an empty object goes on to be sent.
    if (record.isNull()) {
        CVDebugLog(kCVLogClassName, __LINE__, "params is nil.");
        return;
    }
    // The presence test comes first, because an absent optional must not be dereferenced.
    if (!logUrl || logUrl->empty()) {
        CVDebugLog(kCVLogClassName, __LINE__, "url is nil or empty.");
        return;
    }
    sendGameLogData_logUrl_cryptoKey_cryptoInitVector(record, *logUrl, cryptoKey, cryptoInitVector);
}

void CVLog::sendGameLogData_logUrl_cryptoKey_cryptoInitVector(const Json::Value& record, const std::string& logUrl,
                                                              const Text&, const Text&)
{
    // A record with no JSON form has already been reported by the helper; nothing is sent.
    std::optional<std::string> json = Custom::getJsonString(record);
    if (!json)
        return;
    std::shared_ptr<CVRequest> request =
        CVRequest::initWithUrl_method_timeOut(logUrl, std::string("POST"), kGameLogTimeOut);
    // The whole JSON text is escaped as one value: {"a":"x&y"} travels as body={"a":"x%26y"}.
    request->setParams({{"body", Custom::stringByEscapingFormValue(*json)}});
    request->setContentType(std::string("application/x-www-form-urlencoded"));
    // The handler captures nothing, so it depends on no object that might be gone when it runs.
    CVURLConnection::initWithRequest(request)->setEvent([](const std::optional<std::vector<uint8_t>>&,
                                                           const Json::Value&,
                                                           int errorCode) { ReportGameLogOutcome(errorCode); });
}

void CVLog::sendGameLog_configuration(const Json::Value& record, const Text& fileName)
{
    if (record.isNull()) {
        CVDebugLog(kCVLogClassName, __LINE__, "params is nil.");
        return;
    }
    if (!fileName) {
        CVDebugLog(kCVLogClassName, __LINE__, "fileName is nil.");
        return;
    }
    // The record is captured by value, so it stays valid even if the completion runs after the
    // caller's record is gone.
    DIV2Controller::getCommonCs_completion(*fileName, [record](bool success, const Json::Value& commonCs) {
        // A failed fetch and a missing address both become empty text, so the one check below
        // covers both.
        const std::string logUrl = success ? CVJson::MemberText(commonCs, "game_log_url").value_or("") : std::string();
        if (logUrl.empty()) {
            CVDebugLog(kCVLogClassName, __LINE__, "DIV2 CommonCS fail.");
            return;
        }
        sendGameLogData_logUrl_cryptoKey_cryptoInitVector(record, logUrl, std::nullopt, std::nullopt);
    });
}

std::shared_ptr<CVLog> CVLog::initWithBasicInfo(const Json::Value& basicInfo)
{
    // Looking up a member by name is an error in jsoncpp on values such as arrays or texts, so
    // anything but an object is replaced by an empty one.
    const Json::Value info = basicInfo.isObject() ? basicInfo : Json::Value(Json::objectValue);
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<CVLog> log(new CVLog());
    log->m_logTrackingUrl = CVJson::MemberText(info, "url").value_or("");
    CVLogData& data = log->m_logData;
    data.ver = kVersion;
    data.logType = CVJson::MemberText(info, "logType").value_or("");
    data.trackingId = GetUniqueDeviceKey::generateUuid();
    data.clientId = CVJson::MemberText(info, "cn").value_or("");
    data.channel = Custom::intValue(info["channel"]);
    data.appId = CVJson::MemberText(info, "gameCode").value_or("");
    data.deviceName = port::DeviceInfo::Model();
    data.os = "0";
    data.osVer = port::DeviceInfo::SystemVersion();
    data.appVer = port::DeviceInfo::AppShortVersion();
    data.location = port::DeviceInfo::LocaleIdentifier();
    return log;
}

void CVLog::sendLogTracking(const Json::Value& log)
{
    const Json::Value values = log.isObject() ? log : Json::Value(Json::objectValue);
    // All six per-log values are assigned on every call, even when absent from the input, so
    // nothing carries over from the previous log.
    m_logData.behaviorType = Custom::intValue(values["behaviorType"]);
    m_logData.trackingCategory = Custom::intValue(values["trackingCategory"]);
    m_logData.domainCategory = Custom::intValue(values["domainCategory"]);
    m_logData.trackingDesc = CVJson::MemberText(values, "trackingDesc").value_or("");
    m_logData.domainSubCategory = CVJson::MemberText(values, "domainSubCategory").value_or("");
    m_logData.referer = CVJson::MemberText(values, "referer").value_or("");
    // Checked after the assignments, so logData() shows the new values even when nothing is sent.
    if (m_logTrackingUrl.empty()) {
        CVDebugLog(kCVLogClassName, __LINE__, "url is nil or empty.");
        return;
    }
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl(m_logTrackingUrl + "/" + m_logData.logType + "/tr");
    request->setParams(FormFields(m_logData.trackingFields()));
    // No event handler is attached, so the outcome of a tracking log is not looked at here.
    CVURLConnection::initWithRequest(request);
}
