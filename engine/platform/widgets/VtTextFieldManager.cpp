/*
 * Keeps the list of live text fields and finds the field behind a platform view, so that Notify
 * can pass the view's event to the right callback. The list's mutex is held just for each single
 * list operation.
 */
#include "engine/platform/widgets/VtTextFieldManager.h"

#include "engine/ios/VtTextFieldManagerObjectiveC.h"
#include "engine/platform/widgets/VtTextField.h"
#include "port/ui/TextFieldLayer.h"

namespace {

constexpr int kKeepElements = 2;

} // namespace

VtTextFieldManager* VtTextFieldManager::GetInstance()
{
    static VtTextFieldManager* instance = new VtTextFieldManager();
    return instance;
}

VtTextFieldManager::VtTextFieldManager()
    : m_pDelegate(new VtTextFieldManagerObjectiveC()), m_fields(kKeepElements, false)
{
}

bool VtTextFieldManager::IsEditing()
{
    return GetInstance()->CurrentField_Get() != 0;
}

void VtTextFieldManager::AddField(VtTextField* field)
{
    m_fields.Lock();
    m_fields.Insert(0, field);
    m_fields.Unlock();
}

void VtTextFieldManager::RemoveField(VtTextField* field)
{
    m_fields.Lock();
    m_fields.Remove(field);
    m_fields.Unlock();
}

VtTextField* VtTextFieldManager::FindField(int view)
{
    VtTextField* found = nullptr;
    m_fields.Lock();
    // The newest fields are checked first, as AddField inserts at the front, and the search ends
    // at the first match.
    for (int i = 0; i < m_fields.GetCount() && !found; ++i) {
        VtTextField* field = m_fields.GetAt(i);
        if (field->GetView() == view)
            found = field;
    }
    m_fields.Unlock();
    return found;
}

void VtTextFieldManager::AttachView(int view)
{
    port::TextFieldLayer::SetDelegate(m_pDelegate.get());
    port::TextFieldLayer::Attach(view);
}

void VtTextFieldManager::Notify(int view, int event)
{
    // FindField has released the mutex by now, so a callback that creates or deletes a field does
    // not meet a held lock.
    if (VtTextField* field = FindField(view))
        field->Event_Deliver(event);
}
