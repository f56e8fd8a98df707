/*
 * Juggles three popups and the progress tutorial on the lobby's main screen. Each popup is held by
 * a handle, with -1 for none: Init opens the message box, HasPendingNotice may open a prompt, and
 * Update and ButtonActions close them and reset the handles. One tutorial test serves both input
 * paths: Touch lets it complete a step, while ButtonActions just asks whether to hold back. Draw
 * leaves the guide's picture to the tutorial manager.
 */
#include "game/lobby/screens/SceneLobbyLayerMain.h"

#include "engine/platform/input/VtTouch.h"
#include "engine/platform/input/VtTouchInfo.h"
#include "engine/platform/widgets/VtWebView.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/rewards/PopupAppReview.h"

#include <string>

namespace {

constexpr int kReviewCounterDue = 5;
// 1023 is 2^10 - 1: the ten lowest clear bits, one bit per stage.
constexpr uint64_t kFirstTenStages = 1023;
constexpr int kProgressCategory = TutorialManager::kProgressGuide;

bool AnyStepActive(std::initializer_list<int> steps)
{
    for (int step : steps) {
        if (TutorialManager::GetInstance()->IsStepActive(step))
            return true;
    }
    return false;
}

bool CategoryDone(int category)
{
    return TutorialManager::GetInstance()->IsCategoryComplete(category);
}

} // namespace

bool SceneLobbyLayerMain::Init()
{
    m_message = m_review = m_updatePrompt = -1;
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetLobbyButton);
    PopupManager* popups = PopupManager::GetInstance();
    m_message = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, "");
    // No OK button is added, so the No button is what closes this box in ButtonActions.
    popups->AddButton(m_message, kMessageNoButton);
    popups->AddCheckBox(m_message);
    return true;
}

void SceneLobbyLayerMain::Update()
{
    // The cast gives null when the current scene is not the lobby, and the flag is then left
    // alone.
    if (auto* lobby = dynamic_cast<SceneLobby*>(RXProjectSceneMain::GetInstance()->GetGameScene())) {
        if (!lobby->IsMainLayerShown())
            lobby->SetMainLayerShown(true);
    }
    PopupManager* popups = PopupManager::GetInstance();
    PopupAppReview* review = popups->FindPopupAs<PopupAppReview>(m_review, kPopupAppReview);
    // The handle is dropped both when the popup has vanished and when it has become inactive; in
    // the second case it still exists and has to be closed first.
    if (m_review >= 0 && (!review || !review->IsActive())) {
        if (review)
            popups->ClosePopupByPointer(review);
        m_review = -1;
    }
    AnswerUpdatePrompt();
}

void SceneLobbyLayerMain::AnswerUpdatePrompt()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (!popups->FindPopup(m_updatePrompt))
        return;
    const bool open = popups->IsButtonClicked(m_updatePrompt, kMessageOkButton);
    if (!open && !popups->IsButtonClicked(m_updatePrompt, kMessageNoButton))
        return;
    // A reference, so clear() empties the service info itself. That is what keeps
    // CheckUpdatePrompt from asking again after either answer, and why the address is copied first
    // for OpenURL.
    std::string& address = UserDataManager::GetInstance()->GetServiceInfo()->updateUrl;
    const std::string copy = address;
    address.clear();
    popups->ClosePopup(m_updatePrompt);
    m_updatePrompt = -1;
    if (open)
        VtWebView().OpenURL(copy.c_str());
}

bool SceneLobbyLayerMain::HasPendingNotice()
{
    if (CheckUpdatePrompt())
        return true;
    // An update prompt opened just now keeps the review prompt for a later visit.
    if (m_updatePrompt >= 0)
        return false;
    // The switch is tested first because CheckReviewPrompt does more than check: it opens the
    // popup and resets the counter.
    return UserDataManager::GetInstance()->GetPopupInviteReward() && CheckReviewPrompt();
}

// Returns true just for a prompt that was already open. The call that opens one returns false, and
// HasPendingNotice recognises that case by the handle.
bool SceneLobbyLayerMain::CheckUpdatePrompt()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (popups->FindPopup(m_updatePrompt))
        return true;
    if (UserDataManager::GetInstance()->GetServiceInfo()->updateUrl.empty())
        return false;
    m_updatePrompt = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                       TextScript::GetInstance()->GetText("app_update_msg"));
    popups->AddButton(m_updatePrompt, kMessageOkButton);
    popups->AddButton(m_updatePrompt, kMessageNoButton);
    return false;
}

bool SceneLobbyLayerMain::CheckReviewPrompt()
{
    UserDataManager* player = UserDataManager::GetInstance();
    if (player->GetServiceInfo()->reviewUrl.empty() || player->GetReviewCounter() < kReviewCounterDue)
        return false;
    if (player->GetWorldClearBits(0) < kFirstTenStages)
        return false;
    m_review = PopupManager::GetInstance()->OpenPopup(kPopupAppReview, PopupManager::kTextSize, nullptr);
    // Starts the count again from 0, so the next prompt needs another five; saving keeps that
    // across a restart.
    player->SetReviewCounter(0);
    player->Save();
    return true;
}

// Steps 3, 4, 5 and 8 do not block, and step 9 does so once category 5 is complete. The result is
// taken before the step is completed, so the touch that completes it still counts as blocked.
bool SceneLobbyLayerMain::IsTutorialBlocking(bool completeOnTouchEnd) const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() != kProgressCategory)
        return false;
    const bool blocked = AnyStepActive({0, 1, 2, 6, 7}) || (CategoryDone(5) && tutorial->IsStepActive(9));
    if (blocked && completeOnTouchEnd && VtTouch_GetLastState() == VtTouchState_Ended)
        tutorial->CompleteStep();
    return blocked;
}

void SceneLobbyLayerMain::Touch()
{
    // The result is not needed here; the call is made to complete the step when the touch ends.
    IsTutorialBlocking(true);
}

void SceneLobbyLayerMain::ButtonActions()
{
    if (IsTutorialBlocking(false))
        return;
    PopupManager* popups = PopupManager::GetInstance();
    if (!popups->FindPopup(m_message))
        return;
    // The check box and OK are read and left unanswered, as the screen has always done.
    popups->IsButtonClicked(m_message, kMessageOkButton);
    if (!popups->IsButtonClicked(m_message, kMessageNoButton))
        return;
    popups->ClosePopup(m_message);
    m_message = -1;
}

// Covers more steps than IsTutorialBlocking: step 3, for example, is shown while the buttons stay
// usable. The later steps also wait for an earlier category, such as category 2 for step 4.
bool SceneLobbyLayerMain::IsGuideShown() const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (AnyStepActive({0, 1, 2, 3}))
        return true;
    return (CategoryDone(2) && tutorial->IsStepActive(4)) || (CategoryDone(3) && tutorial->IsStepActive(5)) ||
           (CategoryDone(4) && AnyStepActive({6, 7, 8})) || (CategoryDone(5) && AnyStepActive({9, 10, 11}));
}

void SceneLobbyLayerMain::Draw()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const int stage = tutorial->GetProgressGuideStage(0);
    // A world holds 20 stages, one bit each: stage 47 is bit 7 of world 2.
    const uint64_t clearBits = UserDataManager::GetInstance()->GetWorldClearBits(stage / 20);
    const bool cleared = ((clearBits >> (stage % 20)) & 1u) != 0;
    // A cleared stage hides the guide unless the progress category is still the current one.
    if (cleared && tutorial->GetCategory() != kProgressCategory)
        return;
    if (IsGuideShown())
        tutorial->DrawCurrentStep(VtPoint::Make(0.0, 0.0));
}
