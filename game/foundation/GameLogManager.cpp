/*
 * Hands every caller the same log manager, built on demand.
 */
#include "game/foundation/GameLogManager.h"

GameLogManager* GameLogManager::GetInstance()
{
    static GameLogManager* instance = new GameLogManager();
    return instance;
}

