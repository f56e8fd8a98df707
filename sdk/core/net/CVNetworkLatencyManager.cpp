/*
 * Finished and failed calls pass the same sampling test and the same record builder, then part
 * ways: a finished call's record is sent immediately, a failed one's is appended to a stored list.
 * Sending that list later involves no second draw, since its records were sampled when they were
 * stored. The manager itself holds no data; the address and the percentage are looked up anew in
 * the remote configuration for each decision.
 */
#include "sdk/core/net/CVNetworkLatencyManager.h"

#include "port/crypto/RandomNumber.h"
#include "port/net/UrlText.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVGameLogRecord.h"
#include "sdk/core/log/CVLog.h"

#include <algorithm>

#include <cctype>
#include <ctime>

namespace {

constexpr const char* kCVNetworkLatencyManagerClassName = "CVNetworkLatencyManager";
constexpr const char* kStoredFailuresKey = "CV_LATENCY_GAMELOG_KEY";
constexpr const char* kPercentKey = "latency_send_log_percent";
constexpr int kLatencyLogId = 201;
constexpr int kFinishedDetailId = 1;
constexpr int kFailedDetailId = 2;
constexpr int kLatencyDeviceOs = 4;

// The remote configuration of the configured service code; null before it is loaded.
Json::Value RemoteConfiguration()
{
    // A missing channel, a missing entry and an entry that is not an object all come out as null,
    // so callers can use get and isMember on the result without a type check.
    const std::optional<std::string> channel = CVConfiguration::sharedConfiguration()->channel();
    if (!channel)
        return Json::Value();
    const Json::Value configuration = DIV2Controller::commonCS().get(*channel, Json::Value());
    return configuration.isObject() ? configuration : Json::Value();
}

std::string LowerCase(std::string text)
{
    // The characters pass through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string UtcTimeText(double secondsSince1970)
{
    // The cast drops the fraction of a second, and gmtime_r keeps the text independent of the
    // device's time zone: 86400.9 gives "1970-01-02 00:00:00".
    const std::time_t seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

void Send(const Json::Value& record, const std::string& logUrl)
{
    CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(record, logUrl, std::nullopt, std::nullopt);
}

} // namespace

std::shared_ptr<CVNetworkLatencyManager> CVNetworkLatencyManager::sharedNetworkLatencyManager()
{
    static std::shared_ptr<CVNetworkLatencyManager> shared(new CVNetworkLatencyManager());
    return shared;
}

CVNetworkLatencyManager::Text CVNetworkLatencyManager::gameLogServerUrl() const
{
    const Json::Value logUrl = RemoteConfiguration().get("game_log_url", Json::Value());
    // The type is tested before asString, and an empty text counts as no address, so callers need
    // only test for presence.
    if (!logUrl.isString() || logUrl.asString().empty())
        return std::nullopt;
    return logUrl.asString();
}

bool CVNetworkLatencyManager::isAvailableLatencyData(const std::string& url) const
{
    const Text logUrl = gameLogServerUrl();
    if (!logUrl)
        return false;
    // Sending a log is itself a network call, so sampling calls to the log host could make logs
    // breed further logs. Host names ignore letter case, hence the lowering of both sides.
    if (LowerCase(port::UrlText::Host(url)) == LowerCase(port::UrlText::Host(*logUrl)))
        return false;
    const Json::Value configuration = RemoteConfiguration();
    // Without a configured percentage every call to another host is taken.
    if (!configuration.isMember(kPercentKey))
        return true;
    const int percent = Custom::intValue(configuration[kPercentKey]);
    if (percent >= 100)
        return true;
    const int draw = static_cast<int>(port::RandomNumber::Uniform32() % 100);
    // The draw lies between 0 and 99. With a percentage of 30, draws 0 to 30 pass and 31 to 99 do
    // not. The second condition is for a percentage of 0, where a draw of 0 would otherwise pass;
    // a negative percentage never passes.
    return percent >= draw && !(percent == 0 && draw == 0);
}

Json::Value CVNetworkLatencyManager::MakeLatencyDataWithNow_url_method_networkStatus_latency(
    double now, const std::string& url, const std::string& method, const std::optional<std::string>& networkStatus,
    uint32_t latency) const
{
    const std::string scheme = port::UrlText::Scheme(url);
    const std::string host = port::UrlText::Host(url);
    const std::string path = port::UrlText::Path(url);
    if (scheme.empty() || host.empty() || path.empty())
        return Json::Value();

    Json::Value details(Json::objectValue);
    details["Now"] = UtcTimeText(now);
    // Zero doubles as the mark of a failed call, so a finished call that took less than a
    // millisecond is recorded in the same form as a failure.
    if (latency != 0)
        details["Latency"] = Json::UInt(latency);
    details["CountryCode"] = DIV2Controller::getCountryCode().value_or("");
    details["Network"] = networkStatus.value_or("");
    details["Protocol"] = scheme;
    details["Domain"] = host;
    details["Uri"] = path;
    details["Method"] = method;
    details["DeviceOS"] = kLatencyDeviceOs;

    CVGameLogRecord::Options options;
    // These records differ from the account events: the device locale is switched off and no user
    // key is given.
    options.addDeviceLocale = false;
    return CVGameLogRecord::make(kLatencyLogId, latency != 0 ? kFinishedDetailId : kFailedDetailId, details,
                                 CVConfiguration::sharedConfiguration()->gameCode().value_or(""), std::nullopt,
                                 options);
}

void CVNetworkLatencyManager::sendLatencyDataWithNow_url_method_networkStatus_latency(
    double now, const std::string& url, const std::string& method, const std::optional<std::string>& networkStatus,
    uint32_t latency)
{
    const Text logUrl = gameLogServerUrl();
    if (!logUrl || !isAvailableLatencyData(url))
        return;
    const Json::Value record =
        MakeLatencyDataWithNow_url_method_networkStatus_latency(now, url, method, networkStatus, latency);
    if (!record.isNull())
        Send(record, *logUrl);
}

void CVNetworkLatencyManager::addTimeoutDataWithNow_url_method_networkStatus(
    double now, const std::string& url, const std::string& method, const std::optional<std::string>& networkStatus)
{
    // Without a game-log address nothing is sampled.
    if (!isAvailableLatencyData(url))
        return;
    // The latency of 0 is what makes the builder produce the failure form.
    const Json::Value record =
        MakeLatencyDataWithNow_url_method_networkStatus_latency(now, url, method, networkStatus, 0);
    if (record.isNull())
        return;
    // The whole list is read, extended at its end and written back, which keeps the oldest failure
    // first.
    Json::Value failures = StoredFailures();
    failures.append(record);
    port::UserDefaults::Set(kStoredFailuresKey, failures);
    port::UserDefaults::Synchronize();
}

void CVNetworkLatencyManager::sendTimeoutDataArray()
{
    const Text logUrl = gameLogServerUrl();
    // Without an address the stored failures stay for a later attempt. A stored value of the wrong
    // type does get past this test, yields an empty list in the loop and is then removed.
    if (!logUrl || port::UserDefaults::Object(kStoredFailuresKey).isNull())
        return;
    for (const Json::Value& record : StoredFailures())
        Send(record, *logUrl);
    // The list is removed as soon as its records have been handed over, without looking at any
    // result.
    port::UserDefaults::Remove(kStoredFailuresKey);
    port::UserDefaults::Synchronize();
}

// The kept failures; a kept value that is not a list counts as none.
Json::Value CVNetworkLatencyManager::StoredFailures() const
{
    const Json::Value stored = port::UserDefaults::Object(kStoredFailuresKey);
    if (stored.isArray())
        return stored;
    if (!stored.isNull())
        CVDebugLog(kCVNetworkLatencyManagerClassName, __LINE__,
                   std::string(kStoredFailuresKey) + " is not a list; it is dropped.");
    return Json::Value(Json::arrayValue);
}
