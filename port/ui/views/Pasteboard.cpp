/*
 * Reads and writes one shared text, picking the store anew on each call from the dialog layer's
 * current backend.
 */
#include "port/ui/views/Pasteboard.h"

#include "port/ui/DialogLayer.h"

#include <SDL.h>

namespace port {
namespace ui {
namespace {

std::string& Recorded()
{
    static std::string text;
    return text;
}

bool UsesClipboard()
{
    return DialogLayer::CurrentBackend() == DialogLayer::Backend::Window;
}

} // namespace

std::string Pasteboard::String()
{
    if (!UsesClipboard())
        return Recorded();
    char* text = SDL_GetClipboardText();
    // A null from SDL becomes an empty string, and the copy is taken before SDL_free releases
    // SDL's buffer.
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void Pasteboard::SetString(const std::string& text)
{
    if (UsesClipboard())
        SDL_SetClipboardText(text.c_str());
    else
        Recorded() = text;
}

} // namespace ui
} // namespace port
