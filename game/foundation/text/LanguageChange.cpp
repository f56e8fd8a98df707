#include "game/foundation/text/LanguageChange.h"

#include "engine/scene/VantrelSceneManager.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/PopupLanguage.h"

namespace {

struct LanguageButton {
    int button;
    int language;
};
constexpr LanguageButton kLanguageButtons[] = {
    {PopupLanguage::kEnglishButton, 0},
    {PopupLanguage::kFrenchButton, 5},
    {PopupLanguage::kItalianButton, 7},
    {PopupLanguage::kGermanButton, 6},
};

} // namespace

int LanguageChange::TakeChoice(PopupHandle popup)
{
    for (const LanguageButton& choice : kLanguageButtons) {
        if (PopupManager::GetInstance()->IsButtonClicked(popup, choice.button))
            return choice.language;
    }
    return -1;
}

bool LanguageChange::Apply(int language)
{
    UserDataManager* data = UserDataManager::GetInstance();
    if (language == data->GetOptions()->languageIndex)
        return false;
    if (language != 0 && language != 5 && language != 6 && language != 7)
        language = 0;
    data->GetOptions()->languageIndex = language;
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
