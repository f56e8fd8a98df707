/*
 * Lays a two-way choice over the standard popup window. AddButton sizes a method button from the
 * bounds of its released picture, and OnDraw later paints at the rectangle stored there. Both take
 * the picture number from PictureOf, so a new method id has to be added there first.
 */
#include "game/popups/events/PopupPaymentMethodSelect.h"

#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"

namespace {

constexpr int kMethodFrame = 3;
constexpr int kUpperPicture = 183;
constexpr int kLowerPicture = 182;
// A held button shows the picture two frames on.
constexpr int kHeldPictureStep = 2;

} // namespace

bool PopupPaymentMethodSelect::Init(int param, const char* text)
{
    const bool ready = PopupWindow::Init(param, text);
    // Set after the base Init, so this number stands whatever the base stored.
    m_frameNumber = kMethodFrame;
    return ready;
}

int PopupPaymentMethodSelect::PictureOf(int id)
{
    if (id == kUpperButton)
        return kUpperPicture;
    if (id == kLowerButton)
        return kLowerPicture;
    return -1;
}

void PopupPaymentMethodSelect::AddButton(int id)
{
    if (id == kCloseButton) {
        PopupWindow::AddButton(id);
        return;
    }
    const int picture = PictureOf(id);
    if (picture < 0)
        return;
    const VtRect frame = FrameOnScreen();
    const VtRect size = FrameBounds(picture);
    const double x = frame.x + (frame.width - size.width) / 2 - 2;
    // Both offsets count from the frame's middle: with the middle at 300 and a picture 100 high,
    // the upper button spans 190 to 290 and the lower one starts at 330.
    const double y = id == kUpperButton ? frame.y + frame.height / 2 - size.height - 10
                                        : frame.y + frame.height / 2 + size.height - 70;
    ButtonObject* button = new ButtonObject();
    button->Create(x, y, size.width, size.height, true);
    SetButton(id, button);
}

void PopupPaymentMethodSelect::OnDraw()
{
    for (int id : GetButtonIds()) {
        ButtonObject* button = GetButton(id);
        button->Draw();
        const VtRect rect = button->GetRect();
        if (id == kCloseButton) {
            if (m_sheet)
                m_sheet->DrawFrame(kCloseButton, 0.0, rect.x, rect.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
            continue;
        }
        const int picture = PictureOf(id) + (button->IsDown() ? kHeldPictureStep : 0);
        DrawFrameAt(picture, rect.x, rect.y);
    }
}
