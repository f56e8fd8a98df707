/*
 * Carries out a language switch in a fixed order: store the choice, rebuild player data and texts,
 * drop what belongs to the running session, then restart the scene.
 */
#include "game/foundation/text/LanguageChange.h"

#include "engine/scene/VantrelSceneManager.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"

bool LanguageChange::Apply(int language)
{
    UserDataManager* data = UserDataManager::GetInstance();
    if (language == data->GetOptions()->languageIndex)
        return false;
    // The comparison above uses the index as given, so asking for 3 while 0 is stored still goes
    // through the whole switch.
    if (language != 0 && language != 5 && language != 6 && language != 7)
        language = 0;
    data->GetOptions()->languageIndex = language;
    // Saved before the reset so that the new choice is already stored when the player data is set
    // up again.
    data->Save();
    data->Reset();
    UserDataManager::Initialize();
    TextScript::GetInstance()->Load(language);
    SocialManager* social = SocialManager::GetInstance();
    social->ClearFriendLists();
    VtSpriteNData::ReleasePackedFile();
    SoundManager* sounds = SoundManager::GetInstance();
    sounds->StopAllSounds();
    sounds->StopBGM();
    social->ClearRecords();
    social->SetLoginReady(false);
    VantrelSceneManager::GetInstance()->Scene_Set(0, true, true);
    return true;
}
