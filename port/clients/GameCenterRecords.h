#pragma once
// What the game-service stand-in keeps of each local player it signed in: the best score
// reported on each leaderboard and the highest percentage reported for each achievement,
// in "game_center.json" of the home folder (0600, written atomically), so a new process
// finds them:
//   {"G:1": {"scores": {"0": 1200}, "achievements": {"17": 100}}}
// A file that does not read (not JSON, not such an object, or past 1 MiB) is moved aside
// (".damaged" appended, an earlier copy never replaced) with one log line, and the
// stand-in starts from nothing. Main thread.

#include <cstdint>
#include <map>
#include <string>

namespace port {

class GameCenterRecords {
  public:
    static constexpr const char* kFileName = "game_center.json";

    struct Player {
        // By leaderboard category.
        std::map<std::string, int64_t> bestScores;
        // By achievement identifier.
        std::map<std::string, double> percentages;
    };

    static Player Load(const std::string& playerId);
    // Keeps `value` when the player has no score on `category` yet or it beats the kept
    // one; false (and logged) when the file cannot be written, the old one staying.
    static bool KeepScore(const std::string& playerId, const std::string& category, int64_t value);
    // Keeps `percent` when it is above the kept one (or none is kept); false as above.
    static bool KeepAchievement(const std::string& playerId, const std::string& identifier, double percent);

    // Forgets the player's achievements (a reset); false as above.
    static bool ForgetAchievements(const std::string& playerId);

    static std::string Path();
};

} // namespace port
