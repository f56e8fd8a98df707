#pragma once
// Stand-in for the game-service client (leaderboards, achievements): no network. A sign-in
// succeeds at once and every call is recorded (Recorder) and logged by name.

namespace port {

class CallRecorder;

class GameCenterClient {
public:
    static void Authenticate();
    static bool IsAuthenticated();

    static CallRecorder& Recorder();
};

} // namespace port
