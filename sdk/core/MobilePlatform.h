#pragma once
// The publisher SDK's public interface. For now only the game-log call, which keeps
// each record it is given and sends nothing. Main thread only.

namespace Json {
class Value;
}

class MobilePlatform {
  public:
    // The record: {"I_LogDes": object, "I_LogId", "I_LogDetailId", "I_PCSeq": decimal texts}.
    static void sendGameLog(const Json::Value& record);

    static int GameLogCount();
    // The n-th record received, oldest first.
    static const Json::Value& GameLog(int n);
};
