#pragma once
// Reads and drives the view layer the way a player would, in the recorded backend: the
// presented chain and navigation stacks, the texts on screen (labels, button titles, bar
// titles, alerts), presses on buttons by title or tag (press and release inside, through
// the same press path as the window), taps on the navigation bar, answers to the newest
// alert, screen turns, a status bar, the pasteboard, and time: it owns the monotonic
// clock, and Advance() moves it and runs one main-loop turn (what fell due, then the
// layer's end of turn). Starts from an empty window, no alerts and no observers.

#include "port/ui/DialogOverlays.h"

#include <memory>
#include <string>
#include <vector>

namespace port {
namespace ui {
class Button;
class NavigationController;
class View;
class ViewController;
} // namespace ui
} // namespace port

namespace testsupport {

class ScreenScript {
  public:
    ScreenScript();
    ~ScreenScript();
    ScreenScript(const ScreenScript&) = delete;
    ScreenScript& operator=(const ScreenScript&) = delete;

    // The root controller, then each controller it presents, in order.
    std::vector<port::ui::ViewController*> PresentedChain() const;
    port::ui::ViewController* TopController() const;
    // The navigation item titles of the controller's stack, root first.
    static std::vector<std::string> StackTitles(const port::ui::NavigationController& navigation);
    // Every text drawn now, bottom to top.
    std::vector<std::string> Texts() const;
    bool Shows(const std::string& text) const;
    std::vector<port::AlertOverlay> Alerts() const;

    // A press and release at the centre of the visible button that shows the title (or
    // carries the tag) on the screen that takes presses; false when there is none.
    bool PressButton(const std::string& title) const;
    bool PressButtonWithTag(int tag) const;
    // A press and release on the top screen's navigation bar, off its item views.
    bool TapBar() const;
    bool AnswerAlert(int buttonIndex) const;

    bool TurnScreen(int orientation, double duration = 0.3) const;
    void ShowStatusBar(bool shown) const;
    std::string PasteboardText() const;

    double Now() const { return *m_now; }
    // Moves the clock on, then runs one main-loop turn.
    void Advance(double seconds);
    // One main-loop turn at the current time.
    void RunTurn() const;

  private:
    // The tree that takes presses now: the newest alert, the top presented screen, or the game view.
    std::shared_ptr<port::ui::View> PressableTree() const;
    bool PressCentreOf(const port::ui::View& view) const;

    std::shared_ptr<double> m_now;
};

} // namespace testsupport
