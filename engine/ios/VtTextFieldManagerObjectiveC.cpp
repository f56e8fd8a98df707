/*
 * Answers the text layer's editing callbacks with the settings of the matching VtTextField and
 * reports events through VtTextFieldManager. The manager's current field links the callbacks:
 * beginning an edit sets it, return or end clears it, and 0 means no edit is left to end.
 */
#include "engine/ios/VtTextFieldManagerObjectiveC.h"

#include "engine/platform/widgets/VtTextField.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "port/ui/TextFieldLayer.h"

namespace {

constexpr int kPasswordKeyboard = 1;

size_t CharacterCount(const std::string& text)
{
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so "é", two bytes, counts as one character.
    size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

void VtTextFieldManagerObjectiveC::KeepPasswordSecure(int textField)
{
    const VtTextField* field = VtTextFieldManager::GetInstance()->FindField(textField);
    if (field && !field->IsSecure() && field->GetKeyboardType() == kPasswordKeyboard)
        port::TextFieldLayer::SetSecure(textField, true);
}

bool VtTextFieldManagerObjectiveC::ShouldBeginEditing(int textField)
{
    KeepPasswordSecure(textField);
    const VtTextField* field = VtTextFieldManager::GetInstance()->FindField(textField);
    // A field the manager doesn't know may be edited.
    return !field || field->IsEditable();
}

void VtTextFieldManagerObjectiveC::DidBeginEditing(int textField)
{
    if (!port::TextFieldLayer::IsFirstResponder(textField))
        port::TextFieldLayer::BecomeFirstResponder(textField);
    KeepPasswordSecure(textField);
    VtTextFieldManager* manager = VtTextFieldManager::GetInstance();
    // Listeners of this event still see the previous current field.
    manager->Notify(textField, VtTextFieldEvent_Began);
    manager->CurrentField_Set(textField);
}

bool VtTextFieldManagerObjectiveC::ShouldChangeCharacters(int textField, const std::string& replacement)
{
    const VtTextField* field = VtTextFieldManager::GetInstance()->FindField(textField);
    const int maximum = field ? field->MaximumInputSize_Get() : -1;
    // An empty replacement is a deletion; refusing it would leave a full field impossible to
    // shorten.
    if (maximum == -1 || replacement.empty())
        return true;
    // Compares the text before the change: with a maximum of 10, a field holding 9 characters
    // accepts input and one holding 10 refuses.
    return CharacterCount(port::TextFieldLayer::Text(textField)) < static_cast<size_t>(maximum);
}

bool VtTextFieldManagerObjectiveC::ShouldReturn(int textField)
{
    VtTextFieldManager* manager = VtTextFieldManager::GetInstance();
    // Cleared before resigning, so that a DidEndEditing caused by it returns early and the edit
    // reports return without ended.
    manager->CurrentField_Set(0);
    port::TextFieldLayer::ResignFirstResponder(textField);
    manager->Notify(textField, VtTextFieldEvent_Return);
    return true;
}

void VtTextFieldManagerObjectiveC::DidEndEditing(int textField)
{
    VtTextFieldManager* manager = VtTextFieldManager::GetInstance();
    if (manager->CurrentField_Get() == 0)
        return;
    manager->Notify(textField, VtTextFieldEvent_Ended);
    manager->CurrentField_Set(0);
}
