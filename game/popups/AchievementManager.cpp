#include "game/popups/AchievementManager.h"

AchievementManager* AchievementManager::GetInstance()
{
    static AchievementManager* instance = new AchievementManager();
    return instance;
}
