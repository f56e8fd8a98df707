#pragma once
// The start-up scene's player-data phase: the request, held back until the guest-start
// flag is set; its reply (the player's values, army, skills, pets, items, achievements,
// stage progress, support cool-downs and tutorial bits with the server's settings); and
// the event-information reply. Both hand over to the character selection, the opening
// movie or the lobby. A refused player-data reply, or one without "server", asks again
// two seconds later, at most three attempts in a row. A missing scalar writes its 0 or
// empty value; a missing list changes nothing. The scene owns it.

#include "game/startup/LoginRetry.h"

class SceneUpdate;
class TiXmlElement;
struct RXHttpRequest;

class StartupPlayerData {
  public:
    explicit StartupPlayerData(SceneUpdate& scene);

    // Asks the game server for the player's data once the guest-start flag is set.
    void Request();
    // Sends the held-back request once the flag is set.
    void SendPending();
    void ResetRetry() { m_retry.Reset(); }
    // Sends the request again when its resend is due.
    void ResendDue(double now);
    void OnPlayerDataReply(RXHttpRequest* reply);
    void OnEventInfoReply(RXHttpRequest* reply);
    // A world's hard mode opens once all its normal stages have three stars, its chaos mode
    // once all its hard ones have; the world map's cached table is released.
    static void UpdateWorldPerfectFlags();

  private:
    void TakePlayerData(const TiXmlElement* server);
    // Character selection, opening movie or lobby.
    void HandOver();
    static void ReadStageProgress(const TiXmlElement* server);

    SceneUpdate& m_scene;
    LoginRetry m_retry;
    bool m_pending = false;
};
