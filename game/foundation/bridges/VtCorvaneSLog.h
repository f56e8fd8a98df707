#pragma once
// The bridge from the game's event log to the publisher SDK's game-log service: one JSON
// event record a call, handed to the platform half. Stateless; may be called from the
// frame thread.

class VtCorvaneSLog {
  public:
    static VtCorvaneSLog* GetInstance();

    // `description` must be a JSON object; otherwise the parser's error is logged (never the
    // text) and nothing is sent. The caller keeps the text.
    void SendLog(int logId, int logDetailId, int accountSeq, const char* description);

  private:
    VtCorvaneSLog() = default;
};
