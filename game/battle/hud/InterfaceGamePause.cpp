// The battle interface's pause menu and game-speed button. The menu runs on the game clock's
// paused time: it slides in over a darkened screen; quit and retry fade the screen fully dark
// before their command goes to the scene; close slides it out and the clock runs again.

#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNAnimation.h"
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
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

#include <cstdio>

namespace {

// Frames of the pause sheet.
enum PauseFrame {
    kPanel = 0,
    kQuitButton = 1,
    kQuitPressed = 2,
    kRetryButton = 3,
    kRetryPressed = 4,
    kMusicOn = 5,
    kMusicOff = 6,
    kEffectsOn = 7,
    kEffectsOff = 8,
    kCloseButton = 9,
    kClosePressed = 10,
};

// The dimming tween's y: what happens once the screen has faded.
enum PauseExit { kExitNone = 0, kExitResume = 1, kExitQuit = 2, kExitRetry = 3 };
// The press tween's x: the button pressed. Quit and retry double as their exit states.
enum PausePress { kPressNone = 0, kPressClose = 1, kPressQuit = kExitQuit, kPressRetry = kExitRetry };
enum PauseButton { kQuit = 0, kRetry = 1, kMusic = 2, kEffects = 3, kClose = 4 };

constexpr int kCloseGlowAnimation = 48;
constexpr int kSoulAnimation = 2;
constexpr int kRetryFlashAnimation = 3;

constexpr float kSlideSeconds = 0.5f;
constexpr float kPressSeconds = 0.2f;
constexpr float kPressDepth = 0.1f;
constexpr float kFadeOutSeconds = 1.0f;
constexpr float kCostSeconds = 0.65f;
constexpr float kCostRise = 70.0f;
constexpr float kMenuDarkness = 0.65f;
constexpr double kPanelDrop = 0.65;
constexpr double kCloseRestY = 40.0;
constexpr double kCloseTouchDrop = 40.0;

constexpr int kCantPauseParam = 24;
constexpr int kCostFont = 1;
constexpr int kFloatingCostFont = 6;
constexpr int kPauseSheetNoFlip = 0;

VtRect CentredRect(const VtPoint& centre, const VtRect& size)
{
    return VtRect::Make(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

// The vertical offset of the animation's step at that time; 0 without one.
double StepLift(const SpriteDataManager* sprite, int animation, double seconds)
{
    const VtSpriteNAnimation* found = sprite ? sprite->GetAnimation(animation) : nullptr;
    const int step = sprite ? sprite->GetAnimationStep(animation, seconds) : -1;
    if (!found || step < 0 || step >= static_cast<int>(found->steps.size()))
        return 0.0;
    return found->steps[static_cast<size_t>(step)].offset.y;
}

double PausedNow()
{
    return TimeManager::GetInstance()->GetPausedTime();
}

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

VtRect InterfaceGame::PauseFrameRect(int frame) const
{
    return m_pauseSheet ? m_pauseSheet->GetFrameRect(static_cast<uint8_t>(frame)) : VtRect();
}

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
    const VtRect panel = PauseFrameRect(kPanel);
    const VtRect close = PauseFrameRect(kCloseButton);
    const auto x = static_cast<float>(m_screen.width / 2 - 100);
    const auto closeX = static_cast<float>(x + panel.width / 2 + 110);
    m_panelTween.Start(x, static_cast<float>(-panel.height), x, static_cast<float>(kPanelDrop * panel.height),
                       kSlideSeconds, Tween::kEaseInOut);
    m_closeTween.Start(closeX, static_cast<float>(-close.height), closeX, static_cast<float>(kCloseRestY),
                       kSlideSeconds, Tween::kEaseInOut);
    m_dimTween.Start(0.0f, kExitNone, kMenuDarkness, kExitNone, kSlideSeconds, Tween::kLinear);
    m_menuOpen = true;
    m_paused = true;
    m_costTween.SetCurrent(0.0, 0.0);
    m_buttonTween.Stop();
    m_buttonTween.SetCurrent(kPressNone, 0.0);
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
    SlidePauseMenuOut();
    m_dimTween.Start(m_dimTween.GetX(), kExitNone, 0.0f, kExitResume, kSlideSeconds, Tween::kLinear);
}

void InterfaceGame::SlidePauseMenuOut()
{
    const VtPoint panel = m_panelTween.current;
    const VtPoint close = m_closeTween.current;
    m_panelTween.Start(static_cast<float>(panel.x), static_cast<float>(panel.y), static_cast<float>(panel.x),
                       static_cast<float>(-PauseFrameRect(kPanel).height), kSlideSeconds, Tween::kEaseInOut);
    m_closeTween.Start(static_cast<float>(close.x), static_cast<float>(close.y), static_cast<float>(close.x),
                       static_cast<float>(-PauseFrameRect(kCloseButton).height), kSlideSeconds, Tween::kEaseInOut);
}

void InterfaceGame::StepPauseMenu()
{
    if (!m_paused)
        return;
    m_panelTween.Update();
    m_closeTween.Update();
    m_dimTween.Update();
    m_buttonTween.Update();
    m_costTween.Update();
    LayOutPauseButtons();
    ServeFinishedPress();
    if (!m_dimTween.IsActive())
        LeavePauseMenu(static_cast<int>(m_dimTween.GetY()));
}

void InterfaceGame::LayOutPauseButtons()
{
    const double width = PauseFrameRect(kPanel).width;
    const VtPoint panel = m_panelTween.current;
    const double step = (width - 120) / 4;
    const double x0 = panel.x - width / 2 + 60;
    for (int i = kQuit; i <= kEffects; ++i)
        m_buttonCentre[i].Set(x0 + step / 2 + step * i, panel.y);
    m_buttonCentre[kClose] = m_closeTween.current;
}

// A press animation that has ended: quit and retry (once the cost has risen) fade the screen
// fully dark; close resumes.
void InterfaceGame::ServeFinishedPress()
{
    if (m_buttonTween.IsActive())
        return;
    const int pressed = static_cast<int>(m_buttonTween.GetX());
    if (pressed == kPressQuit || (pressed == kPressRetry && !m_costTween.IsActive())) {
        SlidePauseMenuOut();
        m_dimTween.Start(m_dimTween.GetX(), kExitNone, 1.0f, static_cast<float>(pressed), kFadeOutSeconds,
                         Tween::kLinear);
        m_buttonTween.SetCurrent(kPressNone, 0.0);
    } else if (pressed == kPressClose) {
        m_buttonTween.SetCurrent(kPressNone, 0.0);
        Resume();
    }
}

void InterfaceGame::LeavePauseMenu(int exitState)
{
    if (exitState == kExitNone)
        return;
    TimeManager::GetInstance()->Resume();
    switch (exitState) {
    case kExitResume:
        SoundManager::GetInstance()->PlayCurrentBGM();
        break;
    case kExitQuit:
        PostCommandType(HudCommand::kQuit);
        // Items gained in this battle are lost with it.
        UserDataManager::GetInstance()->ClearIncomingItems();
        break;
    case kExitRetry:
        PostCommandType(HudCommand::kRetry);
        break;
    default:
        break;
    }
    if (exitState != kExitResume && m_scene)
        m_scene->SetInPlay(false);
    m_paused = false;
}

void InterfaceGame::TouchPauseMenu(const VtPoint& point)
{
    if (!m_menuOpen)
        return;
    const VtRect button = PauseFrameRect(kQuitButton);
    for (int i = kQuit; i <= kEffects; ++i) {
        if (VtRect::IsPointInsideHalfOpen(CentredRect(m_buttonCentre[i], button), point)) {
            PressPauseButton(i);
            return;
        }
    }
    const VtRect close = PauseFrameRect(kCloseButton);
    const VtRect closeArea = VtRect::Make(m_buttonCentre[kClose].x - close.width / 2,
                                          m_buttonCentre[kClose].y + kCloseTouchDrop, close.width, close.height);
    if (VtRect::IsPointInsideHalfOpen(closeArea, point))
        PressPauseButton(kClose);
}

void InterfaceGame::PressPauseButton(int button)
{
    UserOptions* options = UserDataManager::GetInstance()->GetOptions();
    SoundManager* sound = SoundManager::GetInstance();
    switch (button) {
    case kQuit:
        StartPausePress(kPressQuit);
        sound->PlaySound(kSoundClick);
        break;
    case kRetry:
        m_retryPressTime = PausedNow();
        m_costTween.Start(1.0f, 0.0f, 0.0f, kCostRise, kCostSeconds, Tween::kLinear);
        StartPausePress(kPressRetry);
        sound->PlaySound(kSoundBattleStart);
        break;
    case kMusic:
        ToggleOption(&options->musicOn);
        sound->PlaySound(kSoundClick);
        break;
    case kEffects:
        ToggleOption(&options->effectSoundsOn);
        sound->PlaySound(kSoundClick);
        break;
    default:
        StartPausePress(kPressClose);
        sound->PlaySound(kSoundClick);
        break;
    }
}

// The button sinks; the menu takes no more touches.
void InterfaceGame::StartPausePress(int pressed)
{
    const auto which = static_cast<float>(pressed);
    m_buttonTween.Start(which, 0.0f, which, kPressDepth, kPressSeconds, Tween::kLinear);
    m_menuOpen = false;
}

void InterfaceGame::ToggleOption(int32_t* option)
{
    *option = *option ? 0 : 1;
    UserDataManager::GetInstance()->Save();
}

int InterfaceGame::PressedPauseButton() const
{
    return m_buttonTween.IsActive() ? static_cast<int>(m_buttonTween.GetX()) : kPressNone;
}

int InterfaceGame::RetryCost() const
{
    return m_stageRecord ? m_stageRecord->soulCost : 1;
}

void InterfaceGame::DrawPauseMenu()
{
    if (!m_paused || TimeManager::GetInstance()->IsRunning() || !m_pauseSheet)
        return;
    FillBand(0, m_screen.width, m_screen.height, m_dimTween.GetX());
    DrawPausePanel();
    DrawPauseCloseButton();
    if (m_costTween.IsActive())
        DrawRetryCostDrop();
}

void InterfaceGame::DrawPausePanel()
{
    const VtPoint panel = m_panelTween.current;
    const int pressed = PressedPauseButton();
    const UserOptions* options = UserDataManager::GetInstance()->GetOptions();
    auto drawAt = [this](int frame, const VtPoint& point) {
        m_pauseSheet->DrawFrame(frame, 0, point.x, point.y, 0, 0, 0, kPauseSheetNoFlip);
    };
    drawAt(kPanel, panel);
    DrawStageLabel();
    drawAt(pressed == kPressQuit ? kQuitPressed : kQuitButton, VtPoint::Make(m_buttonCentre[kQuit].x, panel.y));
    const VtPoint retry = VtPoint::Make(m_buttonCentre[kRetry].x, panel.y);
    drawAt(pressed == kPressRetry ? kRetryPressed : kRetryButton, retry);
    if (SpriteDataManager* soul = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf))
        soul->DrawAnimation(kSoulAnimation, TimeManager::GetInstance()->GetWallClock(), 0, retry.x + 15, retry.y - 5, 0,
                            0, 0, 1, 1, 1, kPauseSheetNoFlip);
    NumberFont::GetInstance()->DrawNumber(kCostFont, kCentred, static_cast<float>(retry.x - 15),
                                          static_cast<float>(retry.y - 5), RetryCost(), 0);
    drawAt(options->musicOn == 1 ? kMusicOn : kMusicOff, m_buttonCentre[kMusic]);
    drawAt(options->effectSoundsOn >= 1 ? kEffectsOn : kEffectsOff, m_buttonCentre[kEffects]);
}

// The close button bobs with the glow drawn under and over it.
void InterfaceGame::DrawPauseCloseButton()
{
    SpriteDataManager* glow = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    const VtPoint close = m_closeTween.current;
    const double now = PausedNow();
    auto drawGlow = [&] {
        if (glow)
            glow->DrawAnimation(kCloseGlowAnimation, now, 0, close.x + 10, close.y, 0, 0, 0, 1, 1, 1,
                                kPauseSheetNoFlip);
    };
    drawGlow();
    const int frame = PressedPauseButton() == kPressClose ? kClosePressed : kCloseButton;
    m_pauseSheet->DrawFrame(frame, 0, close.x, close.y + StepLift(glow, kCloseGlowAnimation, now), 0, 0, 0,
                            kPauseSheetNoFlip);
    drawGlow();
}

// The retry's cost rises from the button and fades.
void InterfaceGame::DrawRetryCostDrop()
{
    const VtPoint retry = VtPoint::Make(m_buttonCentre[kRetry].x, m_panelTween.current.y);
    if (SpriteDataManager* flash = SpriteDataManagerAtlas::GetInstance()->Get(kSheetStageSelect))
        flash->DrawAnimation(kRetryFlashAnimation, PausedNow() - m_retryPressTime, 0, retry.x, retry.y, 0, 0, 0, 1, 1,
                             1, kPauseSheetNoFlip);
    char text[16];
    std::snprintf(text, sizeof text, "%d", -RetryCost());
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(m_costTween.GetX());
    NumberFont::GetInstance()->DrawString(kFloatingCostFont, kCentred, static_cast<float>(retry.x),
                                          static_cast<float>(retry.y + m_costTween.GetY()), text, NumberFont::kMiddle);
    Vtgraphic_State_Pop();
}

bool InterfaceGame::TouchSpeedButton(const VtPoint& point)
{
    if (m_revivalOffered || !VtRect::IsPointInsideHalfOpen(m_speedButton, point))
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
    if (m_revivalOffered || !m_pauseSheet)
        return;
    const VtPoint centre =
        VtPoint::Make(m_speedButton.x + m_speedButton.width / 2, m_speedButton.y + m_speedButton.height / 2);
    m_pauseSheet->DrawAnimation(SpeedAnimation(UserDataManager::GetInstance()->GetGameSpeed()),
                                TimeManager::GetInstance()->GetTotalTime() / 2, 0, centre.x, centre.y, 0, 0, 0, 1, 1, 1,
                                kPauseSheetNoFlip);
}
