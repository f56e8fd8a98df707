/*
 * Keeps the text fields and the keyboard focus in one locked state, and runs the editing sequence
 * on top of it. Setters change a field in place through Update; input goes through
 * ChangeFocusedText, which asks the delegate, edits, then tells the observer. The mutex is not
 * recursive, so each step takes it briefly and releases it before calling a delegate, an observer
 * or another locking method. Since those callbacks may change the layer, fields are looked up
 * again by id afterwards instead of being held by reference.
 */
#include "port/ui/TextFieldLayer.h"

#include "port/ui/DialogLayer.h"
#include "port/ui/TextFieldDelegate.h"

#include <SDL.h>

#include <map>
#include <mutex>

namespace port {
namespace {

constexpr int kAsciiCapableKeyboard = 1;

struct FieldEntry {
    TextFieldOverlay overlay;
    TextFieldLayer::ChangeObserver observer;
};

// focusedId and the focused flag of the matching entry are changed together under the mutex; 0
// means that no field has the focus.
struct LayerState {
    std::mutex mutex;
    std::map<int, FieldEntry> fields;
    // Not owned. It is called after the lock is released, so it must stay alive until calls in
    // progress have ended.
    TextFieldDelegate* delegate = nullptr;
    int focusedId = 0;
    bool textInputActive = false;
    int nextId = 1;
};

LayerState& State()
{
    static LayerState state;
    return state;
}

using Lock = std::lock_guard<std::mutex>;

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool IsCharacterStart(unsigned char byte)
{
    return (byte & 0xC0) != 0x80;
}

// Applies `change` to the field when it exists.
template <typename Change> void Update(int id, Change change)
{
    // The change runs with the lock held, so it must not call back into the layer. An unknown id
    // is ignored.
    LayerState& state = State();
    Lock lock(state.mutex);
    auto found = state.fields.find(id);
    if (found != state.fields.end())
        change(found->second.overlay);
}

// The delegate of an attached field, null otherwise.
TextFieldDelegate* DelegateFor(int id)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    auto found = state.fields.find(id);
    return found != state.fields.end() && found->second.overlay.attached ? state.delegate : nullptr;
}

int FocusedId()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    return state.focusedId;
}

// The flag is recorded for every backend, while SDL is touched only for the window one. The lock
// is released before SDL is called.
void SetTextInput(bool active)
{
    LayerState& state = State();
    {
        Lock lock(state.mutex);
        state.textInputActive = active;
    }
    if (DialogLayer::CurrentBackend() != DialogLayer::Backend::Window)
        return;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Replaces the focused field's text by `edit` after the delegate agreed to `replacement`,
// then tells the field's observer.
template <typename Edit> void ChangeFocusedText(const std::string& replacement, Edit edit)
{
    const int id = FocusedId();
    if (!id)
        return;
    // An unattached field has no delegate here, so its text changes without asking.
    TextFieldDelegate* delegate = DelegateFor(id);
    if (delegate && !delegate->ShouldChangeCharacters(id, replacement))
        return;
    TextFieldLayer::ChangeObserver observer;
    {
        // The delegate may have removed the field while it was asked, hence the new lookup. An
        // edit that returns false changed nothing, and the observer stays silent.
        LayerState& state = State();
        Lock lock(state.mutex);
        auto found = state.fields.find(id);
        if (found == state.fields.end() || !edit(found->second.overlay.text))
            return;
        // Copied so that it can run after the lock is released, even if it replaces itself or
        // removes the field.
        observer = found->second.observer;
    }
    if (observer)
        observer();
}

} // namespace

std::string TextFieldOverlay::DisplayedText() const
{
    // Masking counts characters, not bytes: "aé" is three bytes and shows two bullets.
    if (!secure && keyboardType != kAsciiCapableKeyboard)
        return text;
    std::string masked;
    for (unsigned char byte : text)
        if (IsCharacterStart(byte))
            masked += "\xE2\x80\xA2";
    return masked;
}

int TextFieldLayer::CreateField(const OverlayRect& frame)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    const int id = state.nextId++;
    FieldEntry& entry = state.fields[id];
    entry.overlay.id = id;
    entry.overlay.frame = frame;
    return id;
}

void TextFieldLayer::RemoveField(int id)
{
    // Resigning comes before the erase, so the delegate still hears did-end for a known field. It
    // also has to come before the lock, which it takes itself.
    if (IsFirstResponder(id))
        ResignFirstResponder(id);
    LayerState& state = State();
    Lock lock(state.mutex);
    state.fields.erase(id);
}

// Makes no delegate calls. nextId is kept, so ids of forgotten fields are not given out again.
void TextFieldLayer::Reset()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    state.fields.clear();
    state.delegate = nullptr;
    state.focusedId = 0;
    state.textInputActive = false;
}

void TextFieldLayer::SetDelegate(TextFieldDelegate* delegate)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    state.delegate = delegate;
}

void TextFieldLayer::Attach(int id)
{
    Update(id, [](TextFieldOverlay& field) { field.attached = true; });
}

void TextFieldLayer::SetFrame(int id, const OverlayRect& frame)
{
    Update(id, [&](TextFieldOverlay& field) { field.frame = frame; });
}

void TextFieldLayer::SetKeyboardType(int id, int keyboardType)
{
    Update(id, [&](TextFieldOverlay& field) { field.keyboardType = keyboardType; });
}

void TextFieldLayer::SetReturnKeyType(int id, int returnKeyType)
{
    Update(id, [&](TextFieldOverlay& field) { field.returnKeyType = returnKeyType; });
}

void TextFieldLayer::SetSecure(int id, bool secure)
{
    Update(id, [&](TextFieldOverlay& field) { field.secure = secure; });
}

void TextFieldLayer::SetAutocorrection(int id, int type)
{
    Update(id, [&](TextFieldOverlay& field) { field.autocorrection = type; });
}

void TextFieldLayer::SetAutocapitalization(int id, int type)
{
    Update(id, [&](TextFieldOverlay& field) { field.autocapitalization = type; });
}

void TextFieldLayer::SetUserInteraction(int id, bool enabled)
{
    Update(id, [&](TextFieldOverlay& field) { field.userInteraction = enabled; });
}

void TextFieldLayer::SetTextColor(int id, double red, double green, double blue, double alpha)
{
    Update(id, [&](TextFieldOverlay& field) {
        field.red = red;
        field.green = green;
        field.blue = blue;
        field.alpha = alpha;
    });
}

void TextFieldLayer::SetFont(int id, const std::string& name, double size)
{
    Update(id, [&](TextFieldOverlay& field) {
        field.fontName = name;
        field.fontSize = size;
    });
}

// Goes around ChangeFocusedText, so neither the delegate nor the observer hears of it.
void TextFieldLayer::SetText(int id, const std::string& text)
{
    Update(id, [&](TextFieldOverlay& field) { field.text = text; });
}

std::string TextFieldLayer::Text(int id)
{
    // Stays empty for an unknown id, which looks the same as a field without text.
    std::string text;
    Update(id, [&](TextFieldOverlay& field) { text = field.text; });
    return text;
}

void TextFieldLayer::SetChangeObserver(int id, ChangeObserver observer)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    auto found = state.fields.find(id);
    if (found != state.fields.end())
        found->second.observer = std::move(observer);
}

// For an unknown id, out is left untouched.
bool TextFieldLayer::Field(int id, TextFieldOverlay* out)
{
    bool found = false;
    Update(id, [&](TextFieldOverlay& field) {
        *out = field;
        found = true;
    });
    return found;
}

// Returns copies in ascending id order, the order in which the fields were created.
std::vector<TextFieldOverlay> TextFieldLayer::Fields()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    std::vector<TextFieldOverlay> fields;
    for (const auto& entry : state.fields)
        fields.push_back(entry.second.overlay);
    return fields;
}

bool TextFieldLayer::TextInputActive()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    return state.textInputActive;
}

bool TextFieldLayer::IsFirstResponder(int id)
{
    return id != 0 && FocusedId() == id;
}

bool TextFieldLayer::BecomeFirstResponder(int id)
{
    TextFieldOverlay field;
    if (!Field(id, &field))
        return false;
    // A field that already has the focus succeeds without any delegate call.
    if (field.focused)
        return true;
    // The new field is asked before the old one resigns, so a refusal leaves the current focus as
    // it was.
    TextFieldDelegate* delegate = DelegateFor(id);
    if (delegate && !delegate->ShouldBeginEditing(id))
        return false;
    const int previous = FocusedId();
    if (previous)
        ResignFirstResponder(previous);
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        // The delegate calls above may have removed the field. The previous field has already
        // resigned by then, so failing here can leave no field focused.
        auto found = state.fields.find(id);
        if (found == state.fields.end())
            return false;
        found->second.overlay.focused = true;
        state.focusedId = id;
    }
    // Text input is on before did-begin is reported, so a delegate that checks TextInputActive
    // sees true.
    SetTextInput(true);
    if (delegate)
        delegate->DidBeginEditing(id);
    return true;
}

bool TextFieldLayer::ResignFirstResponder(int id)
{
    if (!IsFirstResponder(id))
        return false;
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        // The focus is cleared before did-end is reported, so a delegate that resigns the same
        // field again gets false instead of looping.
        state.focusedId = 0;
        auto found = state.fields.find(id);
        if (found != state.fields.end())
            found->second.overlay.focused = false;
    }
    SetTextInput(false);
    if (TextFieldDelegate* delegate = DelegateFor(id))
        delegate->DidEndEditing(id);
    return true;
}

int TextFieldLayer::FieldAt(double x, double y)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    // The loop does not stop at the first match: where fields 2 and 5 overlap, 5 is returned, the
    // later created one.
    int hit = 0;
    for (const auto& entry : state.fields) {
        const TextFieldOverlay& field = entry.second.overlay;
        if (field.attached && field.userInteraction && field.frame.Contains(x, y))
            hit = field.id;
    }
    return hit;
}

bool TextFieldLayer::Tap(int id)
{
    return BecomeFirstResponder(id);
}

// Splits the text at character starts: "aé", bytes 61 C3 A9, becomes "a" and then "é". Each one
// looks up the focus and asks the delegate anew, so one may be refused and the next accepted, or
// the focus may move in between.
void TextFieldLayer::TypeText(const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start + 1;
        while (end < text.size() && !IsCharacterStart(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string character = text.substr(start, end - start);
        ChangeFocusedText(character, [&](std::string& current) {
            current += character;
            return true;
        });
        start = end;
    }
}

// The delegate is asked even when the text is empty; the edit then returns false and the observer
// is not called.
void TextFieldLayer::Backspace()
{
    ChangeFocusedText(std::string(), [](std::string& current) {
        if (current.empty())
            return false;
        size_t last = current.size() - 1;
        // Steps back over continuation bytes to the character's first byte. For "aé" last goes
        // from 2 to 1, and erasing from there leaves "a". Stopping at 0 keeps the index in range
        // if no start byte is found.
        while (last > 0 && !IsCharacterStart(static_cast<unsigned char>(current[last])))
            --last;
        current.erase(last);
        return true;
    });
}

void TextFieldLayer::PressReturn()
{
    const int id = FocusedId();
    if (!id)
        return;
    // With a delegate, the field keeps the focus unless the delegate resigns it; the returned
    // answer is not used. Without one, Return ends editing.
    TextFieldDelegate* delegate = DelegateFor(id);
    if (!delegate)
        ResignFirstResponder(id);
    else
        delegate->ShouldReturn(id);
}

void TextFieldLayer::EndEditing()
{
    const int id = FocusedId();
    if (id)
        ResignFirstResponder(id);
}

} // namespace port
