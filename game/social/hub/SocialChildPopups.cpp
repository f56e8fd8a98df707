/*
 * Tells the social hub whether a popup it opened still exists and how it was answered, and closes
 * it. Pointers are checked by address against the manager's current popups before they are used,
 * while a handle of -1 stands for no popup. Nothing is stored here, so the caller's handle or
 * pointer is the only record.
 */
#include "game/social/hub/SocialChildPopups.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/PopupAttendance.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/popups/versus/PopupBattleReward.h"
#include "game/social/popups/PopupPresentToUser.h"
#include "game/social/popups/PopupSocialLastWeekRank.h"

bool SocialChildPopups::IsListed(const PopupBase* popup)
{
    if (!popup)
        return false;
    for (PopupHandle handle : Popups()->GetHandles())
        if (Popups()->FindPopup(handle) == popup)
            return true;
    return false;
}

bool SocialChildPopups::IsStillOpen(PopupBase* popup)
{
    // Must come first: the casts below read the object, which a stale pointer does not allow.
    if (!IsListed(popup))
        return false;
    if (const auto* present = dynamic_cast<const PopupPresentToUser*>(popup))
        return present->IsOpen();
    if (const auto* battle = dynamic_cast<const PopupBattleResult*>(popup))
        return battle->IsRunning();
    if (const auto* reward = dynamic_cast<const PopupBattleReward*>(popup))
        return reward->IsRunning();
    if (const auto* attendance = dynamic_cast<const PopupAttendance*>(popup))
        return attendance->IsActive();
    if (const auto* lastWeek = dynamic_cast<const PopupSocialLastWeekRank*>(popup))
        return lastWeek->IsAlive();
    // Reached only by popups of none of the types above.
    return !popup->IsFinished();
}

bool SocialChildPopups::IsOk(int handle)
{
    return handle != -1 && Popups()->IsButtonClicked(handle, PopupWindow::kMessageButton);
}

bool SocialChildPopups::IsCancel(int handle)
{
    return handle != -1 && Popups()->IsButtonClicked(handle, PopupWindow::kCloseButton);
}

void SocialChildPopups::Close(int* handle)
{
    if (*handle != -1)
        Popups()->ClosePopup(*handle);
    *handle = -1;
}

void SocialChildPopups::Close(PopupBase** popup)
{
    // An unlisted pointer is just cleared.
    if (IsListed(*popup))
        Popups()->ClosePopupByPointer(*popup);
    *popup = nullptr;
}
