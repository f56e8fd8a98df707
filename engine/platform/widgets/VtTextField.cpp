/*
 * Puts a platform text field over the game and keeps the engine's object in step with it. Creation
 * scales the logical frame to the view, makes the layer's field, registers it with the manager and
 * then connects the VtTextFieldEx half, which holds the text that Text_Get reads. Focus changes
 * and the view's removal are posted to the main thread, while the other settings go to the layer
 * directly from the caller.
 */
#include "engine/platform/widgets/VtTextField.h"

#include "engine/ios/VtTextFieldEx.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtMemory.h"
#include "engine/platform/system/VtMemoryText.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "port/app/MainThreadQueue.h"
#include "port/ui/TextFieldLayer.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kDoneReturnKey = 9;
constexpr int kLastReturnKey = 10;
constexpr int kPasswordKeyboard = 1;
constexpr int kAutocorrectionOff = 1;
constexpr int kAutocapitalizationNone = 0;
const char kFontName[] = "AppleGothic";

// Platform keyboard of each engine type 0-4; other types are passed as they are.
int PlatformKeyboard(int type)
{
    // Type 2 becomes 7 and type 4 becomes 2, while 5 or -1 lies outside the table and comes back
    // unchanged.
    static const int kKeyboards[] = {0, 1, 7, 3, 2};
    return type >= 0 && type <= 4 ? kKeyboards[type] : type;
}

double ViewToScreenRatio(double part, double whole)
{
    // A whole of 0 gives 1, which leaves sizes unscaled instead of dividing by zero. A view 480
    // wide on a screen 320 wide gives 1.5.
    return whole > 0.0 ? part / whole : 1.0;
}

} // namespace

VtTextField::VtTextField(int keyboardType, double x, double y, double width, double height, int becomeFirstResponder)
{
    Create(keyboardType, kDoneReturnKey, x, y, width, height, becomeFirstResponder);
}

VtTextField::VtTextField(int keyboardType, int returnKeyType, double x, double y, double width, double height,
                         int becomeFirstResponder)
{
    Create(keyboardType, returnKeyType, x, y, width, height, becomeFirstResponder);
}

double VtTextField::HorizontalScale()
{
    return ViewToScreenRatio(VtDevice_GetViewRect().width, VtDevice_GetScreenRect().width);
}

double VtTextField::VerticalScale()
{
    return ViewToScreenRatio(VtDevice_GetViewRect().height, VtDevice_GetScreenRect().height);
}

void VtTextField::Create(int keyboardType, int returnKeyType, double x, double y, double width, double height,
                         int becomeFirstResponder)
{
    const double sx = HorizontalScale();
    const double sy = VerticalScale();
    port::OverlayRect frame;
    frame.x = x * sx;
    frame.y = y * sy;
    frame.width = width * sx;
    frame.height = height * sy;
    m_view = port::TextFieldLayer::CreateField(frame);
    // Goes through the setter so that type 1 also makes the view secure from the start.
    KeyboardType_Set(keyboardType);
    m_returnKeyType = returnKeyType;
    // A type of 12 stays 12 in m_returnKeyType, but the view gets 9.
    port::TextFieldLayer::SetReturnKeyType(m_view, returnKeyType <= kLastReturnKey ? returnKeyType : kDoneReturnKey);
    VtTextFieldManager* manager = VtTextFieldManager::GetInstance();
    manager->AddField(this);
    manager->AttachView(m_view);
    port::TextFieldLayer::SetAutocorrection(m_view, kAutocorrectionOff);
    port::TextFieldLayer::SetAutocapitalization(m_view, kAutocapitalizationNone);
    if (becomeFirstResponder == 1)
        Focus_Set(true);
    m_pPlatform.reset(new VtTextFieldEx());
    m_pPlatform->UITextField_Set(m_view);
    m_pPlatform->AddNotification();
}

VtTextField::~VtTextField()
{
    // Notifications stop before the platform half is released, and RemoveField then keeps
    // FindField from returning this object.
    m_pPlatform->RemoveNotification();
    m_pPlatform->textfield_release();
    m_pPlatform.reset();
    VtTextFieldManager::GetInstance()->RemoveField(this);
    std::free(m_cachedText);
    // The layer resigns a focused field before it removes it.
    const int view = m_view;
    // The task holds the view's number by value, because this object is gone once the destructor
    // ends.
    port::MainThreadQueue::Post([view] { port::TextFieldLayer::RemoveField(view); });
}

void VtTextField::Focus_Set(bool focus)
{
    // Copied so that the task does not touch the field, which may be deleted before it runs.
    const int view = m_view;
    port::MainThreadQueue::Post([view, focus] {
        if (focus)
            port::TextFieldLayer::BecomeFirstResponder(view);
        else
            port::TextFieldLayer::ResignFirstResponder(view);
    });
}

const char* VtTextField::Text_Get()
{
    std::free(m_cachedText);
    std::string text;
    m_pPlatform->InnerString_Get(&text);
    // The copy must come from an allocator that std::free can release, since the next call and the
    // destructor both free it.
    m_cachedText = VtMemory_CopyText(text);
    return m_cachedText;
}

void VtTextField::Text_Set(const char* text)
{
    // The view and the platform half both take the text: Text_Get reads only the latter, so
    // setting one alone would let them differ.
    const char* shown = text ? text : "";
    port::TextFieldLayer::SetText(m_view, shown);
    m_pPlatform->InnerString_Set(shown);
}

void VtTextField::TextColor_Set(double red, double green, double blue, double alpha)
{
    port::TextFieldLayer::SetTextColor(m_view, red, green, blue, alpha);
}

void VtTextField::FontSize_Set(double size)
{
    // Only the width ratio scales the font: size 20 at a ratio of 1.5 becomes 30.
    port::TextFieldLayer::SetFont(m_view, kFontName, static_cast<float>(HorizontalScale() * size));
}

void VtTextField::SecureTextEntry_Set(bool secure)
{
    m_secure = secure ? 1 : 0;
    // Clearing the flag on a field of type 1 still leaves the view secure.
    port::TextFieldLayer::SetSecure(m_view, secure || m_keyboardType == kPasswordKeyboard);
}

void VtTextField::KeyboardType_Set(int type)
{
    m_keyboardType = type;
    port::TextFieldLayer::SetKeyboardType(m_view, PlatformKeyboard(type));
    // Type 0 goes back to the stored flag and type 1 forces secure entry; other types leave the
    // view's secure state as it was.
    if (type == 0)
        port::TextFieldLayer::SetSecure(m_view, m_secure != 0);
    else if (type == kPasswordKeyboard)
        port::TextFieldLayer::SetSecure(m_view, true);
}

int VtTextField::MaximumInputSize_Get() const
{
    return m_pPlatform->TextFieldMaximumInputSize_Get();
}

void VtTextField::Event_Deliver(int32_t event) const
{
    // The pointer is read once, so a Callback_Set(nullptr) on another thread cannot slip in
    // between the test and the call.
    if (VtTextFieldCallback callback = m_callback)
        callback(event);
}
