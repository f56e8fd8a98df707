/*
 * Turns SDL events into text-field calls. Whether an event is taken is decided at once from a look
 * at the layer's state, while the effect is posted to the main-thread queue and happens later. The
 * posted calls look up the focused field again when they run, so input does nothing if the focus
 * has gone by then.
 */
#include "port/ui/TextFieldInput.h"

#include "port/app/MainThreadQueue.h"
#include "port/ui/TextFieldLayer.h"

#include <SDL.h>

#include <string>

namespace port {
namespace {

bool SomeFieldEditing()
{
    for (const TextFieldOverlay& field : TextFieldLayer::Fields())
        if (field.focused)
            return true;
    return false;
}

// Other keys are left to the caller even during editing; printable characters arrive separately as
// SDL_TEXTINPUT.
bool TakesKey(SDL_Keycode key)
{
    if (key == SDLK_BACKSPACE) {
        MainThreadQueue::Post([] { TextFieldLayer::Backspace(); });
        return true;
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        MainThreadQueue::Post([] { TextFieldLayer::PressReturn(); });
        return true;
    }
    return false;
}

} // namespace

bool TextFieldInput::Takes(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        const int field = TextFieldLayer::FieldAt(event.button.x, event.button.y);
        // A press outside the fields clears the flag, so its motion and release pass through.
        m_pressTaken = field != 0;
        if (m_pressTaken)
            MainThreadQueue::Post([field] { TextFieldLayer::Tap(field); });
        return m_pressTaken;
    }
    case SDL_MOUSEMOTION:
        return m_pressTaken;
    case SDL_MOUSEBUTTONUP: {
        const bool taken = m_pressTaken;
        m_pressTaken = false;
        return taken;
    }
    case SDL_TEXTINPUT: {
        if (!SomeFieldEditing())
            return false;
        // Copied because the posted call may run after the event's own buffer has been reused.
        const std::string text = event.text.text;
        MainThreadQueue::Post([text] { TextFieldLayer::TypeText(text); });
        return true;
    }
    case SDL_KEYDOWN:
        // Without a field being edited, Backspace and Return stay available to the rest of the
        // program.
        return SomeFieldEditing() && TakesKey(event.key.keysym.sym);
    default:
        return false;
    }
}

} // namespace port
