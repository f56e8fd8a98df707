/*
 * Records that the achievement page was shown: the popup module's builder makes the record, with
 * this module's log id and detail, and CVLog sends it to the address the caller passes in.
 */
#include "sdk/notices/CVAchievementLog.h"

#include "sdk/core/log/CVLog.h"
#include "sdk/notices/CVPopupLog.h"

void CVAchievementLog::showAchievement_userKey_url(const Text& game, const Text& userKey, const Text& url)
{
    // The null value means no log fields.
    CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(
        makeGameLog_detailId_logDes_game_userKey(kLogId, kAchievementShown, Json::Value(), game, userKey), url,
        std::nullopt, std::nullopt);
}

Json::Value CVAchievementLog::makeGameLog_detailId_logDes_game_userKey(int32_t logId, int32_t detailId,
                                                                       const Json::Value& logDes, const Text& game,
                                                                       const Text& userKey)
{
    return CVPopupLog::makeGameLog_detailId_logDes_game_userKey(logId, detailId, logDes, game, userKey);
}
