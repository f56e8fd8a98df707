/*
 * Shows the record's alert through the dialog layer and brings the picked button back to the
 * record.
 */
#include "engine/ios/VtAlertViewIOS.h"

#include "engine/platform/widgets/VtAlertView.h"
#include "port/ui/DialogLayer.h"

#include <string>
#include <vector>

void VtAlertViewIOS::Active_Set(int active)
{
    if (active != 1)
        return;
    m_pRecord->Active_Set(true);
    std::vector<std::string> buttons = m_pRecord->Buttons_Get();
    // The handler holds a bare pointer, so this object must outlive the alert.
    VtAlertViewIOS* self = this;
    port::DialogLayer::ShowAlert(m_pRecord->Title_Get(), m_pRecord->Message_Get(), buttons,
                                 [self](int buttonIndex) { self->alertView_clickedButtonAtIndex(buttonIndex); });
}

void VtAlertViewIOS::alertView_clickedButtonAtIndex(int buttonIndex)
{
    if (VtAlertView::Callback callback = m_pRecord->Callback_Get())
        callback(buttonIndex);
    // Cleared after the callback, which still finds the record filled.
    if (m_pRecord->IsActive()) {
        m_pRecord->Active_Set(false);
        m_pRecord->Clear();
    }
}
