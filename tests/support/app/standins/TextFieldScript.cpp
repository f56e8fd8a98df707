/*
 * Turns a player's inputs into tasks on the main-thread queue, which keeps them in the order
 * posted, while the reading methods ask the layer directly. A read made before the queue is pumped
 * therefore still shows the old state.
 */
#include "tests/support/app/standins/TextFieldScript.h"

#include "port/app/MainThreadQueue.h"
#include "port/ui/TextFieldLayer.h"

namespace testsupport {

TextFieldScript::TextFieldScript()
{
    port::TextFieldLayer::Reset();
}

void TextFieldScript::Tap(int view) const
{
    port::MainThreadQueue::Post([view] { port::TextFieldLayer::Tap(view); });
}

void TextFieldScript::Type(const std::string& text) const
{
    // The text is captured by copy because the task runs after this call has returned.
    port::MainThreadQueue::Post([text] { port::TextFieldLayer::TypeText(text); });
}

void TextFieldScript::Backspace() const
{
    port::MainThreadQueue::Post([] { port::TextFieldLayer::Backspace(); });
}

void TextFieldScript::Return() const
{
    port::MainThreadQueue::Post([] { port::TextFieldLayer::PressReturn(); });
}

void TextFieldScript::EndEditing() const
{
    port::MainThreadQueue::Post([] { port::TextFieldLayer::EndEditing(); });
}

port::TextFieldOverlay TextFieldScript::Field(int view) const
{
    port::TextFieldOverlay field;
    // The layer's result is not looked at: without a match, the caller gets the default-built
    // record.
    port::TextFieldLayer::Field(view, &field);
    return field;
}

std::vector<port::TextFieldOverlay> TextFieldScript::Fields() const
{
    return port::TextFieldLayer::Fields();
}

bool TextFieldScript::TextInputActive() const
{
    return port::TextFieldLayer::TextInputActive();
}

} // namespace testsupport
