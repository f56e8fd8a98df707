#include "port/clients/GameCenterClient.h"

#include "port/clients/CallRecorder.h"

#include <atomic>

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

} // namespace port
