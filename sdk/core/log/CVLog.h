#pragma once
// The SDK's log sender. Game logs: one record (a dictionary) posted as "body=" followed
// by its compact JSON, with the form content type, to the game-log address. Tracking
// logs: short-keyed form fields posted to "<tracking url>/<log type>/tr" by one instance
// per source. Form values are sent unencoded except "%", "&" and "+", which are
// percent-escaped so that no value can split or alter its field. Both are fire-and-forget: never enciphered, retried or
// kept; the outcome only becomes a debug line. Also keeps the device's tracking id in the shared keychain group. Main
// thread.

#include "sdk/core/log/CVLogData.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

class CVLog {
  public:
    using Text = std::optional<std::string>;

    static constexpr const char* kVersion = "1.0.2_r2";
    static constexpr float kGameLogTimeOut = 15.0f;

    static std::string getVersion();
    // The tracking id in the keychain item "tid" of the shared group, made and stored on
    // first use (32 upper-case hexadecimal digits).
    static std::string getTrackingId();

    // Sends the record to the address; key and vector are accepted and ignored. A null
    // record or an absent or empty address is dropped with a debug line.
    static void sendGameLog_logUrl_cryptoKey_cryptoInitVector(const Json::Value& record, const Text& logUrl,
                                                              const Text& cryptoKey, const Text& cryptoInitVector);
    // The sending step alone, without those checks.
    static void sendGameLogData_logUrl_cryptoKey_cryptoInitVector(const Json::Value& record, const std::string& logUrl,
                                                                  const Text& cryptoKey, const Text& cryptoInitVector);
    // Sends the record to the "game_log_url" of the named configuration's remote
    // configuration; dropped with a debug line when that cannot be had.
    static void sendGameLog_configuration(const Json::Value& record, const Text& fileName);

    // A tracking-log source from {"url", "gameCode", "logType", "cn", "channel"}; a
    // missing text is kept as empty text, a missing channel as 0.
    static std::shared_ptr<CVLog> initWithBasicInfo(const Json::Value& basicInfo);
    // Sends one tracking log with the per-log values "behaviorType", "trackingCategory",
    // "domainCategory" (numbers or numeric texts, 0 when absent), "trackingDesc",
    // "domainSubCategory" and "referer".
    void sendLogTracking(const Json::Value& log);

    const CVLogData& logData() const { return m_logData; }
    const std::string& logTrackingUrl() const { return m_logTrackingUrl; }

  private:
    CVLog() = default;

    CVLogData m_logData;
    std::string m_logTrackingUrl;
};
