/*
 * Runs the log-in form: Init creates two native text fields, OnDraw paints the panel and buttons,
 * and OnTouch records a button hit in m_choice. Nothing is called back; the opener learns the
 * result by polling GetResult, which compares the recorded choice with the current game time. The
 * typed texts live in the fields themselves, so they must be read before OnClose deletes them.
 */
#include "game/popups/account/PopupAccount.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/widgets/VtTextField.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "game/foundation/resources/SpriteDataManager.h"

namespace {

constexpr int kEmailKeyboard = 2;
constexpr int kPasswordKeyboard = 1;
constexpr double kFieldFontSize = 25.0;
constexpr int kPanelFrame = 93;
constexpr double kPanelLift = 50.0;
// Button frames of results 2, 3 and 4; one higher while pressed.
constexpr int kButtonFrames[] = {94, 87, 89};
// OnDraw walks this array and kButtonFrames with one index, so both must keep the same order and
// length.
constexpr int kResults[] = {PopupAccount::kLogIn, PopupAccount::kCancel, PopupAccount::kSignUp};

VtTextField* NewField(int keyboard, const VtRect& rect, bool secure)
{
    VtTextField* field = new VtTextField(keyboard, rect.x, rect.y, rect.width, rect.height, 0);
    field->FontSize_Set(kFieldFontSize);
    field->TextColor_Set(1.0, 1.0, 1.0, 1.0);
    field->SecureTextEntry_Set(secure);
    return field;
}

} // namespace

// Only the rectangles are worked out here; the fields themselves wait for Init.
PopupAccount::PopupAccount() : m_screen(VtDevice_GetScreenRect())
{
    const double cx = m_screen.width / 2;
    const double cy = m_screen.height / 2;
    m_emailRect = VtRect::Make(cx - 72, cy - 110, 240, 35);
    m_passwordRect = VtRect::Make(cx - 72, cy - 63, 240, 35);
}

PopupAccount::~PopupAccount()
{
    DeleteFields();
}

// Both drawing and touch testing use these rectangles, so moving a button here moves its picture
// and its touch area together. An unknown result gives a default rectangle.
VtRect PopupAccount::GetButtonRect(int result) const
{
    const double cx = m_screen.width / 2;
    const double cy = m_screen.height / 2;
    switch (result) {
    case kLogIn:
        return VtRect::Make(cx - 130, cy - 15, 260, 40);
    case kCancel:
        return VtRect::Make(cx - 130, cy + 63, 260, 40);
    case kSignUp:
        return VtRect::Make(cx - 130, cy + 120, 260, 40);
    default:
        return VtRect();
    }
}

bool PopupAccount::Init(int param, const char* text)
{
    // Frees the fields of an earlier Init, which would leak if the pointers were simply
    // overwritten.
    DeleteFields();
    m_emailField = NewField(kEmailKeyboard, m_emailRect, false);
    m_passwordField = NewField(kPasswordKeyboard, m_passwordRect, true);
    return PopupWindow::Init(param, text);
}

void PopupAccount::OnDraw()
{
    if (m_sheet) {
        const double now = GameTime();
        m_sheet->DrawFrame(kPanelFrame, 0.0, m_screen.width / 2, m_screen.height / 2 - kPanelLift, 0.0, 0.0, 0.0,
                           SpriteDataManager::kFlipNone);
        for (int i = 0; i < 3; ++i) {
            const VtRect rect = GetButtonRect(kResults[i]);
            // For example, cancel draws frame 87 at rest and 88 while its press is showing.
            const int frame = kButtonFrames[i] + (m_choice.IsPressed(kResults[i], now) ? 1 : 0);
            m_sheet->DrawFrame(frame, 0.0, rect.x + rect.width / 2, rect.y + rect.height / 2, 0.0, 0.0, 0.0,
                               SpriteDataManager::kFlipNone);
        }
    }
    // The base window draws last, so its content lies over the panel.
    PopupWindow::OnDraw();
}

// A new touch on a button is recorded and ends the handling there, so a field being edited keeps
// its focus. Other touches take the focus from both fields and go on to the base window.
bool PopupAccount::OnTouch()
{
    if (VtTouch_GetLastState() == VtTouchState_Began) {
        const VtPoint at = VtTouch_GetPosition(0);
        for (int result : kResults) {
            if (VtRect::IsPointOnOrInside(GetButtonRect(result), at)) {
                m_choice.Choose(result, GameTime());
                return true;
            }
        }
    }
    if (VtTextFieldManager::IsEditing()) {
        if (m_emailField)
            m_emailField->Focus_Set(false);
        if (m_passwordField)
            m_passwordField->Focus_Set(false);
    }
    return PopupWindow::OnTouch();
}

void PopupAccount::OnClose()
{
    PopupWindow::OnClose();
    DeleteFields();
}

// Clearing the pointers makes repeated calls harmless: OnClose and then the destructor can both
// run this, and the text getters see null and return an empty string.
void PopupAccount::DeleteFields()
{
    delete m_emailField;
    m_emailField = nullptr;
    delete m_passwordField;
    m_passwordField = nullptr;
}

int PopupAccount::GetResult() const
{
    return m_choice.Reported(GameTime());
}

std::string PopupAccount::FieldText(VtTextField* field)
{
    return field ? field->Text_Get() : "";
}

std::string PopupAccount::GetFirstFieldText() const
{
    return FieldText(m_emailField);
}

std::string PopupAccount::GetSecondFieldText() const
{
    return FieldText(m_passwordField);
}

int PopupAccount::SetFieldTexts(const char* email, const char* password)
{
    if (m_emailField)
        m_emailField->Text_Set(email);
    if (m_passwordField)
        m_passwordField->Text_Set(password);
    return 0;
}
