#pragma once
// The game-log records of the notice board and the event popups, log id 102: closing
// (13, 15) and clicking (14, 16) each. A close reports how long the view was shown and
// when it was shown; the shown times are process-wide, kept by the show calls, which
// send nothing. Sent through CVLog without key or vector and without waiting for the
// outcome. Class operations; main thread.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

class CVPopupLog {
  public:
    using Text = std::optional<std::string>;

    static constexpr int32_t kLogId = 102;
    enum Detail : int32_t { kNoticeClosed = 13, kNoticeClicked = 14, kPopupClosed = 15, kPopupClicked = 16 };

    static void showNoticeView();
    // {"RemainTime": milliseconds since the show, "Now": the show's time}; without a
    // show in this run, 0 and the current time.
    static void closeNoticeView_userKey_url(const Text& game, const Text& userKey, const Text& url);
    // {"NoticeKey"}
    static void clickNoticeView_game_userKey_url(int32_t noticeKey, const Text& game, const Text& userKey,
                                                 const Text& url);
    static void showPopupView();
    // Forgets both shown times, as before the first show.
    static void forgetShownTimes();
    // {"RemainTime", "Now" as for the board, "PopupKey", "Location"}
    static void closePopupView_loc_game_userKey_url(int32_t popupKey, int32_t location, const Text& game,
                                                    const Text& userKey, const Text& url);
    // {"PopupKey", "Location"}
    static void clickPopupView_loc_game_userKey_url(int32_t popupKey, int32_t location, const Text& game,
                                                    const Text& userKey, const Text& url);

    // The common envelope; "I_LogDes" is an object with the event's fields, "Now" (kept
    // when given), "GameCode" (empty when absent) and "TID".
    static Json::Value makeGameLog_detailId_logDes_game_userKey(int32_t logId, int32_t detailId,
                                                                const Json::Value& logDes, const Text& game,
                                                                const Text& userKey);

  private:
    static void Send(int32_t detailId, const Json::Value& logDes, const Text& game, const Text& userKey,
                     const Text& url);
};
