#pragma once
// The game-log record of the coupon page, log id 102: shown (detail 6), with no fields of
// its own. Built as the popup module's records are; sent through CVLog without key or
// vector. Class operations; main thread.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

class CVCouponLog {
  public:
    using Text = std::optional<std::string>;

    static constexpr int32_t kLogId = 102;
    static constexpr int32_t kCouponShown = 6;

    static void showCoupon_userKey_url(const Text& game, const Text& userKey, const Text& url);
    // CVPopupLog's record.
    static Json::Value makeGameLog_detailId_logDes_game_userKey(int32_t logId, int32_t detailId,
                                                                const Json::Value& logDes, const Text& game,
                                                                const Text& userKey);
};
