#pragma once
// Drives the recorded text-field layer the way a player would: tap a field, type, delete,
// press Return, end editing. Each input is posted to the main-thread queue, as the window
// driver's events are, so a test pumps the queue (TestAppHost::RunPendingMainTasks, or
// MainThreadQueue::RunPending without an application) before it looks for the events.
// Starts from an empty layer.

#include "port/ui/TextFieldOverlay.h"

#include <string>
#include <vector>

namespace testsupport {

class TextFieldScript {
  public:
    TextFieldScript();

    void Tap(int view) const;
    void Type(const std::string& text) const;
    void Backspace() const;
    void Return() const;
    void EndEditing() const;

    // The recorded field; an empty record (id 0) when the layer has none of that id.
    port::TextFieldOverlay Field(int view) const;
    std::vector<port::TextFieldOverlay> Fields() const;
    bool TextInputActive() const;
};

} // namespace testsupport
