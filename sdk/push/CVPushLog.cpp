/*
 * Reports push events to the game log. Each event method picks its detail number and details
 * object and passes them to Send, which builds the record and hands it to CVLog. No state is kept
 * between calls.
 */
#include "sdk/push/CVPushLog.h"

#include "sdk/core/log/CVGameLogRecord.h"
#include "sdk/core/log/CVLog.h"

// A registration has no details, so a null JSON value goes in their place.
void CVPushLog::updatePush_userKey_url(const std::string& gameCode, const Text& userKey, const Text& url)
{
    Send(kRegistered, Json::Value(), gameCode, userKey, url);
}

void CVPushLog::sendPush_game_userKey_url(const Json::Value& receiver, const std::string& gameCode, const Text& userKey,
                                          const Text& url)
{
    Json::Value details(Json::objectValue);
    details["ReceiverId"] = receiver;
    Send(kPushSent, details, gameCode, userKey, url);
}

// Push id 42 gives the details {"SenderId": 42}: the value is the message's id, not a user key.
void CVPushLog::receivePushExecute_game_userKey_url(int32_t pushId, const std::string& gameCode, const Text& userKey,
                                                    const Text& url)
{
    Json::Value details(Json::objectValue);
    details["SenderId"] = pushId;
    Send(kLaunchedFromPush, details, gameCode, userKey, url);
}

Json::Value CVPushLog::makeGameLog_detailId_logDes_game_userKey(int32_t logId, int32_t detailId,
                                                                const Json::Value& logDes, const std::string& gameCode,
                                                                const Text& userKey)
{
    return CVGameLogRecord::make(logId, detailId, logDes, gameCode, userKey);
}

// The one way out for the three events, so the log id and the missing key and vector are settled
// here.
void CVPushLog::Send(int32_t detailId, const Json::Value& logDes, const std::string& gameCode, const Text& userKey,
                     const Text& url)
{
    CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(
        makeGameLog_detailId_logDes_game_userKey(kLogId, detailId, logDes, gameCode, userKey), url, std::nullopt,
        std::nullopt);
}
