/*
 * Turns the showing, clicking and closing of the board and the popups into game-log records. The
 * show calls only store the time in a variable of this file, and the matching close call reads it
 * to work out how long the view was up. Close and click calls gather their own fields and pass
 * them to Send, which adds the envelope and gives the record to CVLog. A show must therefore come
 * before its close for the duration to mean anything.
 */
#include "sdk/notices/CVPopupLog.h"

#include "port/core/Clock.h"
#include "sdk/core/log/CVGameLogRecord.h"
#include "sdk/core/log/CVLog.h"

namespace {

// When the board and the popup view were last shown; absent until the first show.
std::optional<double> g_noticeShownTime;
std::optional<double> g_popupShownTime;

// "RemainTime" and "Now" of a close event.
Json::Value ShownFields(const std::optional<double>& shownTime)
{
    const double now = port::Clock::RealTime();
    Json::Value fields(Json::objectValue);
    // The clock counts in seconds and the record in milliseconds: shown at 100.0 and closed at
    // 102.5 gives 2500. Closing leaves the stored time in place, so a second close without a new
    // show counts from the same start.
    fields["RemainTime"] = shownTime ? Json::Int64((now - *shownTime) * 1000.0) : Json::Int64(0);
    fields["Now"] = CVGameLogRecord::timeText(shownTime.value_or(now));
    return fields;
}

} // namespace

void CVPopupLog::showNoticeView()
{
    g_noticeShownTime = port::Clock::RealTime();
}

void CVPopupLog::closeNoticeView_userKey_url(const Text& game, const Text& userKey, const Text& url)
{
    Send(kNoticeClosed, ShownFields(g_noticeShownTime), game, userKey, url);
}

void CVPopupLog::clickNoticeView_game_userKey_url(int32_t noticeKey, const Text& game, const Text& userKey,
                                                  const Text& url)
{
    Json::Value fields(Json::objectValue);
    fields["NoticeKey"] = noticeKey;
    Send(kNoticeClicked, fields, game, userKey, url);
}

void CVPopupLog::showPopupView()
{
    g_popupShownTime = port::Clock::RealTime();
}

void CVPopupLog::forgetShownTimes()
{
    g_noticeShownTime.reset();
    g_popupShownTime.reset();
}

void CVPopupLog::closePopupView_loc_game_userKey_url(int32_t popupKey, int32_t location, const Text& game,
                                                     const Text& userKey, const Text& url)
{
    // The shared time fields come first and the popup's own are added to the same object, so a
    // close record carries all four.
    Json::Value fields = ShownFields(g_popupShownTime);
    fields["PopupKey"] = popupKey;
    fields["Location"] = location;
    Send(kPopupClosed, fields, game, userKey, url);
}

void CVPopupLog::clickPopupView_loc_game_userKey_url(int32_t popupKey, int32_t location, const Text& game,
                                                     const Text& userKey, const Text& url)
{
    Json::Value fields(Json::objectValue);
    fields["PopupKey"] = popupKey;
    fields["Location"] = location;
    Send(kPopupClicked, fields, game, userKey, url);
}

Json::Value CVPopupLog::makeGameLog_detailId_logDes_game_userKey(int32_t logId, int32_t detailId,
                                                                 const Json::Value& logDes, const Text& game,
                                                                 const Text& userKey)
{
    CVGameLogRecord::Options options;
    options.addDeviceLocale = false;
    return CVGameLogRecord::make(logId, detailId, logDes, game.value_or(""), userKey, options);
}

void CVPopupLog::Send(int32_t detailId, const Json::Value& logDes, const Text& game, const Text& userKey,
                      const Text& url)
{
    CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(
        makeGameLog_detailId_logDes_game_userKey(kLogId, detailId, logDes, game, userKey), url, std::nullopt,
        std::nullopt);
}
