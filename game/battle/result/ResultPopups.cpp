/*
 * Closes a page's popup once; a repeated call finds -1 and returns.
 */
#include "game/battle/result/ResultPopups.h"

#include "game/foundation/popups/PopupManager.h"

void ResultPopups::Close(int* handle)
{
    if (*handle == -1)
        return;
    PopupManager::GetInstance()->ClosePopup(*handle);
    *handle = -1;
}
