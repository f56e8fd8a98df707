#pragma once
// Stand-in for the game-service client (leaderboards, achievements): no network. A sign-in
// succeeds at once and every call is recorded (Recorder) and logged by name.

#include <string>

namespace port {

class CallRecorder;

class GameCenterClient {
public:
    static void Authenticate();
    static bool IsAuthenticated();
    // The service's views: kind 0 its own, 1 the achievements, 2 leaderboard `index`.
    static void ShowView(int kind, int index);
    static void ReportAchievement(int id, double percent);
    static void ReportScore(int leaderboard, long long score);
    // The friend-request composer.
    static void Invite(const std::string& message, const std::string& playerId);

    static CallRecorder& Recorder();
};

} // namespace port
