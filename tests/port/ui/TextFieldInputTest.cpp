/*
 * Feeds hand-built SDL events to the text field input and checks which it claims and what they do
 * to a field. Each test starts from a reset field layer with one attached field covering x 100 to
 * 300 and y 50 to 80. Takes answers at once whether an event is claimed, but the effect shows only
 * after Pump has run the main-thread queue, so checks of changed focus or text follow a Pump.
 */
#include "port/ui/TextFieldInput.h"

#include "port/app/MainThreadQueue.h"
#include "port/ui/TextFieldLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

SDL_Event Press(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Text(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and one byte is held back, so an overlong text is cut but still ends
    // in a null.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Key(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

class TextFieldInputTest : public ::testing::Test {
  protected:
    TextFieldInputTest()
    {
        port::TextFieldLayer::Reset();
        port::OverlayRect frame;
        frame.x = 100;
        frame.y = 50;
        frame.width = 200;
        frame.height = 30;
        field = port::TextFieldLayer::CreateField(frame);
        port::TextFieldLayer::Attach(field);
    }

    static void Pump() { port::MainThreadQueue::RunPending(); }

    port::TextFieldInput input;
    int field = 0;
};

TEST_F(TextFieldInputTest, KeysGoToAFieldOnlyWhileOneIsEditing)
{
    EXPECT_FALSE(input.Takes(Text("a")));
    EXPECT_FALSE(input.Takes(Key(SDLK_BACKSPACE)));
    EXPECT_FALSE(input.Takes(Press(SDL_MOUSEBUTTONDOWN, 99, 60))) << "left of the field";

    EXPECT_TRUE(input.Takes(Press(SDL_MOUSEBUTTONDOWN, 100, 60)));
    // Motion and release lie outside the field, yet they belong to a press that began on it.
    EXPECT_TRUE(input.Takes(Press(SDL_MOUSEMOTION, 400, 400)));
    EXPECT_TRUE(input.Takes(Press(SDL_MOUSEBUTTONUP, 400, 400)));
    EXPECT_FALSE(port::TextFieldLayer::IsFirstResponder(field)) << "the tap waits for the main thread";
    Pump();
    EXPECT_TRUE(port::TextFieldLayer::IsFirstResponder(field));

    // The accented letter takes two bytes in UTF-8; one Backspace must remove both and leave "h".
    EXPECT_TRUE(input.Takes(Text("h\xC3\xA9")));
    EXPECT_TRUE(input.Takes(Key(SDLK_BACKSPACE)));
    EXPECT_FALSE(input.Takes(Key(SDLK_a))) << "letters come as text input";
    Pump();
    EXPECT_EQ("h", port::TextFieldLayer::Text(field));

    EXPECT_TRUE(input.Takes(Key(SDLK_RETURN)));
    Pump();
    EXPECT_FALSE(port::TextFieldLayer::IsFirstResponder(field)) << "Return without a delegate resigns";
    EXPECT_FALSE(port::TextFieldLayer::TextInputActive());
}

} // namespace
