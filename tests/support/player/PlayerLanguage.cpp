/*
 * Initializes the player record, then sets its language option, and returns the save folder path
 * as a string.
 */
#include "tests/support/player/PlayerLanguage.h"

#include "game/foundation/player/UserDataManager.h"

namespace testsupport {

std::string StartPlayerWithLanguage(int languageIndex)
{
    UserDataManager::Initialize();
    UserDataManager* player = UserDataManager::GetInstance();
    player->GetOptions()->languageIndex = languageIndex;
    return player->GetSaveFolderPath();
}

} // namespace testsupport
