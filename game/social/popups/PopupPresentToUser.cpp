/*
 * Lets the player pick a present or a message for one friend. OnTouch records the choice and
 * starts a short tween; once that ends, OnUpdate either finishes the popup with the chosen gift or
 * opens a confirmation box, whose buttons ServeConfirm polls every frame. m_choice ties this
 * together: while it is set, new touches are refused, and clearing it makes the popup ready for
 * another pick. The target user has to be set before a message is confirmed.
 */
#include "game/social/popups/PopupPresentToUser.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/popups/PopupTouchArea.h"

namespace {

constexpr int kBoxParam = 24;
constexpr int kNoticeParam = 20;
constexpr int kMessageKind = 8;
constexpr float kChoiceSeconds = 0.12f;
constexpr float kChoiceDistance = 180.0f;
constexpr double kCloseDrop = 30.0;
constexpr double kTabWidth = 170.0;
constexpr double kTabHeight = 60.0;
constexpr int kFirstGift = 82;
constexpr int kFirstMessage = 98;
constexpr int kGiftBackground = 93;
constexpr int kMessageBackground = 104;
constexpr int kFirstMessageTemplate = 6;
constexpr const char* kConfirmKeys[] = {"social_text_21", "social_text_22", "social_text_23"};

void ShowNotice(const char* key)
{
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kNoticeParam, TextScript::GetInstance()->GetText(key));
}

} // namespace

PopupPresentToUser::PopupPresentToUser()
{
    m_frameShown = false;
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi2);
    m_screenRect = VtDevice_GetScreenRect();
    const double width = m_screenRect.width;
    const double height = m_screenRect.height;
    // Both tabs share these rectangles, so the message options are hit and placed by the size of
    // the first gift option.
    const VtRect option = AnimationBounds(kFirstGift);
    // With options 100 high on a screen 600 high, the three tops are 158, 273 and 388.
    double y = height / 2 - 1.5 * option.height + 8;
    // The loop also fills the two tab entries with option-sized areas; the lines after it replace
    // them and therefore have to come later.
    for (VtRect& rect : m_optionRects) {
        rect = VtRect::Make(width / 2 - option.width / 2, y, option.width, option.height);
        y += option.height + 15;
    }
    m_optionRects[kGiftTab] = VtRect::Make(width / 2 - kTabWidth, height / 2 - 120, kTabWidth, kTabHeight);
    m_optionRects[kMessageTab] = VtRect::Make(width / 2, height / 2 - 120, kTabWidth, kTabHeight);
}

bool PopupPresentToUser::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupPresentToUser::OnUpdate()
{
    if (!m_running)
        return;
    m_choiceTween.Update();
    // The wait for the tween lets the chosen option show its highlighted picture before anything
    // happens.
    if (m_choice != kNothing && !m_choiceTween.IsActive()) {
        if (m_messageTab) {
            ConfirmMessage();
        } else {
            m_result = m_choice;
            m_running = false;
        }
    }
    MoveCloseButtonOnce();
    ServeConfirm();
}

// The close button sits a little lower than the frame would put it.
void PopupPresentToUser::MoveCloseButtonOnce()
{
    const std::vector<int> ids = GetButtonIds();
    // Buttons may be added after the popup is created, so the move waits for a frame in which
    // there is one.
    if (m_closeMoved || ids.empty())
        return;
    // Set before the checks, so there is a single try even when the first button turns out not to
    // be the close button.
    m_closeMoved = true;
    ButtonObject* first = GetButton(ids.front());
    if (ids.front() != kCloseButton || !first)
        return;
    const VtRect rect = first->GetRect();
    first->Create(rect.x, rect.y + kCloseDrop, rect.width, rect.height, true);
}

void PopupPresentToUser::ServeConfirm()
{
    if (m_confirmHandle == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    if (popups->IsButtonClicked(m_confirmHandle, kMessageButton)) {
        // Closing resets the handle, so the same click is not served again in the next frame. The
        // result becomes kMessageSent before the sending is tried and stays so when the friend
        // only gets a notice shown instead.
        CloseConfirm();
        m_result = kMessageSent;
        m_running = false;
        SendConfirmedMessage();
    } else if (popups->IsButtonClicked(m_confirmHandle, kCloseButton)) {
        // Declining closes only the box; this popup stays open for another choice.
        CloseConfirm();
    }
}

// A friend who refuses messages, or one still in the message's cool-down, is only told why.
void PopupPresentToUser::SendConfirmedMessage()
{
    SocialManager* social = SocialManager::GetInstance();
    // The refusal is tested first, so a friend to whom both reasons apply leads to the opt-out
    // notice. Under the standard intervals, kind 8 has a wait of 86400 seconds, one day per
    // receiver.
    if (social->IsMessageBlocked(m_targetUser)) {
        ShowNotice("optout_message");
    } else if (!social->CanSendMessage(m_targetUser, kMessageKind)) {
        ShowNotice("hurryup_message");
    } else {
        social->SendMessage(kMessageKind, m_targetUser, m_message);
        // Only a message that was handed to the network is logged, with the option number kept by
        // ConfirmMessage.
        GameLogManager::GetInstance()->LogPresentToUser(m_targetUser->m_szId, m_sentKind);
    }
}

void PopupPresentToUser::CloseConfirm()
{
    // The -1 marks that no box is open, which makes repeated calls harmless.
    if (m_confirmHandle != -1)
        PopupManager::GetInstance()->ClosePopup(m_confirmHandle);
    m_confirmHandle = -1;
}

void PopupPresentToUser::ConfirmMessage()
{
    // An earlier box is closed first; otherwise its handle would be overwritten and nothing here
    // could close it.
    CloseConfirm();
    // This method is public and may run without a valid choice: kNothing, 6, then falls back to
    // the last option, 2.
    const int option = m_choice >= 0 && m_choice < kOptions ? m_choice : kOptions - 1;
    const char* nickname = m_targetUser ? m_targetUser->m_szNickname : "";
    const std::string text = TextFormat::Fill(TextScript::GetInstance()->GetText(kConfirmKeys[option]), {nickname});
    PopupManager* popups = PopupManager::GetInstance();
    m_confirmHandle = popups->OpenPopup(kPopupMessageBox, kBoxParam, text.c_str());
    popups->AddButton(m_confirmHandle, kMessageButton);
    popups->AddButton(m_confirmHandle, kCloseButton);
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    m_message.clear();
    // The message is built now and kept until the player confirms. Option 1 uses template 7, with
    // the player's name first and the friend's second.
    GameTextLoader().FormatText(m_message, kFirstMessageTemplate + option, me ? me->m_szNickname : "", nickname);
    // The choice is saved for the log before it is cleared. Clearing it lets touches in again and
    // keeps OnUpdate from opening a new box every frame.
    m_sentKind = m_choice;
    m_choice = kNothing;
}

bool PopupPresentToUser::OnTouch()
{
    if (m_choice != kNothing)
        return false;
    // The options are tested before the tabs and the first hit ends the loop, so an option wins
    // where areas overlap.
    for (int i = 0; i < 5; ++i) {
        if (!PopupTouchArea::FirstFingerBeganIn(m_optionRects[i]))
            continue;
        if (i == kMessageTab) {
            m_messageTab = true;
        } else if (i == kGiftTab) {
            m_messageTab = false;
        } else {
            m_choice = i;
            // Nothing reads the tween's position; it serves as a pause of 0.12 seconds.
            m_choiceTween.Start(0.0f, 0.0f, kChoiceDistance, 0.0f, kChoiceSeconds, 0);
        }
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        break;
    }
    return PopupWindow::OnTouch();
}

void PopupPresentToUser::OnDraw()
{
    if (m_sheet) {
        DrawCentred(m_messageTab ? kMessageBackground : kGiftBackground, m_screenRect.width / 2,
                    m_screenRect.height / 2);
        const int first = m_messageTab ? kFirstMessage : kFirstGift;
        for (int option = 0; option < kOptions; ++option) {
            const VtRect& rect = m_optionRects[option];
            // Each option has two pictures in a row, plain and chosen. On the message tab a chosen
            // option 2 is 98 + 4 + 1 = 103.
            const int animation = first + 2 * option + (option == m_choice ? 1 : 0);
            DrawCentred(animation, rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
    }
    PopupWindow::OnDraw();
}

void PopupPresentToUser::DrawCentred(int animation, double x, double y)
{
    // Callers have to make sure that m_sheet is there, as OnDraw does.
    m_sheet->DrawAnimation(animation, 0.0, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}
