#include "game/social/GameCenterBridge.h"

#include "engine/platform/system/VtDebug.h"

GameCenterBridge* GameCenterBridge::GetInstance()
{
    static GameCenterBridge* instance = new GameCenterBridge();
    return instance;
}

void GameCenterBridge::Login(bool show) { VtDebug_Log("GameCenterBridge : no Game Center, sign-in (%d) dropped", show); }

void GameCenterBridge::Invite(const char* /*message*/, const char* /*playerId*/)
{
    VtDebug_Log("GameCenterBridge : no Game Center, invitation dropped");
}
