/*
 * Asks the player for a text and finishes only when its length is accepted or the close button is
 * clicked. Init places the message inside the popup's own frame, OnUpdate reacts to the two
 * buttons, and AcceptText decides whether the popup may end. The fields live in the m_fields map,
 * keyed by index, until OnClose empties it, so the text must be read before then.
 */
#include "game/popups/account/PopupTextField.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/widgets/VtTextField.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/text/TextScript.h"

namespace {

constexpr int kFieldBackdropAnimation = 6;
constexpr double kFieldBackdropAlpha = 0.5;
constexpr int kBannerParam = 24;
// The text box inside the frame, below the fields.
constexpr double kFieldTextInsetX = 20.0;
constexpr double kFieldTextInsetTop = 100.0;
constexpr double kTextHeightCut = 70.0;

} // namespace

PopupTextField::PopupTextField() = default;

PopupTextField::~PopupTextField() = default;

bool PopupTextField::Init(int param, const char* text)
{
    const bool ready = PopupWindow::Init(param, text);
    m_frameNumber = kFrameAnimation;
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect box = AnimationBounds(kFrameAnimation);
    // The bounds are relative to the animation's origin at the screen centre, so adding them gives
    // the frame's top-left corner.
    const double left = screen.width / 2 + box.x;
    const double top = screen.height / 2 + box.y;
    // Drops the existing text before laying it out again in this popup's box. The inset is taken
    // from both sides: a frame 400 wide leaves 360 for the text.
    ReleaseText();
    LayoutText(left + kFieldTextInsetX, top + kFieldTextInsetTop, box.width - 2 * kFieldTextInsetX,
               box.height - kTextHeightCut);
    return ready;
}

void PopupTextField::OnUpdate()
{
    PopupWindow::OnUpdate();
    if (IsButtonClicked(kMessageButton))
        AcceptText();
    if (IsButtonClicked(kCloseButton))
        SetFinished(true);
}

// Checks field 0 alone, with both limits included. The size is counted in bytes, so a character
// stored in several bytes counts more than once. A refused text opens a banner and leaves this
// popup unfinished, so the player can correct it.
void PopupTextField::AcceptText()
{
    const size_t length = GetFieldText(0).size();
    if (length < kShortestText || length > kLongestText) {
        PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kBannerParam,
                                               TextScript::GetInstance()->GetText("create_nickname_length"));
        return;
    }
    SetFinished(true);
}

void PopupTextField::OnDraw()
{
    if (m_sheet) {
        // The half-transparent backdrops are drawn before the base window, so its content lies
        // over them.
        for (const auto& entry : m_fields)
            m_sheet->DrawAnimation(kFieldBackdropAnimation, GameTime(), 0.0, entry.second.position.x,
                                   entry.second.position.y, 0.0, 0.0, 0.0, 1.0, 1.0, kFieldBackdropAlpha,
                                   SpriteDataManager::kFlipNone);
    }
    PopupWindow::OnDraw();
}

bool PopupTextField::OnTouch()
{
    // While a field is being edited, a touch takes the focus from all fields; the base window
    // still receives that touch.
    if (VtTextFieldManager::IsEditing()) {
        for (auto& entry : m_fields) {
            if (entry.second.field)
                entry.second.field->Focus_Set(false);
        }
    }
    return PopupWindow::OnTouch();
}

void PopupTextField::OnClose()
{
    PopupWindow::OnClose();
    // After this GetFieldText finds no entry and returns an empty string.
    m_fields.clear();
}

std::string PopupTextField::GetFieldText(int index) const
{
    // Uses find, so asking for an unknown index adds no entry to the map.
    auto found = m_fields.find(index);
    if (found == m_fields.end() || !found->second.field)
        return std::string();
    return found->second.field->Text_Get();
}
