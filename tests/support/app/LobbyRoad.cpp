/*
 * Takes a test from the start screen into the lobby by taps, and finds the scenes and popups on
 * that road. Each step waits for a condition within a frame limit before it taps or answers. The
 * finders look at the current game scene or root view anew on each call and give null when it is
 * not the one asked for. TapTheGuestButton leaves open the prompt that ConfirmTheGuestPrompt
 * answers, so the two run in that order.
 */
#include "tests/support/app/LobbyRoad.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/startup/SceneUpdate.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "sdk/notices/CVPopupView.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/recorders/PopupInspector.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

constexpr int kGuestButton = 1;

bool LobbyNoticeCanClose()
{
    // The notice can be up while its close button is absent or hidden, so finding the notice alone
    // does not end the wait.
    const CVPopupView* notice = LobbyRoad::LobbyNotice();
    return notice && notice->btnClose_() && !notice->btnClose_()->IsHidden();
}

} // namespace

bool LobbyRoad::NothingInFlight()
{
    const PopupManager* popups = PopupManager::GetInstance();
    return !popups->FindPopupByType(kPopupIndicator) && !popups->FindPopupByType(kPopupNetworkIndicator) &&
           !RXHttp::GetInstance()->IsTransferRunning();
}

bool LobbyRoad::LogInButtonsShown()
{
    const SceneUpdate* start = StartScreen();
    return start && start->GetStep() == SceneUpdate::kStepLogin && start->AreLoginButtonsShown();
}

std::string LobbyRoad::StartupState()
{
    const SceneUpdate* start = StartScreen();
    return "scene " + std::to_string(MainRoadApp::SceneIndex()) + ", start screen step " +
           (start ? std::to_string(start->GetStep()) : std::string("-")) + ", " +
           std::to_string(PopupManager::GetInstance()->GetCount()) + " popups open";
}

SceneUpdate* LobbyRoad::StartScreen()
{
    return dynamic_cast<SceneUpdate*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

SceneLobby* LobbyRoad::Lobby()
{
    return dynamic_cast<SceneLobby*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

SceneLobbyLayerInfiniteMode* LobbyRoad::HomeScreen()
{
    SceneLobby* lobby = Lobby();
    return lobby ? dynamic_cast<SceneLobbyLayerInfiniteMode*>(lobby->GetLayer()) : nullptr;
}

CVPopupView* LobbyRoad::LobbyNotice()
{
    const std::shared_ptr<port::ui::ViewController> root = port::ui::Window::RootViewController();
    if (!root || !root->IsViewLoaded())
        return nullptr;
    // Only direct subviews of the root view are searched, and the first match is taken.
    for (const std::shared_ptr<port::ui::View>& view : root->RootView()->Subviews())
        if (auto* notice = dynamic_cast<CVPopupView*>(view.get()))
            return notice;
    return nullptr;
}

void LobbyRoad::WaitForPopup(MainRoadApp& road, int type)
{
    ASSERT_TRUE(road.RunUntil(
        [type] {
            // Looked up again on each try, so a newer popup of the type that opens during the wait
            // is the one tested.
            const int popup = MainRoadApp::NewestPopup(type);
            return popup != -1 && PopupInspector::TakesTouches(popup);
        },
        kStartupFrames))
        << "popup type " << type << " taking touches; " << StartupState()
        << "; newest of the type: " << PopupInspector::State(MainRoadApp::NewestPopup(type));
}

void LobbyRoad::AnswerPopup(MainRoadApp& road, int type, int button)
{
    // A fatal failure leaves only the function it happens in; the wrapper makes this one stop too.
    ASSERT_NO_FATAL_FAILURE(WaitForPopup(road, type));
    ASSERT_TRUE(road.AnswerPopup(MainRoadApp::NewestPopup(type), button)) << "popup type " << type;
}

void LobbyRoad::TapTheGuestButton(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil(LogInButtonsShown, kStartupFrames)) << "the log-in buttons; " << StartupState();
    // At 1/60 s each, 160 refreshes are about 2.67 s, just past the 2.5 s hold.
    road.Refreshes(kPatchHoldRefreshes);
    road.TapCentre(StartScreen()->GetLoginButtonRect(kGuestButton));
    ASSERT_NO_FATAL_FAILURE(WaitForPopup(road, kPopupMessageBox));
}

void LobbyRoad::ConfirmTheGuestPrompt(MainRoadApp& road)
{
    // Does not wait for the prompt itself: TapTheGuestButton has already waited until it takes
    // touches.
    ASSERT_TRUE(road.AnswerPopup(MainRoadApp::NewestPopup(kPopupMessageBox), SceneUpdate::kOkButton));
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::SceneIndex() == kLobbyScene; }, kStartupFrames)) << "the lobby";
    road.Refreshes(kSettleRefreshes);
}

void LobbyRoad::CloseTheLobbyNotice(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil(LobbyNoticeCanClose, kSceneFrames)) << "the lobby's notice with its close button";
    // The notice is a view over the game, so its button is measured in the window and tapped
    // through TapOverlay.
    const port::ui::Rect close = LobbyNotice()->btnClose_()->FrameInWindow();
    road.TapOverlay(close.x + close.width / 2, close.y + close.height / 2);
    ASSERT_TRUE(road.RunUntil([] { return LobbyNotice() == nullptr; }, kSceneFrames)) << "the notice closed";
}

} // namespace testsupport
