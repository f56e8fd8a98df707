#pragma once
// The delegate of every text field: turns the platform's questions and reports into the
// events of the right VtTextField (1 began, 2 return, 3 ended, 4 changed is reported by
// the field's own notification). A field of keyboard type 1 is switched to secure entry
// when editing begins and stays secure. Main thread.

#include "port/ui/TextFieldDelegate.h"

class VtTextFieldManagerObjectiveC : public port::TextFieldDelegate {
  public:
    bool ShouldBeginEditing(int textField) override;
    void DidBeginEditing(int textField) override;
    bool ShouldChangeCharacters(int textField, const std::string& replacement) override;
    bool ShouldReturn(int textField) override;
    void DidEndEditing(int textField) override;

  private:
    static void KeepPasswordSecure(int textField);
};
