/*
 * Slides the pause menu in and out, takes its touches and reports how the player leaves it.
 * Advance moves the tweens and then places the buttons, which Touch tests and the draw methods
 * use. A press runs as a short tween; once it has ended, ServeFinishedPress either starts the fade
 * for quit or retry, or returns true for the close button, whose slide out is begun by Close. The
 * tweens carry codes besides motion: the button tween's x is the pressed button, and the dim
 * tween's y is the exit that GetFadedExit reports when the fade is over.
 */
#include "game/battle/hud/HudPauseMenu.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "game/battle/hud/HudWaveBanner.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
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

// The press tween's x: the button pressed. Quit and retry double as their exit states.
enum PausePress {
    // The values must stay distinct, since ServeFinishedPress tells the presses apart by them.
    // They are stored as floats in the tween and cast back to int.
    kPressNone = 0,
    kPressClose = 1,
    kPressQuit = HudPauseMenu::kExitQuit,
    kPressRetry = HudPauseMenu::kExitRetry
};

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
constexpr double kOffScreen = -2048.0;

constexpr int kCostFont = 1;
constexpr int kFloatingCostFont = 6;
constexpr int kCentred = 2;
constexpr int kNoFlip = 0;

VtRect CentredRect(const VtPoint& centre, const VtRect& size)
{
    return VtRect::Make(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

// The vertical offset of the animation's step at that time; 0 without one.
double StepLift(const SpriteDataManager* sprite, int animation, double seconds)
{
    const VtSpriteNAnimation* found = sprite ? sprite->GetAnimation(animation) : nullptr;
    const int step = sprite ? sprite->GetAnimationStep(animation, seconds) : -1;
    // A missing sheet gives step -1 and no animation; the upper bound is tested too, as the step
    // indexes the list directly.
    if (!found || step < 0 || step >= static_cast<int>(found->steps.size()))
        return 0.0;
    return found->steps[static_cast<size_t>(step)].offset.y;
}

double PausedNow()
{
    return TimeManager::GetInstance()->GetPausedTime();
}

} // namespace

HudPauseMenu::HudPauseMenu(const VtRect& screen, SpriteDataManager* sheet) : m_screen(screen), m_sheet(sheet)
{
    // Until the first Advance places them, the buttons stand far outside the screen, where no
    // touch reaches them.
    for (VtPoint& point : m_buttonCentre)
        point.Set(kOffScreen, kOffScreen);
}

VtRect HudPauseMenu::FrameRect(int frame) const
{
    // Without a sheet all sizes come out as 0; drawing does need one.
    return m_sheet ? m_sheet->GetFrameRect(static_cast<uint8_t>(frame)) : VtRect();
}

void HudPauseMenu::Open()
{
    const VtRect panel = FrameRect(kPanel);
    const VtRect close = FrameRect(kCloseButton);
    // On a screen 1024 wide with a panel 520 wide, the panel's x is 412 and the close button's 412
    // + 260 + 110 = 782.
    const auto x = static_cast<float>(m_screen.width / 2 - 100);
    const auto closeX = static_cast<float>(x + panel.width / 2 + 110);
    // A panel 400 high starts at y -400, out of view above the screen, and comes to rest at 260.
    m_panelTween.Start(x, static_cast<float>(-panel.height), x, static_cast<float>(kPanelDrop * panel.height),
                       kSlideSeconds, Tween::kEaseInOut);
    m_closeTween.Start(closeX, static_cast<float>(-close.height), closeX, static_cast<float>(kCloseRestY),
                       kSlideSeconds, Tween::kEaseInOut);
    // The exit code stays kExitNone at both ends, so a finished opening is not reported as an
    // exit.
    m_dimTween.Start(0.0f, kExitNone, kMenuDarkness, kExitNone, kSlideSeconds, Tween::kLinear);
    m_open = true;
    m_paused = true;
    m_costTween.SetCurrent(0.0, 0.0);
    m_buttonTween.Stop();
    // ServeFinishedPress reads the resting x, so a code left from an earlier opening would count
    // as a new press.
    m_buttonTween.SetCurrent(kPressNone, 0.0);
}

void HudPauseMenu::Close()
{
    SlideOut();
    // Starts from the present darkness, so closing during the opening slide makes no jump. The y
    // on its way to kExitResume means nothing until the tween rests.
    m_dimTween.Start(m_dimTween.GetX(), kExitNone, 0.0f, kExitResume, kSlideSeconds, Tween::kLinear);
}

void HudPauseMenu::SlideOut()
{
    // Both parts leave from where they are now, which also suits a menu that is still sliding in.
    const VtPoint panel = m_panelTween.current;
    const VtPoint close = m_closeTween.current;
    m_panelTween.Start(static_cast<float>(panel.x), static_cast<float>(panel.y), static_cast<float>(panel.x),
                       static_cast<float>(-FrameRect(kPanel).height), kSlideSeconds, Tween::kEaseInOut);
    m_closeTween.Start(static_cast<float>(close.x), static_cast<float>(close.y), static_cast<float>(close.x),
                       static_cast<float>(-FrameRect(kCloseButton).height), kSlideSeconds, Tween::kEaseInOut);
}

void HudPauseMenu::Advance()
{
    m_panelTween.Update();
    m_closeTween.Update();
    m_dimTween.Update();
    m_buttonTween.Update();
    m_costTween.Update();
    // Comes after the tween updates, so the touch areas match the positions drawn in this frame.
    LayOutButtons();
}

void HudPauseMenu::LayOutButtons()
{
    const double width = FrameRect(kPanel).width;
    const VtPoint panel = m_panelTween.current;
    // Leaves 60 free at either side and splits the rest in four. For a panel 520 wide the step is
    // 100, and the places lie at -150, -50, 50 and 150 from the panel's x.
    const double step = (width - 120) / 4;
    const double x0 = panel.x - width / 2 + 60;
    for (int i = kQuit; i <= kEffects; ++i)
        m_buttonCentre[i].Set(x0 + step / 2 + step * i, panel.y);
    m_buttonCentre[kClose] = m_closeTween.current;
}

bool HudPauseMenu::ServeFinishedPress()
{
    if (m_buttonTween.IsActive())
        return false;
    const int pressed = static_cast<int>(m_buttonTween.GetX());
    // Retry also waits for its floating cost: the press takes 0.2 s but the cost 0.65 s, so the
    // menu leaves after the longer of the two.
    if (pressed == kPressQuit || (pressed == kPressRetry && !m_costTween.IsActive())) {
        SlideOut();
        // The screen goes fully dark in 1 s, with the pressed code as the exit. The menu itself is
        // out of view after 0.5 s.
        m_dimTween.Start(m_dimTween.GetX(), kExitNone, 1.0f, static_cast<float>(pressed), kFadeOutSeconds,
                         Tween::kLinear);
        // Cleared at once, or the next call would start the fade over again.
        m_buttonTween.SetCurrent(kPressNone, 0.0);
        return false;
    }
    if (pressed != kPressClose)
        return false;
    // Clearing the code makes a close press come back as true a single time.
    m_buttonTween.SetCurrent(kPressNone, 0.0);
    return true;
}

int HudPauseMenu::GetFadedExit() const
{
    // While the tween runs, y lies between two codes and may not be read as one.
    return m_dimTween.IsActive() ? kExitNone : static_cast<int>(m_dimTween.GetY());
}

VtRect HudPauseMenu::ButtonRect(int button) const
{
    if (button < kQuit || button > kClose)
        return VtRect();
    // The four panel buttons share the quit button's frame size for their touch areas.
    if (button != kClose)
        return CentredRect(m_buttonCentre[button], FrameRect(kQuitButton));
    const VtRect close = FrameRect(kCloseButton);
    // The area begins below the button's centre instead of around it: at the rest position of y 40
    // its top is at 80.
    return VtRect::Make(m_buttonCentre[kClose].x - close.width / 2, m_buttonCentre[kClose].y + kCloseTouchDrop,
                        close.width, close.height);
}

void HudPauseMenu::Touch(const VtPoint& point)
{
    if (!m_open)
        return;
    for (int i = kQuit; i <= kClose; ++i) {
        // The first hit ends the search, so one touch presses at most one button.
        if (VtRect::IsPointInsideHalfOpen(ButtonRect(i), point)) {
            Press(i);
            return;
        }
    }
}

void HudPauseMenu::Press(int button)
{
    UserOptions* options = UserDataManager::GetInstance()->GetOptions();
    SoundManager* sound = SoundManager::GetInstance();
    switch (button) {
    case kQuit:
        StartPress(kPressQuit);
        sound->PlaySound(kSoundClick);
        break;
    case kRetry:
        // DrawRetryCostDrop subtracts this from the same paused clock, so the flash animation
        // begins at its first step.
        m_retryPressTime = PausedNow();
        // x is the cost text's opacity, falling from 1 to 0, and y its distance from the button,
        // growing to 70.
        m_costTween.Start(1.0f, 0.0f, 0.0f, kCostRise, kCostSeconds, Tween::kLinear);
        StartPress(kPressRetry);
        sound->PlaySound(kSoundBattleStart);
        break;
    case kMusic:
        // The two switches don't go through StartPress, so the menu stays open and they can be
        // touched again.
        ToggleOption(&options->musicOn);
        sound->PlaySound(kSoundClick);
        break;
    case kEffects:
        ToggleOption(&options->effectSoundsOn);
        sound->PlaySound(kSoundClick);
        break;
    default:
        StartPress(kPressClose);
        sound->PlaySound(kSoundClick);
        break;
    }
}

// The button sinks; the menu takes no more touches.
void HudPauseMenu::StartPress(int pressed)
{
    const auto which = static_cast<float>(pressed);
    // x has the same value at both ends, so the button's code can be read during the press and
    // after it.
    m_buttonTween.Start(which, 0.0f, which, kPressDepth, kPressSeconds, Tween::kLinear);
    m_open = false;
}

void HudPauseMenu::ToggleOption(int32_t* option)
{
    *option = *option ? 0 : 1;
    // Stored with the change itself, so the choice doesn't depend on how the menu is left.
    UserDataManager::GetInstance()->Save();
}

int HudPauseMenu::PressedButton() const
{
    // Differs from the raw x, which keeps the code after the tween ends: retry looks released
    // after 0.2 s though its press is not served yet.
    return m_buttonTween.IsActive() ? static_cast<int>(m_buttonTween.GetX()) : kPressNone;
}

void HudPauseMenu::DrawPanel() const
{
    // The dim tween's x is the darkness laid over the whole screen, drawn first so that the panel
    // stands out on top.
    HudWaveBanner::FillBand(0, m_screen.width, m_screen.height, m_dimTween.GetX());
    const VtPoint panel = m_panelTween.current;
    m_sheet->DrawFrame(kPanel, 0, panel.x, panel.y, 0, 0, 0, kNoFlip);
}

void HudPauseMenu::DrawButtons(int retryCost) const
{
    const VtPoint panel = m_panelTween.current;
    const int pressed = PressedButton();
    const UserOptions* options = UserDataManager::GetInstance()->GetOptions();
    auto drawAt = [this](int frame, const VtPoint& point) {
        m_sheet->DrawFrame(frame, 0, point.x, point.y, 0, 0, 0, kNoFlip);
    };
    drawAt(pressed == kPressQuit ? kQuitPressed : kQuitButton, VtPoint::Make(m_buttonCentre[kQuit].x, panel.y));
    const VtPoint retry = VtPoint::Make(m_buttonCentre[kRetry].x, panel.y);
    drawAt(pressed == kPressRetry ? kRetryPressed : kRetryButton, retry);
    // The icon's sheet may be absent; the cost is then drawn without it, still 15 left of the
    // button's centre.
    if (SpriteDataManager* soul = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf))
        soul->DrawAnimation(kSoulAnimation, TimeManager::GetInstance()->GetWallClock(), 0, retry.x + 15, retry.y - 5, 0,
                            0, 0, 1, 1, 1, kNoFlip);
    NumberFont::GetInstance()->DrawNumber(kCostFont, kCentred, static_cast<float>(retry.x - 15),
                                          static_cast<float>(retry.y - 5), retryCost, 0);
    // ToggleOption writes 0 or 1, which both tests read alike.
    drawAt(options->musicOn == 1 ? kMusicOn : kMusicOff, m_buttonCentre[kMusic]);
    drawAt(options->effectSoundsOn >= 1 ? kEffectsOn : kEffectsOff, m_buttonCentre[kEffects]);
    DrawCloseButton();
    // Drawn last, so the floating cost lies over the buttons.
    if (m_costTween.IsActive())
        DrawRetryCostDrop(retryCost);
}

// The close button bobs with the glow drawn under and over it.
void HudPauseMenu::DrawCloseButton() const
{
    SpriteDataManager* glow = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    const VtPoint close = m_closeTween.current;
    const double now = PausedNow();
    auto drawGlow = [&] {
        if (glow)
            glow->DrawAnimation(kCloseGlowAnimation, now, 0, close.x + 10, close.y, 0, 0, 0, 1, 1, 1, kNoFlip);
    };
    drawGlow();
    const int frame = PressedButton() == kPressClose ? kClosePressed : kCloseButton;
    // The lift is taken at the same time value as the glow, so the button and the glow move in
    // step.
    m_sheet->DrawFrame(frame, 0, close.x, close.y + StepLift(glow, kCloseGlowAnimation, now), 0, 0, 0, kNoFlip);
    drawGlow();
}

// The retry's cost rises from the button and fades.
void HudPauseMenu::DrawRetryCostDrop(int retryCost) const
{
    const VtPoint retry = VtPoint::Make(m_buttonCentre[kRetry].x, m_panelTween.current.y);
    if (SpriteDataManager* flash = SpriteDataManagerAtlas::GetInstance()->Get(kSheetStageSelect))
        flash->DrawAnimation(kRetryFlashAnimation, PausedNow() - m_retryPressTime, 0, retry.x, retry.y, 0, 0, 0, 1, 1,
                             1, kNoFlip);
    char text[16];
    // A cost of 50 is shown as -50. The longest int takes 11 characters and the closing zero, so
    // 16 are enough.
    std::snprintf(text, sizeof text, "%d", -retryCost);
    Vtgraphic_State_Push();
    // The opacity is set between push and pop, so the fading text leaves later drawing as it was.
    Vtgraphic_Alpha_Set(m_costTween.GetX());
    NumberFont::GetInstance()->DrawString(kFloatingCostFont, kCentred, static_cast<float>(retry.x),
                                          static_cast<float>(retry.y + m_costTween.GetY()), text, NumberFont::kMiddle);
    Vtgraphic_State_Pop();
}
