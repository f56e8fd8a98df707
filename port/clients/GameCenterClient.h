#pragma once
// Stand-in for the game-service client (leaderboards, achievements, friends): no network.
// The service exists only where the setting "game_center_available" is true (default
// false). The local player, the players, the achievement descriptions, the player's
// achievements and the leaderboards come from a script; every handler runs on a later
// main-loop turn; every call is recorded (Recorder) and logged by name.
// The script is JSON, from the file the setting "game_center_script" names or from tests:
//   {"localPlayer": {"playerID": "G:1", "displayName": "Me"},
//    "authentication": "authenticated",   or "signInView", "refused", "none" (the default)
//    "friends": ["G:2"],
//    "players": [{"playerID": "G:2", "displayName": "Ann", "isFriend": true}],
//    "achievementDescriptions": [{"identifier": "17", "title": "Hero"}],
//    "achievements": [{"identifier": "17", "percentComplete": 50}],
//    "leaderboards": [{"category": "0", "title": "Stages", "score": 1200}],
//      (a title may have its words per language beside it: "localizedTitles": {"fr": "Étapes"},
//      read in the device's preferred language; so may an achievement description's)
//    "reset": {}}
//   A load whose member is missing answers an empty list; {"error": {"code": 3,
//   "description": "..."}} answers that error; {"pending": true} holds the handler until
//   AnswerHeld. The authentication handler is told the script's state when it is set and
//   again on every ChangeAuthentication.
// The service keeps what the authenticated local player reports (GameCenterRecords, in the
// home folder): its best score per leaderboard and its achievements' percentages, which
// the loads deliver over the script's and the service's own view lists; a reset of the
// achievements forgets the kept ones. A report while the local player is not authenticated
// completes with an error and is not kept.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace port {

class CallRecorder;
class GameCenterScreen;

struct GameCenterError {
    int code = 0;
    std::string description;
};

struct GameCenterPlayer {
    std::string playerId;
    std::string displayName;
    bool isFriend = false;
};

struct GameCenterAchievementDescription {
    std::string identifier;
    std::string title;
};

struct GameCenterAchievement {
    std::string identifier;
    double percentComplete = 0.0;
};

struct GameCenterLeaderboard {
    std::string category;
    std::string title;
    // The local player's score on it.
    int64_t score = 0;
};

// An achievement the service keeps for the local player, with its description's title.
struct GameCenterKeptAchievement {
    std::string identifier;
    std::string title;
    double percentComplete = 0.0;
};

class GameCenterClient {
  public:
    using Error = std::optional<GameCenterError>;
    // A sign-in view (or none) and an error (or none).
    using AuthenticateHandler = std::function<void(std::shared_ptr<GameCenterScreen> signInView, const Error& error)>;
    using FriendsHandler = std::function<void(const std::vector<std::string>* ids, const Error& error)>;
    using PlayersHandler = std::function<void(const std::vector<GameCenterPlayer>* players, const Error& error)>;
    using DescriptionsHandler =
        std::function<void(const std::vector<GameCenterAchievementDescription>* descriptions, const Error& error)>;
    using AchievementsHandler =
        std::function<void(const std::vector<GameCenterAchievement>* achievements, const Error& error)>;
    using LeaderboardsHandler =
        std::function<void(const std::vector<GameCenterLeaderboard>* leaderboards, const Error& error)>;
    using CompletionHandler = std::function<void(const Error& error)>;

    // Whether the service's local-player class exists here.
    static bool IsAvailable();

    // Recorded as "authenticate".
    static void SetAuthenticateHandler(AuthenticateHandler handler);
    static bool IsLocalPlayerAuthenticated();
    static std::string LocalPlayerId();
    static std::string LocalPlayerDisplayName();

    // Recorded as "load friends", "load players <ids joined by ",">", "load achievement
    // descriptions", "load achievements", "load leaderboards" and "reset achievements".
    static void LoadFriends(FriendsHandler handler);
    static void LoadPlayers(const std::vector<std::string>& ids, PlayersHandler handler);
    static void LoadAchievementDescriptions(DescriptionsHandler handler);
    static void LoadAchievements(AchievementsHandler handler);
    static void LoadLeaderboards(LeaderboardsHandler handler);
    static void ResetAchievements(CompletionHandler handler);

    // Recorded as "report score <category> <value>" and "report achievement <identifier>
    // <percent>" (an achievement without identifier as ""); the completion follows.
    static void ReportScore(const std::string& category, int64_t value, int64_t context, CompletionHandler handler);
    static void ReportAchievement(const std::string& identifier, double percentComplete, CompletionHandler handler);
    // What the service keeps of the local player, titled by the script's leaderboards and
    // achievement descriptions (a category or identifier they do not name is its own title).
    static std::vector<GameCenterLeaderboard> KeptScores();
    static std::vector<GameCenterKeptAchievement> KeptAchievements();
    // The friend-request composer, recorded as "invite <message>|<recipients joined>".
    static std::shared_ptr<GameCenterScreen> MakeFriendRequestComposer(const std::vector<std::string>& recipients,
                                                                       const std::string& message);

    // Replaces the script (tests); held loads stay held, and the local player's
    // authentication changes only when the handler hears of it.
    static void SetScript(const Json::Value& script);
    // The authentication turns to `state` (a script state name); the handler hears of it.
    static void ChangeAuthentication(const std::string& state);
    // Answers the held loads from the script as it is now.
    static void AnswerHeld();
    // Tests: forgets the script, the authentication, its handler and the held loads, as a new
    // process would; the script is read from its file again on the next call.
    static void Restart();

    static CallRecorder& Recorder();
};

} // namespace port
