#pragma once
// The one delegate of every text field: the layer asks it before editing begins, before
// a change and on Return, and tells it when editing began and ended. Called on the main
// thread, with no lock of the layer held, so it may call the layer back.

#include <string>

namespace port {

class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;

    virtual bool ShouldBeginEditing(int fieldId) = 0;
    virtual void DidBeginEditing(int fieldId) = 0;
    // `replacement` is "" for a deletion.
    virtual bool ShouldChangeCharacters(int fieldId, const std::string& replacement) = 0;
    virtual bool ShouldReturn(int fieldId) = 0;
    virtual void DidEndEditing(int fieldId) = 0;
};

} // namespace port
