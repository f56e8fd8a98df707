#pragma once
// The road of a whole-program test from start-up into the lobby, as a new guest takes it: the
// first-run language, the start screen's guest button and its prompt, and the notice the
// lobby opens, closed by its own button; and the scenes and screens the road passes.

#include "tests/support/app/MainRoadApp.h"

#include <string>

class CVPopupView;
class SceneLobby;
class SceneLobbyLayerInfiniteMode;
class SceneUpdate;

namespace testsupport {

class LobbyRoad {
  public:
    // Frames to wait for a step of start-up, and for a step within the lobby.
    static constexpr int kStartupFrames = 3000;
    static constexpr int kSceneFrames = 600;
    // Refreshes to let a popup's or screen's opening end.
    static constexpr int kSettleRefreshes = 40;
    // Refreshes for a screen's or popup's opening movement to end before it is read or tapped.
    static constexpr int kOpeningRefreshes = 16;
    // The result's stamp shakes its panel for 0.65 s.
    static constexpr int kStampShakeRefreshes = 60;
    // The start screen keeps its patch downloads for 2.5 s after its log-in buttons show.
    static constexpr int kPatchHoldRefreshes = 160;

    // The current game scene as that scene, or null.
    static SceneUpdate* StartScreen();
    static SceneLobby* Lobby();
    // The lobby's home screen, or null.
    static SceneLobbyLayerInfiniteMode* HomeScreen();
    // The SDK's event popup that the lobby opens, over the game; null when none is shown.
    static CVPopupView* LobbyNotice();

    // No wait indicator shows and no game-server transfer runs. A wait indicator takes every
    // tap, and a background chain (the social panel's friends, then its ranking behind an
    // indicator) may open one between a tap's press and its release.
    static bool NothingInFlight();
    // The start screen shows its log-in buttons.
    static bool LogInButtonsShown();
    // Where start-up stands, for a wait's failure: the scene shown, the start screen's step
    // and the popups open.
    static std::string StartupState();
    // Waits until the newest popup of that type takes touches: open, on top, its opening over.
    static void WaitForPopup(MainRoadApp& road, int type);
    // Waits for a popup of that type, taps one of its buttons and waits until it has closed.
    static void AnswerPopup(MainRoadApp& road, int type, int button);
    // From the start screen's log-in buttons, once its patches are in, the guest button: its prompt opens.
    static void TapTheGuestButton(MainRoadApp& road);
    // The guest prompt's OK, into the lobby.
    static void ConfirmTheGuestPrompt(MainRoadApp& road);
    // Waits for the lobby's notice and closes it with its close button.
    static void CloseTheLobbyNotice(MainRoadApp& road);
};

} // namespace testsupport
