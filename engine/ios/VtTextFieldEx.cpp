/*
 * Mirrors one text field's text and passes its frame, interaction switch and change observer to
 * port::TextFieldLayer under an integer handle. The setters only store; the apply methods push the
 * stored values, so UITextField_Set must have supplied the handle first.
 */
#include "engine/ios/VtTextFieldEx.h"

#include "engine/platform/widgets/VtTextField.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "port/ui/TextFieldLayer.h"

VtTextFieldEx::~VtTextFieldEx()
{
    // The observer captures this object, so it has to be gone before the object is.
    RemoveNotification();
}

void VtTextFieldEx::textfield_release()
{
    std::lock_guard<std::mutex> lock(m_innerMutex);
    m_pInnerString.clear();
    m_hasInnerString = false;
}

void VtTextFieldEx::UITextField_Set(int textField)
{
    m_textField = textField;
    // A limit set before this call is lost; set it afterwards.
    m_MaximumInputSize = -1;
}

void VtTextFieldEx::Frame_Apply() const
{
    port::OverlayRect frame;
    frame.x = m_frame.x;
    frame.y = m_frame.y;
    frame.width = m_frame.width;
    frame.height = m_frame.height;
    port::TextFieldLayer::SetFrame(m_textField, frame);
}

void VtTextFieldEx::UserInteraction_apply() const
{
    port::TextFieldLayer::SetUserInteraction(m_textField, m_userInteraction);
}

void VtTextFieldEx::RequestInnerString()
{
    // The layer is asked before locking, so the frame thread never waits on the view.
    const std::string text = port::TextFieldLayer::Text(m_textField);
    std::lock_guard<std::mutex> lock(m_innerMutex);
    m_pInnerString = text;
    m_hasInnerString = true;
}

void VtTextFieldEx::InnerString_Set(const char* text)
{
    std::lock_guard<std::mutex> lock(m_innerMutex);
    m_pInnerString = text ? text : "";
    m_hasInnerString = true;
}

bool VtTextFieldEx::InnerString_Get(std::string* text) const
{
    std::lock_guard<std::mutex> lock(m_innerMutex);
    if (!m_hasInnerString)
        return false;
    *text = m_pInnerString;
    return true;
}

void VtTextFieldEx::AddNotification()
{
    port::TextFieldLayer::SetChangeObserver(m_textField, [this] { textFieldDidChange(); });
}

void VtTextFieldEx::RemoveNotification()
{
    port::TextFieldLayer::SetChangeObserver(m_textField, nullptr);
}

void VtTextFieldEx::textFieldDidChange()
{
    // The copy is refreshed and its lock released before the event, so a listener can call
    // InnerString_Get at once and gets the new text.
    RequestInnerString();
    VtTextFieldManager::GetInstance()->Notify(m_textField, VtTextFieldEvent_TextChanged);
}
