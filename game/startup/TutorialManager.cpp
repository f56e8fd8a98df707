#include "game/startup/TutorialManager.h"

#include "game/foundation/UserDataManager.h"

TutorialManager* TutorialManager::GetInstance()
{
    static TutorialManager* instance = new TutorialManager();
    return instance;
}

void TutorialManager::Reset()
{
    UserDataManager::GetInstance()->DeleteSaveFile("tutorial.sav");
}
