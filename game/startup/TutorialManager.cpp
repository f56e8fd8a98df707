/*
 * Gives the tutorial manager's single instance, which is created on first use and lives until the
 * program ends, its save reset and its stage test.
 */
#include "game/startup/TutorialManager.h"

#include "game/foundation/tables/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"

TutorialManager* TutorialManager::GetInstance()
{
    static TutorialManager* instance = new TutorialManager();
    return instance;
}

void TutorialManager::Reset()
{
    UserDataManager::GetInstance()->DeleteSaveFile("tutorial.sav");
}

bool TutorialManager::IsTutorialStage() const
{
    const StageMapData* map = StageMapData::GetInstance();
    return map->GetWorld() == 0 && map->GetStage() == 0;
}
