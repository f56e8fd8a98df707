/*
 * Builds a game-log record in two layers: the details are copied and completed with the common
 * fields, then placed in an envelope beside the log ids and user key. The shorter make forwards to
 * the longer one with default options.
 */
#include "sdk/core/log/CVGameLogRecord.h"

#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVLog.h"

#include <ctime>

Json::Value CVGameLogRecord::make(int32_t logId, int32_t detailId, const Json::Value& details,
                                  const std::string& gameCode, const std::optional<std::string>& userKey,
                                  const Options& options)
{
    Json::Value description = details.isObject() ? details : Json::Value(Json::objectValue);
    // By default a given "Now" survives; with keepGivenNow off it is overwritten.
    if (!options.keepGivenNow || !description.isMember("Now"))
        description["Now"] = now();
    description["GameCode"] = gameCode;
    // Getting the tracking id reads the keychain and may create the id, so switching this off
    // avoids that work too.
    if (options.addTrackingId)
        description["TID"] = CVLog::getTrackingId();
    if (options.addDeviceLocale)
        description["DeviceLocale"] = port::DeviceInfo::LocaleIdentifier();

    Json::Value record(Json::objectValue);
    record["I_LogId"] = logId;
    record["I_LogDetailId"] = detailId;
    record["I_PCSeq"] = 0;
    record["I_GameCode"] = "corvanes";
    record["I_ChannelUserId"] = userKey.value_or("");
    record["I_ConnectIP"] = "0";
    // Comes after all additions to the details, since the text form would miss later ones. Details
    // that cannot be converted become empty text.
    record["I_LogDes"] =
        options.detailsAsJsonText ? Json::Value(Custom::getJsonString(description).value_or("")) : description;
    return record;
}

Json::Value CVGameLogRecord::make(int32_t logId, int32_t detailId, const Json::Value& details,
                                  const std::string& gameCode, const std::optional<std::string>& userKey)
{
    return make(logId, detailId, details, gameCode, userKey, Options());
}

std::string CVGameLogRecord::now()
{
    return timeText(port::Clock::RealTime());
}

std::string CVGameLogRecord::timeText(double secondsSince1970)
{
    const std::tm parts = port::DeviceInfo::LocalTime(secondsSince1970);
    char text[32];
    // A four-digit year gives 19 characters, which fit the buffer with their terminating null.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}
