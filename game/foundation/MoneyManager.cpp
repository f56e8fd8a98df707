/*
 * Gives the screens one common object for mask and start layer.
 */
#include "game/foundation/MoneyManager.h"

MoneyManager* MoneyManager::GetInstance()
{
    static MoneyManager* instance = new MoneyManager();
    return instance;
}

