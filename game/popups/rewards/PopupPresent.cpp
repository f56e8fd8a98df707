/*
 * Builds three text fields in Init, draws the artwork around them and destroys them in OnClose.
 * Field 0 takes free text, while fields 1 and 2 use the number pad and start at "0". Init and
 * OnDraw work out the row positions separately from the same constants, so fields and artwork stay
 * aligned only while both use the same formula.
 */
#include "game/popups/rewards/PopupPresent.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/widgets/VtTextField.h"
#include "engine/platform/widgets/VtTextFieldManager.h"

namespace {

constexpr double kFieldWidth = 170.0, kFieldHeight = 40.0;
// Rows start at 75 above the centre and step by 70, which gives offsets of -75, -5 and +65.
constexpr double kFirstFieldAboveCentre = 75.0, kFieldSpacing = 70.0;
constexpr double kFontSize = 25.0;
constexpr int kDefaultKeyboard = 0, kNumberPad = 4;
constexpr int kTitleFrame = 115, kInputBackground = 87;
constexpr int kLabelFrames[] = {34, 116, 117};

} // namespace

// Constructor and destructor are defined here because the unique_ptr members need the complete
// VtTextField type, which the header only declares.
PopupPresent::PopupPresent() = default;

PopupPresent::~PopupPresent()
{
    Close();
}

bool PopupPresent::Init(int param, const char* text)
{
    const VtRect screen = VtDevice_GetScreenRect();
    for (int i = 0; i < kFields; ++i) {
        const bool number = i > 0;
        const double y = screen.height / 2 - kFirstFieldAboveCentre + kFieldSpacing * i;
        m_fields[i] = std::make_unique<VtTextField>(number ? kNumberPad : kDefaultKeyboard, screen.width / 2, y,
                                                    kFieldWidth, kFieldHeight, 0);
        m_fields[i]->FontSize_Set(kFontSize);
        m_fields[i]->TextColor_Set(1.0, 1.0, 1.0, 1.0);
        m_fields[i]->SecureTextEntry_Set(false);
        if (number)
            m_fields[i]->Text_Set("0");
    }
    return PopupWindow::Init(param, text);
}

VtTextField* PopupPresent::GetField(int index) const
{
    return index >= 0 && index < kFields ? m_fields[index].get() : nullptr;
}

void PopupPresent::OnDraw()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const double centreX = screen.width / 2;
    DrawFrameAt(kTitleFrame, centreX, screen.height / 2 - 140);
    for (int i = 0; i < kFields; ++i) {
        const double y = screen.height / 2 - kFirstFieldAboveCentre + kFieldSpacing * i;
        // Labels sit half a field height, 20, below the row's y.
        DrawFrameAt(kLabelFrames[i], centreX - 110, y + kFieldHeight / 2);
        DrawFrameAt(kInputBackground, centreX - 10, y - 6);
    }
    PopupWindow::OnDraw();
}

bool PopupPresent::OnTouch()
{
    // Focus is taken from all fields, so it doesn't matter which one is being edited. Closed
    // fields are null and skipped.
    if (VtTextFieldManager::IsEditing()) {
        for (std::unique_ptr<VtTextField>& field : m_fields) {
            if (field)
                field->Focus_Set(false);
        }
    }
    return PopupWindow::OnTouch();
}

void PopupPresent::OnClose()
{
    PopupWindow::OnClose();
    // GetField returns null from here on.
    for (std::unique_ptr<VtTextField>& field : m_fields)
        field.reset();
}
