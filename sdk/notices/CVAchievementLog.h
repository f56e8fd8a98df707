#pragma once
// The game-log record of the achievement page, log id 102: shown (detail 8), with no fields of
// its own. Built as the popup module's records are; sent through CVLog without key or
// vector. Class operations; main thread.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

class CVAchievementLog {
  public:
    using Text = std::optional<std::string>;

    static constexpr int32_t kLogId = 102;
    static constexpr int32_t kAchievementShown = 8;

    static void showAchievement_userKey_url(const Text& game, const Text& userKey, const Text& url);
    // CVPopupLog's record.
    static Json::Value makeGameLog_detailId_logDes_game_userKey(int32_t logId, int32_t detailId,
                                                                const Json::Value& logDes, const Text& game,
                                                                const Text& userKey);
};
