#pragma once
// The dispatcher's game log and tracking log: a game event gets the game code, the
// signed-in user's key and the device's IPv4 address and is posted to the remote
// configuration's "game_log_url" once the security step has given the key and vector.

#include <json/value.h>

#include <memory>
#include <string>

class CVLog;
struct CVSessionState;

class CVSessionGameLog {
  public:
    explicit CVSessionGameLog(CVSessionState& state);

    void sendGameLog(const Json::Value& record);
    std::string getIPAddress() const;
    void initLogTracking(const Json::Value& basicInfo);
    void sendLogTracking(const Json::Value& event);
    static std::string LoggedJson(const Json::Value& value);

  private:
    CVSessionState& m_state;
    std::shared_ptr<CVLog> m_logTracking;
};
