#pragma once
// Scripts the game-service stand-in for a test: whether the service exists, the local
// player and how its authentication goes, the friends and players, the achievement
// descriptions and the player's achievements, the leaderboards, errors and loads held
// back, and the calls the game made. Starts from an empty script and an empty record;
// leaves them so, and the service unavailable.

#include <json/value.h>

#include <string>
#include <vector>

namespace testsupport {

class GameCenterScript {
  public:
    GameCenterScript();
    ~GameCenterScript();
    GameCenterScript(const GameCenterScript&) = delete;
    GameCenterScript& operator=(const GameCenterScript&) = delete;

    // The service exists (setting "game_center_available").
    void Available();
    // The local player "G:me" ("Me") authenticates at once; descriptions for the
    // achievement ids and the leaderboards of these ids (categories their decimal texts)
    // load.
    void SignsIn(const std::vector<int>& achievementIds, const std::vector<int>& leaderboardIds = {0, 1, 2});
    // "authenticated", "signInView", "refused" or "none".
    void Authentication(const std::string& state);
    // The authentication changes to the state later; the handler hears of it again.
    void AuthenticationChangesTo(const std::string& state);
    void Friends(const std::vector<std::string>& ids);
    // Players as {"playerID", "displayName", "isFriend"} objects.
    void Players(const Json::Value& players);
    void Achievements(const Json::Value& achievements);
    // The load of that member ("friends", "leaderboards" ...) answers an error.
    void LoadError(const std::string& member, int code, const std::string& description);
    // The load of that member waits for AnswerHeld.
    void Hold(const std::string& member);
    // The member answers as scripted now, and the held loads get their answers.
    void Release(const std::string& member, const Json::Value& answer);

    // Runs main-thread tasks until none are left (the service's handlers, views).
    static void RunTurns();

    std::vector<std::string> Calls() const;
    // The calls that are neither loads nor the authentication: reports and invitations.
    std::vector<std::string> Reports() const;
    static Json::Value Leaderboards(const std::vector<int>& ids);
    static Json::Value Descriptions(const std::vector<int>& ids);

  private:
    void Apply();

    Json::Value m_script{Json::objectValue};
};

} // namespace testsupport
