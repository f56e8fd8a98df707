// The battle interface's pause and game-speed button. Pause stops the game clock and opens
// the pause menu; the quit and retry the menu faded out for go to the scene as commands.

#include "game/battle/BattlePauseFlag.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

namespace {

constexpr int kCantPauseParam = 24;
constexpr int kPauseSheetNoFlip = 0;

// 1 -> 1.5 -> 2 -> 1; anything unusual goes to 2.
float NextGameSpeed(float speed)
{
    if (speed > 0.0f && speed < 1.5f)
        return 1.5f;
    if (speed > 1.5f && speed < 2.5f)
        return 1.0f;
    return 2.0f;
}

int SpeedAnimation(float speed)
{
    if (speed > 0.0f && speed < 1.5f)
        return 0;
    if (speed > 1.5f && speed < 2.5f)
        return 2;
    return 1;
}

} // namespace

void InterfaceGame::Pause()
{
    BattlePauseFlag.store(1);
    m_pauseRequested = false;
    if (TutorialManager::IsTutorialStage()) {
        RefusePause();
        return;
    }
    if (IsPauseMarkerSet())
        return;
    m_pauseZone->param = 1;
    TimeManager::GetInstance()->Pause();
    SoundManager::GetInstance()->StopAllSounds();
    m_pauseMenu->Open();
}

// The first tutorial stage cannot be paused: a notice, and the battle runs on.
void InterfaceGame::RefusePause()
{
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kCantPauseParam,
                                           TextScript::GetInstance()->GetText("cantpause"));
    SoundManager::GetInstance()->PlaySound(kSoundRefused);
}

void InterfaceGame::Resume()
{
    BattlePauseFlag.store(0);
    m_pauseRequested = false;
    if (!IsPauseMarkerSet())
        return;
    m_pauseZone->param = 0;
    m_pauseMenu->Close();
}

void InterfaceGame::StepPauseMenu()
{
    if (!m_pauseMenu->IsPaused())
        return;
    m_pauseMenu->Advance();
    if (m_pauseMenu->ServeFinishedPress())
        Resume();
    LeavePauseMenu(m_pauseMenu->GetFadedExit());
}

void InterfaceGame::LeavePauseMenu(int exitState)
{
    if (exitState == HudPauseMenu::kExitNone)
        return;
    TimeManager::GetInstance()->Resume();
    switch (exitState) {
    case HudPauseMenu::kExitResume:
        SoundManager::GetInstance()->PlayCurrentBGM();
        break;
    case HudPauseMenu::kExitQuit:
        PostCommandType(HudCommand::kQuit);
        // Items gained in this battle are lost with it.
        UserDataManager::GetInstance()->ClearIncomingItems();
        break;
    case HudPauseMenu::kExitRetry:
        PostCommandType(HudCommand::kRetry);
        break;
    default:
        break;
    }
    if (exitState != HudPauseMenu::kExitResume && m_scene)
        m_scene->SetInPlay(false);
    m_pauseMenu->Finish();
}

int InterfaceGame::RetryCost() const
{
    return m_stageRecord ? m_stageRecord->soulCost : 1;
}

void InterfaceGame::DrawPauseMenu()
{
    if (!m_pauseMenu->IsPaused() || TimeManager::GetInstance()->IsRunning() || !m_pauseSheet)
        return;
    m_pauseMenu->DrawPanel();
    DrawStageLabel();
    m_pauseMenu->DrawButtons(RetryCost());
}

bool InterfaceGame::TouchSpeedButton(const VtPoint& point)
{
    if (m_petRevival.IsOffered() || !VtRect::IsPointInsideHalfOpen(m_speedButton, point))
        return false;
    UserDataManager* user = UserDataManager::GetInstance();
    const float speed = NextGameSpeed(user->GetGameSpeed());
    user->SetGameSpeed(speed);
    const float scale = user->GetOptions()->optionValue * speed;
    TimeManager::GetInstance()->StartTimeScale(scale, scale, 0.0, Tween::kLinear);
    user->SaveSoftData();
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    return true;
}

void InterfaceGame::DrawSpeedIcon()
{
    if (m_petRevival.IsOffered() || !m_pauseSheet)
        return;
    const VtPoint centre =
        VtPoint::Make(m_speedButton.x + m_speedButton.width / 2, m_speedButton.y + m_speedButton.height / 2);
    m_pauseSheet->DrawAnimation(SpeedAnimation(UserDataManager::GetInstance()->GetGameSpeed()),
                                TimeManager::GetInstance()->GetTotalTime() / 2, 0, centre.x, centre.y, 0, 0, 0, 1, 1, 1,
                                kPauseSheetNoFlip);
}
