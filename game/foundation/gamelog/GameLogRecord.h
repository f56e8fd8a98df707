#pragma once
// One event of the game log being built: a JSON object that starts with "now" and ends
// with "ncountry" and "resultcode" 0 when it is sent. The player's amounts are read from
// the player record under the log service's names (leaf as blue, blue as gold, soul as
// berry). The text never reaches the debug log (it carries account and friend ids).

#include <memory>

class VtJSONWriter;

class GameLogRecord {
  public:
    GameLogRecord();
    ~GameLogRecord();
    GameLogRecord(const GameLogRecord&) = delete;
    GameLogRecord& operator=(const GameLogRecord&) = delete;

    GameLogRecord& Int(const char* name, int value);
    // Null texts are written as "".
    GameLogRecord& Text(const char* name, const char* text);
    GameLogRecord& MyBlue();
    GameLogRecord& MyGold();
    GameLogRecord& MyBerry();
    GameLogRecord& Level();
    GameLogRecord& Exp();
    // Hands the record to the game-log bridge with the player's user sequence number.
    void Send(int logId, int detailId);

  private:
    std::unique_ptr<VtJSONWriter> m_writer;
};
