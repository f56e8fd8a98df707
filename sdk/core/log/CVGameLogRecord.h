#pragma once
// The envelope of the game-log records the SDK builds itself: "I_LogId", "I_LogDetailId",
// "I_PCSeq" 0, "I_GameCode" "corvanes", "I_ChannelUserId" (the user key or empty text),
// "I_ConnectIP" "0", and "I_LogDes": the event's details plus "Now" (local time,
// "yyyy-MM-dd HH:mm:ss"), "GameCode" and, usually, "TID" and "DeviceLocale". The builders
// differ in small points, which are the options. Main thread (reads the keychain).

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

class CVGameLogRecord {
  public:
    struct Options {
        // A "Now" among the details stays; otherwise the current time replaces it.
        bool keepGivenNow = true;
        bool addDeviceLocale = true;
        // "I_LogDes" as the compact JSON text of the details instead of an object.
        bool detailsAsJsonText = false;
        bool addTrackingId = true;
    };

    // `details` is copied (empty when it is not a dictionary); "GameCode", "TID" and
    // "DeviceLocale", where added, replace details of the same names.
    static Json::Value make(int32_t logId, int32_t detailId, const Json::Value& details, const std::string& gameCode,
                            const std::optional<std::string>& userKey, const Options& options);
    static Json::Value make(int32_t logId, int32_t detailId, const Json::Value& details, const std::string& gameCode,
                            const std::optional<std::string>& userKey);
    // The current time as timeText gives it.
    static std::string now();
    // The time (seconds since 1970) as "yyyy-MM-dd HH:mm:ss" in the device's time zone.
    static std::string timeText(double secondsSince1970);
};
