#pragma once
// The frame of the whole main screen, for the support screens that cover it.

#include "port/ui/views/Application.h"

inline port::ui::Rect MainScreenFrame()
{
    const port::ui::Size screen = port::ui::Application::MainScreenBounds();
    return port::ui::Rect::Make(0, 0, screen.width, screen.height);
}
