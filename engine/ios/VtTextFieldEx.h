#pragma once
// The platform object of one text field: its text copy (guarded by its own mutex, since
// the frame thread reads it while the main thread replaces it on each change), the frame,
// the user-interaction switch, the input limit and the change notification.

#include "engine/platform/system/VtRect.h"

#include <atomic>
#include <mutex>
#include <string>

class VtTextFieldEx {
  public:
    VtTextFieldEx() = default;
    ~VtTextFieldEx();
    VtTextFieldEx(const VtTextFieldEx&) = delete;
    VtTextFieldEx& operator=(const VtTextFieldEx&) = delete;

    void textfield_release();
    // Stores the field's view and lifts the input limit (-1).
    void UITextField_Set(int textField);
    void Frame_Set(const VtRect& frame) { m_frame = frame; }
    void Frame_Apply() const;
    void UserInteraction_Set(bool enabled) { m_userInteraction = enabled; }
    void UserInteraction_apply() const;
    void TextFieldMaximumInputSize_Set(int size) { m_MaximumInputSize = size; }
    int TextFieldMaximumInputSize_Get() const { return m_MaximumInputSize; }
    // Copies the view's text.
    void RequestInnerString();
    void InnerString_Set(const char* text);
    // False while there is no text copy.
    bool InnerString_Get(std::string* text) const;
    // Observes the view's text changes with textFieldDidChange.
    void AddNotification();
    void RemoveNotification();
    // Main thread: takes the new text and reports event 4 (text changed).
    void textFieldDidChange();

  private:
    mutable std::mutex m_innerMutex;
    std::string m_pInnerString;
    bool m_hasInnerString = false;
    int m_textField = 0;
    VtRect m_frame;
    bool m_userInteraction = true;
    std::atomic<int> m_MaximumInputSize{-1};
};
