#pragma once
// The start-up scene's game-server log-in: "cs_login.php" for a platform account,
// "random_friends.php" to fill a short friend list, then "login_kakao.php", whose success
// takes in the account, the ranking week and the attendance card and asks for the
// player's data. A script that fails is sent again two seconds later, at most three
// attempts in a row; then the player gets a message and the log-in buttons again. The
// scene owns it.

#include "game/startup/LoginRetry.h"

#include <string>

class SceneUpdate;
class TiXmlElement;
struct RXHttpRequest;

class StartupLogin {
  public:
    explicit StartupLogin(SceneUpdate& scene);

    // A new log-in: no resend series.
    void ResetRetries();
    void SendLogin();
    void SendRandomFriends();
    void SendLoginKakao();
    void OnLoginReply(RXHttpRequest* reply);
    // Whatever came back, the log-in goes on with the players received so far.
    void OnRandomFriendsReply(RXHttpRequest* reply);
    void OnLoginKakaoReply(RXHttpRequest* reply);
    // Sends again the scripts whose resend is due.
    void ResendDue(double now);
    // A failed attempt of a script: a resend two seconds on, or after the third the message.
    // `messageKey`: the reply's "szMessage", empty when it gave none.
    void OnFailure(LoginRetry* retry, const char* script, const std::string& messageKey);
    // Stores the device's push token when the saved one is missing or differs.
    void SyncPushToken();
    // Another account's e-mail deletes the stage-rank cache files.
    void ClearStageRankCache(const char* email);
    // The handset name the log-in reports, from the device type.
    void SetDeviceModelName();
    const char* GetDeviceModelName() const { return m_deviceModelName.c_str(); }

  private:
    void TakeLoginKakaoSuccess(const TiXmlElement* server);
    void TakeAttendance(const TiXmlElement* server);
    void Refuse(const char* text, bool withdrawing);

    SceneUpdate& m_scene;
    LoginRetry m_loginRetry;
    LoginRetry m_loginKakaoRetry;
    std::string m_deviceModelName;
};
