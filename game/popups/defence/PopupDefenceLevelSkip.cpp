/*
 * Offers defence step skips in two views, a list and a confirmation, that share one pending
 * result. CreateButtons stores the options and makes the buttons, so it has to run before there is
 * anything to press. OnTouch passes touches to the buttons of the current view, OnUpdate turns
 * their clicks into state changes, and OnDraw picks the view from m_confirming. A chosen option
 * waits in m_result until it is confirmed, and TakeResult then hands it out once.
 */
#include "game/popups/defence/PopupDefenceLevelSkip.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/PopupTouchArea.h"

#include <string>

namespace {

constexpr int kStepFont = 4, kPriceFont = 1;
constexpr int kWarningSize = 25;
constexpr double kButtonWidth = 125, kButtonHeight = 46;

} // namespace

PopupDefenceLevelSkip::PopupDefenceLevelSkip()
{
    m_sheet199 = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvent2);
    m_screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(m_screen.width / 2, m_screen.height / 2);
    m_closeRect = VtRect::Make(m_centre.x + 175, m_centre.y - 200, 60, 60);
    // The list draws its own background, so the standard frame stays off until an option is
    // chosen.
    m_frameShown = false;
}

PopupDefenceLevelSkip::~PopupDefenceLevelSkip() = default;

bool PopupDefenceLevelSkip::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

// Button i shows and reports m_options[i], so enabled options have to come first in the array.
// With options 0 and 1 enabled the count is 2, and buttons 0 and 1 stand for exactly those two.
void PopupDefenceLevelSkip::CreateButtons(const DefenceSkipOption (&options)[DefenceSkipOption::kCount])
{
    m_optionCount = 0;
    for (int i = 0; i < DefenceSkipOption::kCount; ++i) {
        m_options[i] = options[i];
        m_optionCount += options[i].enabled ? 1 : 0;
    }
    for (int i = 0; i < DefenceSkipOption::kCount; ++i) {
        m_optionButtons[i].reset();
        // Slots past the count stay null, which also drops the buttons of an earlier call that had
        // more options.
        if (i >= m_optionCount)
            continue;
        m_optionButtons[i] = std::make_unique<ButtonObject>();
        // The last term keeps the column centred for any count, with the middle of the top edges
        // at m_centre.y - 24. Five buttons start at -140 and end at +92; three start at -82 and
        // end at +34; a single one sits at -24.
        m_optionButtons[i]->Create(m_centre.x + 63, m_centre.y - 140 + 58 * i + (145 - 29 * m_optionCount),
                                   kButtonWidth, kButtonHeight);
    }
    m_confirmButton = std::make_unique<ButtonObject>();
    m_confirmButton->Create(m_centre.x - 62, m_centre.y + 97, kButtonWidth, kButtonHeight);
}

ButtonObject* PopupDefenceLevelSkip::GetOptionButton(int index) const
{
    return index >= 0 && index < DefenceSkipOption::kCount ? m_optionButtons[index].get() : nullptr;
}

int PopupDefenceLevelSkip::TakeResult()
{
    // The choice is held back while the player can still return to the list, so a polling caller
    // can't act on it too early.
    if (m_confirming)
        return -1;
    const int result = m_result;
    m_result = -1;
    return result;
}

PopupDefenceLevelSkip::Price PopupDefenceLevelSkip::PriceOf(const DefenceSkipOption& option)
{
    // A leaf price of 30 beside a blue price of 500 shows 30 with icon 9. With both at zero the
    // result is 0 with the blue icon.
    if (option.leafPrice != 0)
        return Price{option.leafPrice, kLeafIcon};
    return Price{option.bluePrice, kBlueIcon};
}

void PopupDefenceLevelSkip::OnUpdate()
{
    if (!m_running)
        return;
    if (!m_open) {
        m_running = false;
        return;
    }
    // The loop doesn't stop at the first click, so if two buttons were clicked in one update the
    // higher index is kept.
    for (int i = 0; i < m_optionCount; ++i) {
        if (m_optionButtons[i] && m_optionButtons[i]->IsClicked()) {
            m_confirming = true;
            m_frameShown = true;
            m_result = i;
        }
    }
    // m_result keeps the chosen index here; clearing m_confirming is what lets TakeResult return
    // it.
    if (m_confirmButton && m_confirmButton->IsClicked()) {
        m_open = false;
        m_running = false;
        m_frameShown = false;
        m_confirming = false;
    }
}

bool PopupDefenceLevelSkip::OnTouch()
{
    if (!m_open)
        return false;
    // Only the visible view's buttons get the touch, so a hidden list button can't change the
    // choice during confirmation.
    if (!m_confirming) {
        for (int i = 0; i < m_optionCount; ++i) {
            if (m_optionButtons[i])
                m_optionButtons[i]->Touch();
        }
    } else if (m_confirmButton) {
        m_confirmButton->Touch();
    }
    if (PopupTouchArea::FirstFingerBeganIn(m_closeRect)) {
        // Backing out has to drop the pending index as well; otherwise TakeResult would report it
        // as confirmed once m_confirming is false.
        if (m_confirming) {
            m_result = -1;
            m_frameShown = false;
            m_confirming = false;
        } else {
            m_open = false;
            m_running = false;
            m_result = kClosedResult;
            SoundManager::GetInstance()->PlaySound(kSoundClick);
        }
    }
    return PopupWindow::OnTouch();
}

void PopupDefenceLevelSkip::OnDraw()
{
    if (!m_sheet199 || !m_open)
        return;
    if (m_confirming)
        DrawConfirmation();
    else
        DrawList();
}

void PopupDefenceLevelSkip::DrawList()
{
    DrawSheet(kBackground, m_centre.x, m_centre.y);
    DrawSheet(kCloseMark, m_closeRect.x + m_closeRect.width / 2, m_closeRect.y + m_closeRect.height / 2);
    NumberFont* numbers = NumberFont::GetInstance();
    for (int i = 0; i < m_optionCount; ++i) {
        // Needs no null check, because CreateButtons fills every slot below m_optionCount.
        ButtonObject* button = m_optionButtons[i].get();
        const VtRect rect = button->GetRect();
        const double y = rect.y + rect.height / 2;
        DrawSheet(kRow, m_centre.x - 60, y);
        // Steps count from zero in the data and from one on screen, so step 0 is shown as 1. The
        // warning text adds one for the same reason.
        numbers->DrawNumber(kStepFont, kCentred, static_cast<float>(m_centre.x - 120), static_cast<float>(y),
                            m_options[i].step + 1, NumberFont::kMiddle);
        DrawSheet(kBuyButton, rect.x + rect.width / 2, y);
        DrawPrice(m_options[i], rect.x + rect.width / 2, y);
        button->Draw();
    }
}

void PopupDefenceLevelSkip::DrawConfirmation()
{
    DrawSheet(kCloseMark, m_closeRect.x + m_closeRect.width / 2, m_closeRect.y + m_closeRect.height / 2);
    // The confirm button exists whenever this view shows, since the option buttons that lead here
    // are made in the same CreateButtons call.
    const VtRect rect = m_confirmButton->GetRect();
    const double y = rect.y + rect.height / 2;
    DrawSheet(kBuyButton, rect.x + rect.width / 2, y);
    // Guards the array index; without a valid choice a default option is drawn.
    const bool chosen = m_result >= 0 && m_result < DefenceSkipOption::kCount;
    const DefenceSkipOption option = chosen ? m_options[m_result] : DefenceSkipOption();
    DrawPrice(option, rect.x + rect.width / 2, y);
    m_confirmButton->Draw();
    const std::string warning =
        TextFormat::Fill(TextScript::GetInstance()->GetText("defence_skip_warning"), {option.step + 1});
    StringManager::GetInstance()->DrawText(VtRect::Make(m_centre.x - 200, m_centre.y - 230, 400, 300), warning.c_str(),
                                           kLeft, kWhite, kWarningSize, 0.0f, true);
}

void PopupDefenceLevelSkip::DrawPrice(const DefenceSkipOption& option, double x, double y)
{
    const Price price = PriceOf(option);
    NumberFont::GetInstance()->DrawNumber(kPriceFont, kCentred, static_cast<float>(x - 10), static_cast<float>(y),
                                          price.amount, NumberFont::kMiddle);
    DrawSheet(price.icon, x + 40, y);
}

void PopupDefenceLevelSkip::DrawSheet(int animation, double x, double y)
{
    // Relies on OnDraw having returned early when the sheet is null.
    m_sheet199->DrawAnimation(animation, GameTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                              SpriteDataManager::kFlipNone);
}
