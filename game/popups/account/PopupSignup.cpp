/*
 * Runs the sign-up form, whose four text fields exist from construction to destruction rather than
 * from Init to close. OnTouch records the submission in m_choice, and GetSelection reports it
 * after the delay. The texts can be read or set by index at any time in between, and the form
 * itself checks none of them.
 */
#include "game/popups/account/PopupSignup.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/widgets/VtTextField.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "game/foundation/resources/SpriteDataManager.h"

namespace {

constexpr int kEmailKeyboard = 2;
constexpr int kPasswordKeyboard = 1;
constexpr double kFieldFontSize = 25.0;
constexpr int kBackdropFrame = 96;
constexpr int kSubmitFrame = 89;
constexpr int kNoSuchField = 4;

// Fields 1 and 2, the password and its repeat, get the password keyboard and hidden entry.
bool IsPasswordField(int index)
{
    return index == 1 || index == 2;
}

} // namespace

PopupSignup::PopupSignup() : m_screen(VtDevice_GetScreenRect())
{
    const double cx = m_screen.width / 2;
    const double cy = m_screen.height / 2;
    m_submitRect = VtRect::Make(cx - 130, cy + 81, 260, 40);
    for (int i = 0; i < kFieldCount; ++i) {
        const bool password = IsPasswordField(i);
        // Rows are 47 apart and 30 high: field 0 starts 122 above the middle, and field 3 starts
        // 19 below it and ends at 49, clear of the submit button at 81.
        VtTextField* field =
            new VtTextField(password ? kPasswordKeyboard : kEmailKeyboard, cx - 68, cy - 122 + 47 * i, 232, 30, 0);
        field->FontSize_Set(kFieldFontSize);
        field->TextColor_Set(1.0, 1.0, 1.0, 1.0);
        field->SecureTextEntry_Set(password);
        m_fields[i] = field;
    }
}

PopupSignup::~PopupSignup()
{
    for (VtTextField*& field : m_fields) {
        delete field;
        field = nullptr;
    }
}

void PopupSignup::OnDraw()
{
    // The base window draws even without a sheet; the form's own pictures then go over it.
    PopupWindow::OnDraw();
    if (!m_sheet)
        return;
    Vtgraphic_State_Push();
    m_sheet->DrawFrame(kBackdropFrame, 0.0, m_screen.width / 2, m_screen.height / 2, 0.0, 0.0, 0.0,
                       SpriteDataManager::kFlipNone);
    const int frame = kSubmitFrame + (m_choice.IsPressed(kSubmitted, GameTime()) ? 1 : 0);
    m_sheet->DrawFrame(frame, 0.0, m_submitRect.x + m_submitRect.width / 2, m_submitRect.y + m_submitRect.height / 2,
                       0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    Vtgraphic_State_Pop();
}

bool PopupSignup::OnTouch()
{
    // After submission the form refuses touches, so the texts cannot be edited by tapping a field
    // while the report is pending.
    if (m_choice.IsChosen())
        return false;
    if (VtTextFieldManager::IsEditing()) {
        // No null test is needed, as the constructor fills all four entries and only the
        // destructor clears them.
        for (VtTextField* field : m_fields)
            field->Focus_Set(false);
    }
    if (VtTouch_GetLastState() == VtTouchState_Began &&
        VtRect::IsPointOnOrInside(m_submitRect, VtTouch_GetPosition(0))) {
        m_choice.Choose(kSubmitted, GameTime());
        return true;
    }
    return PopupWindow::OnTouch();
}

int PopupSignup::GetSelection() const
{
    return m_choice.Reported(GameTime());
}

// The one bounds check for the form: GetFieldText and SetFieldText both rely on its null for a bad
// index.
VtTextField* PopupSignup::GetField(int index) const
{
    return index >= 0 && index < kFieldCount ? m_fields[index] : nullptr;
}

const char* PopupSignup::GetFieldText(int index)
{
    VtTextField* field = GetField(index);
    return field ? field->Text_Get() : nullptr;
}

int PopupSignup::SetFieldText(int index, const char* text)
{
    VtTextField* field = GetField(index);
    if (!field)
        return kNoSuchField;
    // A null text still returns 0, since the index was valid; 4 is kept for a bad index.
    if (text)
        field->Text_Set(text);
    return 0;
}
