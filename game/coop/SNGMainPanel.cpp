/*
 * Frames the co-op view and passes update, draw and touch to the panel of the current tab, if it
 * exists. Init places the frame, creates the attack panel and close button, and may open the
 * notice, whose handle stays in m_notice, with -1 for none. The caller polls TakeSelectedAttack
 * and IsCloseClicked to learn what the player chose. ReleasePanels may be repeated, since each
 * pointer is checked and then cleared.
 */
#include "game/coop/SNGMainPanel.h"

#include "engine/platform/device/VtDevice.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/SNGAttackPanel.h"
#include "game/coop/SNGFriendPanel.h"
#include "game/coop/SNGSearchPanel.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"

namespace {

constexpr double kCloseSize = 70.0;
constexpr double kPanelRaise = 40.0;
constexpr double kSubPanelDrop = 80.0;
constexpr int kOverlayAnimation = 7;

} // namespace

SNGMainPanel::SNGMainPanel() = default;

SNGMainPanel::~SNGMainPanel()
{
    ReleasePanels();
}

bool SNGMainPanel::Init(int world, int stage)
{
    m_world = world;
    m_stage = stage;
    m_sprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetSng);
    m_tab = kAttackTab;
    const VtRect frame = CoopDrawing::AnimationRect(m_sprites, 0);
    const VtRect screen = VtDevice_GetScreenRect();
    // The frame is centred and then raised by 40. On a 480 by 800 screen a 400 by 600 frame lands
    // at x 40, y 60, and the sub-panel, equal in size, starts 80 lower at y 140.
    m_panelRect = VtRect::Make((screen.width - frame.width) / 2, (screen.height - frame.height) / 2 - kPanelRaise,
                               frame.width, frame.height);
    m_subPanelRect = m_panelRect;
    m_subPanelRect.y += kSubPanelDrop;
    m_attackPanel = std::make_unique<SNGAttackPanel>();
    m_attackPanel->Init(m_subPanelRect, m_sprites, world, stage);
    m_closeButton = std::make_unique<ButtonObject>();
    // The button covers a 70 by 70 square at the origin and does not follow the frame's position.
    m_closeButton->Create(0.0, 0.0, kCloseSize, kCloseSize, false);
    if (UserDataManager::GetInstance()->IsFriendsAlertOn() && m_notice == -1)
        OpenNotice();
    return true;
}

void SNGMainPanel::OpenNotice()
{
    PopupManager* popups = PopupManager::GetInstance();
    // The handle returned here is needed to add the buttons and the check box and later to ask
    // about them.
    m_notice = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                 TextScript::GetInstance()->GetText("Friends_with_game_alert"));
    popups->AddButton(m_notice, kNoticeOkButton);
    popups->AddButton(m_notice, kNoticeCloseButton);
    popups->AddCheckBox(m_notice);
}

void SNGMainPanel::Update()
{
    if (m_tab == kAttackTab && m_attackPanel)
        m_attackPanel->Update();
    else if (m_tab == kSearchTab && m_searchPanel)
        m_searchPanel->Update();
    else if (m_tab == kFriendTab && m_friendPanel)
        m_friendPanel->Update();
    // The notice is polled on every tab, after the panel, which keeps updating while the notice is
    // open.
    UpdateNotice();
}

// OK with the box ticked keeps the notice away for the run; the other button only closes.
void SNGMainPanel::UpdateNotice()
{
    if (m_notice == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    if (popups->IsButtonClicked(m_notice, kNoticeOkButton)) {
        // The box is read before the popup closes, while its handle is still in use. A ticked box
        // turns the alert off, an unticked one leaves it on for the next opening.
        UserDataManager::GetInstance()->SetFriendsAlertOn(!popups->IsChecked(m_notice));
        popups->ClosePopup(m_notice);
        m_notice = -1;
    } else if (popups->IsButtonClicked(m_notice, kNoticeCloseButton)) {
        popups->ClosePopup(m_notice);
        m_notice = -1;
    }
}

void SNGMainPanel::Draw()
{
    // The tab number is also the number of the frame animation, so changing the tab constants
    // changes the art. Init measures animation 0 for the layout.
    CoopDrawing::Animate(m_sprites, m_tab, m_panelRect.x, m_panelRect.y);
    if (m_tab == kAttackTab && m_attackPanel)
        m_attackPanel->Draw();
    else if (m_tab == kSearchTab && m_searchPanel)
        m_searchPanel->Draw();
    else if (m_tab == kFriendTab && m_friendPanel)
        m_friendPanel->Draw();
    // The overlay is drawn over the panel, and the close button comes last so that it stays on
    // top.
    CoopDrawing::Animate(SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1), kOverlayAnimation, 0, 0);
    if (m_closeButton)
        m_closeButton->Draw();
}

bool SNGMainPanel::Touch()
{
    if (m_closeButton && m_closeButton->Touch())
        return true;
    if (m_tab == kAttackTab && m_attackPanel)
        m_attackPanel->Touch();
    else if (m_tab == kSearchTab && m_searchPanel)
        m_searchPanel->Touch();
    else if (m_tab == kFriendTab && m_friendPanel)
        m_friendPanel->Touch();
    // True is returned only for the close button; a touch handed to a panel gives false even if
    // the panel used it.
    return false;
}

const SNGAttackData* SNGMainPanel::TakeSelectedAttack()
{
    return m_attackPanel ? m_attackPanel->TakeSelectedAttack() : nullptr;
}

bool SNGMainPanel::IsCloseClicked()
{
    // The sound and the text handling below run only when a click is reported, not on every poll.
    if (!m_closeButton || !m_closeButton->IsClicked())
        return false;
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    if (m_searchPanel)
        m_searchPanel->TakeInputText();
    return true;
}

void SNGMainPanel::ReleasePanels()
{
    // Each panel is released before its pointer is reset, while the object still exists.
    if (m_attackPanel)
        m_attackPanel->Release();
    m_attackPanel.reset();
    if (m_searchPanel)
        m_searchPanel->Release();
    m_searchPanel.reset();
    if (m_friendPanel)
        m_friendPanel->Release();
    m_friendPanel.reset();
    if (m_closeButton)
        m_closeButton->Release();
    m_closeButton.reset();
}
