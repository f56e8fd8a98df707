#pragma once
// The registry of live text fields and the delegate side: which field has the keyboard,
// and the field that a platform view belongs to. The list has its own mutex; the current
// field is atomic (the frame thread asks IsEditing while the main thread edits).

#include "engine/platform/system/VtLinkedListTemplateP.h"

#include <atomic>
#include <memory>

class VtTextField;
class VtTextFieldManagerObjectiveC;

class VtTextFieldManager {
  public:
    // Created on first use, never destroyed.
    static VtTextFieldManager* GetInstance();
    VtTextFieldManager(const VtTextFieldManager&) = delete;
    VtTextFieldManager& operator=(const VtTextFieldManager&) = delete;

    // True while a field has the keyboard.
    static bool IsEditing();

    // At the front; the list does not own the fields.
    void AddField(VtTextField* field);
    void RemoveField(VtTextField* field);
    // The field of that view, or null.
    VtTextField* FindField(int view);
    // Shows the view over the game with the manager's delegate.
    void AttachView(int view);
    // Calls the view's field's callback with the event when both exist.
    void Notify(int view, int event);

    // The view that has the keyboard, 0 for none.
    int CurrentField_Get() const { return m_currentField; }
    void CurrentField_Set(int view) { m_currentField = view; }

  private:
    VtTextFieldManager();

    std::unique_ptr<VtTextFieldManagerObjectiveC> m_pDelegate;
    VtLinkedListTemplateP<VtTextField> m_fields;
    std::atomic<int> m_currentField{0};
};
