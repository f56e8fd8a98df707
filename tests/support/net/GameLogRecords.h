#pragma once
// Reads what the game log handed to the SDK's recording game-log sink: pumps the
// main-thread queue (the bridge posts there), then turns each record's "I_LogDes" object
// into a member map.

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct GameLogEntry {
    int logId = 0;
    int detailId = 0;
    int accountSeq = 0;
    std::map<std::string, Json::Value> members;

    // The member names, sorted.
    std::vector<std::string> Names() const;
};

// Every record received so far, oldest first.
std::vector<GameLogEntry> SentGameLogs();

} // namespace testsupport
