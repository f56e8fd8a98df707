/*
 * Initializes the shared user data before fetching it, sets its language option and returns the
 * player's save folder path.
 */
#include "tests/support/PlayerLanguage.h"

#include "game/foundation/UserDataManager.h"

namespace testsupport {

std::string StartPlayerWithLanguage(int languageIndex)
{
    UserDataManager::Initialize();
    UserDataManager* player = UserDataManager::GetInstance();
    player->GetOptions()->languageIndex = languageIndex;
    return player->GetSaveFolderPath();
}

} // namespace testsupport
