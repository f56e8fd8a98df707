#pragma once
// The one window of the view layer: the root view controller (the game's, whose view
// stands for the game surface), the presented chain above it and the alert stack above
// everything (newest on top, modal). It routes presses in window points: the top-most
// modal thing (an alert, else the top presented screen, which covers the screen) takes
// every press and hit-tests its tree; otherwise only a view added over the game takes it.
// The touched view then gets the moves and the release. After a main-loop turn that
// changed something, EndTurn lays out and publishes a flat draw list (root view, the
// presented screens, the alerts) for the drawing thread.
// Contract: main thread, except PublishedDrawList (any thread).

#include "port/ui/views/DrawItem.h"
#include "port/ui/views/ViewTypes.h"

#include <memory>
#include <vector>

namespace port {
namespace ui {

class AlertView;
class ViewController;

class Window {
  public:
    static void SetRootViewController(const std::shared_ptr<ViewController>& controller);
    static std::shared_ptr<ViewController> RootViewController();
    // The root controller; a plain one is made when none was set (runs without the game).
    static std::shared_ptr<ViewController> GameViewController();
    // The end of the presented chain that starts at the root.
    static ViewController* TopMostController();
    // (0, 0) and the interface size: the frame of a screen that covers the window.
    static Rect FullScreenFrame();

    static void PushAlert(const std::shared_ptr<AlertView>& alert);
    static void RemoveAlert(const AlertView* alert);
    // Oldest first.
    static std::vector<std::shared_ptr<AlertView>> Alerts();
    static std::shared_ptr<AlertView> FindAlert(int alertId);

    // A press on an alert or a presented screen; true when one is up (it takes the press).
    static bool PressModal(const Point& point);
    // A press on a view added over the game surface; true when one took it.
    static bool PressOverGame(const Point& point);
    static void MoveTouch(const Point& point);
    static void EndTouch(const Point& point);
    static void CancelTouch();
    // A mouse-wheel turn at a window point, for the view under it in the tree that takes
    // presses (the top alert, else the top presented screen, else the game view); true
    // when a view scrolled.
    static bool ScrollWheel(const Point& point, const Point& delta);

    // The test driver's screen turn: asks the top-most screen and the supported
    // orientations, tells the visible screens (will-rotate, with the status bar still in
    // the old orientation), turns the status bar, lays the presented screens out for the
    // new size and posts the orientation notifications. False when the turn is refused.
    static bool TurnScreen(int orientation, double duration);

    // Lays out and collects what is drawn now.
    static DrawList BuildDrawList();
    // End of a main-loop turn: publishes a new list when the views changed.
    static void EndTurn();
    static DrawList PublishedDrawList();

    // Takes down the views over the root and its presented screens, then drops the root,
    // the alerts and the published list (tests).
    static void Reset();
};

} // namespace ui
} // namespace port
