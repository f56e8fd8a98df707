#pragma once
// The game-log records of the push events, log id 103: a device registered (detail 1), an
// in-game push sent (2, one record per receiver) and the game launched from a push
// message (4). Sent through CVLog without key or vector and without waiting for the
// outcome; an absent or empty address sends nothing. Class operations; main thread.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

class CVPushLog {
  public:
    using Text = std::optional<std::string>;

    static constexpr int32_t kLogId = 103;
    enum Detail : int32_t { kRegistered = 1, kPushSent = 2, kLaunchedFromPush = 4 };

    static void updatePush_userKey_url(const std::string& gameCode, const Text& userKey, const Text& url);
    // {"ReceiverId": receiver}; the user key is the sender's.
    static void sendPush_game_userKey_url(const Json::Value& receiver, const std::string& gameCode, const Text& userKey,
                                          const Text& url);
    // {"SenderId": push id}.
    static void receivePushExecute_game_userKey_url(int32_t pushId, const std::string& gameCode, const Text& userKey,
                                                    const Text& url);
    // The record: the common envelope with a kept "Now" and "DeviceLocale".
    static Json::Value makeGameLog_detailId_logDes_game_userKey(int32_t logId, int32_t detailId,
                                                                const Json::Value& logDes, const std::string& gameCode,
                                                                const Text& userKey);

  private:
    static void Send(int32_t detailId, const Json::Value& logDes, const std::string& gameCode, const Text& userKey,
                     const Text& url);
};
