#pragma once
// What the account screen suites share, on top of SignTest: a portrait 320 x 480 screen,
// an engine keyed for the fake, the view layer and web views driven as a player would,
// the top navigation controller, the pages a web view asked the fake for, and a recorder
// of the results the screens report to their openers.

#include "tests/sdk/account/SignTest.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/app/standins/WebScript.h"

#include <memory>
#include <string>
#include <vector>

class CVResult;

namespace port {
namespace ui {
class NavigationController;
class ViewController;
class WebView;
} // namespace ui
} // namespace port

namespace signtest {

// Records what reaches a screen's completion.
class ResultRecorder {
  public:
    ResultRecorder();

    std::function<void(const std::shared_ptr<CVResult>&)> Block() const;
    int Calls() const;
    // "<code> <message>" of the last result, "(no completion)" before one.
    std::string Text() const;
    bool WaitFor(int calls) const;

  private:
    struct State;
    std::shared_ptr<State> m_state;
};

class AccountScreenTest : public SignTest {
  protected:
    AccountScreenTest();

    // The screen as the engine shows it: the root of its own navigation controller,
    // presented over the top-most screen.
    void Present(const std::shared_ptr<port::ui::ViewController>& screen);
    // The navigation controller of the top-most presented screen; null when none is up.
    static port::ui::NavigationController* TopNavigation();
    // The titles of the top navigation stack, root first; empty when none is up.
    static std::vector<std::string> TopTitles();
    static bool Presented();

    // Until the web view has loaded and no main-loop task waits.
    static bool Settle(const port::ui::WebView& view);
    // A link click and the loading it starts; the delegate's decision.
    bool Follow(port::ui::WebView& view, const std::string& url) const;
    // The page the web view shows, and its place in the history.
    std::string Shown(const port::ui::WebView& view) const;
    int HistoryIndex(const port::ui::WebView& view) const;
    // The queries of the GETs of a path, oldest first.
    std::vector<std::string> Queries(const std::string& path) const;
    // Presses Close on the top screen and lets the web view and the view layer settle.
    bool PressClose(const port::ui::WebView& view);
    // The newest alert's title and message, "(no alert)" without one.
    std::string AlertText() const;

    // A device account "1001" with an e-mail id, and with a Facebook id when asked.
    void AddAccount(bool withFacebook = false, bool withEmail = true);

    testsupport::ScreenScript m_screen;
    testsupport::WebScript m_web;
    std::shared_ptr<CVSign> m_sign;
};

} // namespace signtest
