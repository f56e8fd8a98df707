#pragma once
// The game's log records as they reach the publisher's game-log service: starts the SDK
// against its own publisher-service fake, log switch off (construct it after the test's
// roots), then reads the records with the game's decimal "I_PCSeq" that arrived there,
// each "I_LogDes" object as a member map. Reading pumps the main-thread queue (the bridge
// posts there) until no further record has come for a moment, within a bound.

#include "tests/support/sdk/SdkEnvironment.h"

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
    // The whole record as it arrived.
    Json::Value record;

    // The member names, sorted.
    std::vector<std::string> Names() const;
};

class GameLogRecords {
  public:
    GameLogRecords();

    // Every record received so far, oldest first.
    std::vector<GameLogEntry> Sent() { return SentAtLeast(0); }
    // Every record, once at least `count` have arrived (within the shared cap) and no
    // further one came for a moment.
    std::vector<GameLogEntry> SentAtLeast(size_t count);

    SdkEnvironment& Environment() { return m_sdk; }

  private:
    std::vector<GameLogEntry> Read() const;

    SdkEnvironment m_sdk;
};

} // namespace testsupport
