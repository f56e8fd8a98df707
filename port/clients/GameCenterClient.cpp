#include "port/clients/GameCenterClient.h"

#include "port/clients/CallRecorder.h"

#include <atomic>
#include <cstdio>

namespace port {

namespace {

std::atomic<bool> g_authenticated{false};

} // namespace

CallRecorder& GameCenterClient::Recorder()
{
    static CallRecorder recorder("GameCenterClient");
    return recorder;
}

void GameCenterClient::Authenticate()
{
    Recorder().Record("authenticate");
    g_authenticated.store(true);
}

bool GameCenterClient::IsAuthenticated() { return g_authenticated.load(); }

void GameCenterClient::ShowView(int kind, int index)
{
    Recorder().Record("show view", std::to_string(kind) + " " + std::to_string(index));
}

void GameCenterClient::ReportAchievement(int id, double percent)
{
    char arguments[64];
    std::snprintf(arguments, sizeof arguments, "%d %g", id, percent);
    Recorder().Record("report achievement", arguments);
}

void GameCenterClient::ReportScore(int leaderboard, long long score)
{
    Recorder().Record("report score", std::to_string(leaderboard) + " " + std::to_string(score));
}

void GameCenterClient::Invite(const std::string& message, const std::string& playerId)
{
    Recorder().Record("invite", message + "|" + playerId);
}

} // namespace port
