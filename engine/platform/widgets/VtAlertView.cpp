/*
 * Collects a title, a message and buttons in one shared record that Start has the platform half
 * show. The texts stay until Clear empties them, so they must be set before Start.
 */
#include "engine/platform/widgets/VtAlertView.h"

#include "engine/ios/VtAlertViewIOS.h"
#include "engine/platform/system/VtDebug.h"

VtAlertView* VtAlertView::GetInstance()
{
    static VtAlertView* instance = new VtAlertView();
    return instance;
}

VtAlertView::VtAlertView() : m_pPlatform(new VtAlertViewIOS(this)) {}

void VtAlertView::Title_Set(const char* title)
{
    // An empty title differs from none: "" makes Title_Get return an empty string, null makes it
    // return null.
    m_hasTitle = title != nullptr;
    m_title = title ? title : "";
}

void VtAlertView::Message_Set(const char* message)
{
    m_message = message ? message : "";
}

bool VtAlertView::Button_Add(const char* title)
{
    if (!title)
        return false;
    if (static_cast<int>(m_buttons.size()) >= kMaxButtons) {
        VtDebug_Log("VtAlertView : no more than %d buttons", kMaxButtons);
        return false;
    }
    m_buttons.push_back(title);
    return true;
}

void VtAlertView::Start()
{
    m_pPlatform->Active_Set(1);
}

void VtAlertView::Clear()
{
    // The callback is kept, so it serves later alerts until it is replaced.
    m_hasTitle = false;
    m_title.clear();
    m_message.clear();
    m_buttons.clear();
}
