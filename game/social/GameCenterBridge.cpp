/*
 * Guards each call to the platform client with the availability setting, which is read anew every
 * time and counts as false when absent. The single instance is created on first use and never
 * deleted.
 */
#include "game/social/GameCenterBridge.h"

#include "port/clients/GameCenterClient.h"
#include "port/core/Settings.h"

GameCenterBridge* GameCenterBridge::GetInstance()
{
    static GameCenterBridge* instance = new GameCenterBridge();
    return instance;
}

bool GameCenterBridge::IsAvailable() { return port::Settings::GetBool("game_center_available", false); }

void GameCenterBridge::Login(int /*flag*/)
{
    if (IsAvailable())
        port::GameCenterClient::Authenticate();
}

bool GameCenterBridge::IsLogin() const { return IsAvailable() && port::GameCenterClient::IsAuthenticated(); }

void GameCenterBridge::ShowUI(int kind, int index)
{
    if (IsLogin())
        port::GameCenterClient::ShowView(kind, index);
}

void GameCenterBridge::Report(int kind, int id, int value)
{
    if (!IsAvailable())
        return;
    // Reporting asks for availability alone, not for a sign-in as ShowUI does.
    if (kind == 1)
        port::GameCenterClient::ReportAchievement(id, value);
    else if (kind == 2)
        port::GameCenterClient::ReportScore(id, value);
}

void GameCenterBridge::Invite(const char* message, const char* playerId)
{
    // Null texts become empty strings, so the client never receives a null pointer.
    if (IsAvailable())
        port::GameCenterClient::Invite(message ? message : "", playerId ? playerId : "");
}
