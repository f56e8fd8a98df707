/*
 * Closes first and resets second, because ClosePopup needs the old handle value.
 */
#include "game/foundation/popups/PopupHandles.h"

void PopupHandles::CloseAndForget(PopupHandle* handle)
{
    PopupManager::GetInstance()->ClosePopup(*handle);
    *handle = -1;
}
