#pragma once
// The game's three most used singletons, by the short names the screens use.

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/text/TextScript.h"

inline PopupManager* Popups()
{
    return PopupManager::GetInstance();
}

inline UserDataManager* Player()
{
    return UserDataManager::GetInstance();
}

// The text of the key in the current language's table.
inline const char* Text(const char* key)
{
    return TextScript::GetInstance()->GetText(key);
}
