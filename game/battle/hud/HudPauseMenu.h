#pragma once
// The battle interface's pause menu. It runs on the game clock's paused time: it slides in
// over a darkened screen; quit and retry fade the screen fully dark before the interface
// sends their command; close slides it out and the clock runs again. Music and effects
// switch the player's options at once.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/battle/hud/PauseTween.h"

#include <cstdint>

class SpriteDataManager;

class HudPauseMenu {
  public:
    // What the faded screen asks for.
    enum Exit { kExitNone = 0, kExitResume = 1, kExitQuit = 2, kExitRetry = 3 };
    // The menu's buttons, in the order they take touches.
    enum Button { kQuit = 0, kRetry = 1, kMusic = 2, kEffects = 3, kClose = 4 };

    HudPauseMenu(const VtRect& screen, SpriteDataManager* sheet);

    // Slides the menu in over a darkening screen.
    void Open();
    // Slides the menu out while the screen clears.
    void Close();
    // The menu's tweens and button places, one frame.
    void Advance();
    // A press animation that has ended: quit and retry (once the cost has risen) fade the
    // screen fully dark. True when it was the close button's, which resumes the battle.
    bool ServeFinishedPress();
    // The exit the screen faded for, once the fade is over; kExitNone before.
    int GetFadedExit() const;
    // The battle runs again.
    void Finish() { m_paused = false; }
    void Touch(const VtPoint& point);
    // Where the button takes touches: the four buttons' pictures, and the close button's picture
    // moved down; an empty rectangle for no button.
    VtRect ButtonRect(int button) const;
    // The darkness and the panel; then, over the panel's labels, its buttons and the
    // retry's cost.
    void DrawPanel() const;
    void DrawButtons(int retryCost) const;

    bool IsPaused() const { return m_paused; }
    // The menu's buttons take touches.
    bool IsOpen() const { return m_open; }
    // Screen darkness, 0..1.
    float GetDarkness() const { return m_dimTween.GetX(); }
    VtPoint GetPanelPoint() const { return m_panelTween.current; }

  private:
    static constexpr int kButtons = kClose + 1;

    VtRect FrameRect(int frame) const;
    void SlideOut();
    void LayOutButtons();
    void Press(int button);
    void StartPress(int pressed);
    void ToggleOption(int32_t* option);
    int PressedButton() const;
    void DrawCloseButton() const;
    void DrawRetryCostDrop(int retryCost) const;

    const VtRect& m_screen;
    SpriteDataManager* m_sheet;
    // The panel's and the close button's points; the darkness (x) with the exit state (y);
    // the pressed button (x) with its press (y); the retry cost's opacity (x) and rise (y).
    PauseTween m_panelTween;
    PauseTween m_closeTween;
    PauseTween m_dimTween;
    PauseTween m_buttonTween;
    PauseTween m_costTween;
    double m_retryPressTime = 0.0;
    VtPoint m_buttonCentre[kButtons];
    bool m_open = false;
    bool m_paused = false;
};
