#pragma once
// The platform half of the game-log bridge: parses one event record and hands the SDK its
// game-log record on the main queue, the three ids as decimal texts and the record as a
// nested object. Any thread; the SDK is called on the main thread only.

#include <optional>
#include <string>

class VtCorvaneSLogiOS {
  public:
    // A description that is missing or not a JSON object logs the parser's error (never the
    // text) and sends nothing.
    static void sendLogWithLogID_LogDetailID_AccountSeq_LogDescription(int logId, int logDetailId, int accountSeq,
                                                                       const std::optional<std::string>& description);
};
