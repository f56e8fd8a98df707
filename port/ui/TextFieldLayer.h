#pragma once
// Text fields over the game. Field state is plain data under one mutex, so creation and
// configuration apply at once from any thread. Focus changes and input run on the main
// thread and make the delegate calls a platform text field makes: a press in a field asks
// should-begin and reports did-begin (text input starts); typed text goes through
// should-change, then the field's change observer; Backspace removes the last whole
// UTF-8 character; Return asks should-return; every resign reports did-end (text input
// stops). No lock is held while the delegate or an observer runs.
// Backends follow the dialog layer's: recorded (state only; tests drive the input) or
// window (SDL text input; TextFieldInput turns the window's events into the input calls).

#include "port/ui/TextFieldOverlay.h"

#include <functional>
#include <string>
#include <vector>

namespace port {

class TextFieldDelegate;

class TextFieldLayer {
  public:
    using ChangeObserver = std::function<void()>;

    // Ids start at 1; 0 is no field.
    static int CreateField(const OverlayRect& frame);
    // Forgets the field (a focused field is resigned first).
    static void RemoveField(int id);
    // Forgets every field and the delegate (tests).
    static void Reset();
    static void SetDelegate(TextFieldDelegate* delegate);
    // Shows the field over the game, with the delegate.
    static void Attach(int id);

    static void SetFrame(int id, const OverlayRect& frame);
    static void SetKeyboardType(int id, int keyboardType);
    static void SetReturnKeyType(int id, int returnKeyType);
    static void SetSecure(int id, bool secure);
    static void SetAutocorrection(int id, int type);
    static void SetAutocapitalization(int id, int type);
    static void SetUserInteraction(int id, bool enabled);
    static void SetTextColor(int id, double red, double green, double blue, double alpha);
    static void SetFont(int id, const std::string& name, double size);
    // Sets the text without reporting a change.
    static void SetText(int id, const std::string& text);
    static std::string Text(int id);
    // Called after the field's text changed through input; an empty function stops it.
    static void SetChangeObserver(int id, ChangeObserver observer);
    // False for an unknown field.
    static bool Field(int id, TextFieldOverlay* out);
    static std::vector<TextFieldOverlay> Fields();
    static bool TextInputActive();

    // Main thread.
    static bool BecomeFirstResponder(int id);
    static bool ResignFirstResponder(int id);
    static bool IsFirstResponder(int id);
    // The attached field that takes presses at that point in view points, 0 for none.
    static int FieldAt(double x, double y);
    static bool Tap(int id);
    // Each UTF-8 character is one change.
    static void TypeText(const std::string& text);
    static void Backspace();
    static void PressReturn();
    // Resigns the focused field.
    static void EndEditing();
};

} // namespace port
