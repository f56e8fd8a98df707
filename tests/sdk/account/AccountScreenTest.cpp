/*
 * Helpers for tests that open account screens and then drive them by hand. A test presents a
 * screen over the game's view controller, presses buttons or follows links through the scripted
 * view layer and web views, and reads titles, pages, queries and alerts back as plain values it
 * can compare. Results arrive in a recorder whose state is shared with the blocks it hands out.
 * Waiting is done by pumping until a condition holds, and the helpers that click a link or press
 * Close settle before they return.
 */
#include "tests/sdk/account/AccountScreenTest.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Screen.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/widgets/CVButton.h"
#include "sdk/account/widgets/CVNavigationController.h"
#include "sdk/core/net/CVResult.h"

namespace signtest {

// Held through a shared pointer, so a block kept by a screen can still be called after its
// recorder is gone.
struct ResultRecorder::State {
    int calls = 0;
    std::shared_ptr<CVResult> result;
};

ResultRecorder::ResultRecorder() : m_state(std::make_shared<State>()) {}

std::function<void(const std::shared_ptr<CVResult>&)> ResultRecorder::Block() const
{
    std::shared_ptr<State> state = m_state;
    return [state](const std::shared_ptr<CVResult>& result) {
        ++state->calls;
        state->result = result;
    };
}

int ResultRecorder::Calls() const
{
    return m_state->calls;
}

std::string ResultRecorder::Text() const
{
    // A completion that passed a null result also ends here, though Calls() has counted it.
    if (!m_state->result)
        return "(no completion)";
    return std::to_string(m_state->result->response()) + " " + m_state->result->message().value_or("(null)");
}

bool ResultRecorder::WaitFor(int calls) const
{
    std::shared_ptr<State> state = m_state;
    // More calls than asked for satisfy the wait too; a test that needs an exact number checks
    // Calls() as well.
    return testsupport::WebScript::Pump([state, calls] { return state->calls >= calls; });
}

AccountScreenTest::AccountScreenTest()
{
    port::Screen::Set(320, 480, 1);
    m_sign = Engine();
}

void AccountScreenTest::Present(const std::shared_ptr<port::ui::ViewController>& screen)
{
    // A failed assertion returns from this helper only, and the calling test goes on.
    ASSERT_NE(nullptr, screen);
    port::ui::Window::GameViewController();
    port::ui::Window::TopMostController()->Present(CVNavigationController::initWithRootViewController(screen), true,
                                                   nullptr);
}

port::ui::NavigationController* AccountScreenTest::TopNavigation()
{
    return dynamic_cast<port::ui::NavigationController*>(port::ui::Window::TopMostController());
}

std::vector<std::string> AccountScreenTest::TopTitles()
{
    port::ui::NavigationController* navigation = TopNavigation();
    return navigation ? testsupport::ScreenScript::StackTitles(*navigation) : std::vector<std::string>();
}

bool AccountScreenTest::Presented()
{
    return port::ui::Window::GameViewController()->PresentedViewController() != nullptr;
}

bool AccountScreenTest::Settle(const port::ui::WebView& view)
{
    // Both conditions are read in the same check, since a load that has ended says nothing about
    // tasks still queued.
    return Pump([&] { return !view.IsLoading() && !port::MainThreadQueue::HasPending(); });
}

bool AccountScreenTest::Follow(port::ui::WebView& view, const std::string& url) const
{
    // The decision is kept before settling, and the outcome of the wait does not change it.
    const bool allowed = m_web.ClickLink(view, url);
    Settle(view);
    return allowed;
}

std::string AccountScreenTest::Shown(const port::ui::WebView& view) const
{
    for (const testsupport::WebViewState& state : m_web.WebViews())
        if (state.view == &view)
            return state.currentUrl;
    return "(no web view)";
}

int AccountScreenTest::HistoryIndex(const port::ui::WebView& view) const
{
    for (const testsupport::WebViewState& state : m_web.WebViews())
        if (state.view == &view)
            return state.historyIndex;
    return -2;
}

std::vector<std::string> AccountScreenTest::Queries(const std::string& path) const
{
    std::vector<std::string> queries;
    for (const testsupport::FakeRequestRecord& record : m_publisher.RequestsTo(path))
        if (record.method == "GET")
            queries.push_back(record.query);
    return queries;
}

bool AccountScreenTest::PressClose(const port::ui::WebView& view)
{
    // Settle still reads the view after the press, so the caller must keep it alive while its
    // screen closes.
    const bool pressed = m_screen.PressButtonWithTag(CVButton::kClose);
    Settle(view);
    m_screen.RunTurn();
    return pressed;
}

std::string AccountScreenTest::AlertText() const
{
    const std::vector<port::AlertOverlay> alerts = m_screen.Alerts();
    if (alerts.empty())
        return "(no alert)";
    return alerts.back().title + " / " + alerts.back().message;
}

void AccountScreenTest::AddAccount(bool withFacebook, bool withEmail)
{
    testsupport::FakeAccount account;
    account.cn = "1001";
    if (withEmail) {
        account.emailId = "player@mail.test";
        account.emailIdSetting = true;
    }
    if (withFacebook) {
        account.facebookId = "100042";
        account.facebookIdSetting = true;
    }
    account.mobileNumber = "010-1234";
    m_publisher.Accounts().AddDevice(DeviceKey(), account);
}

} // namespace signtest
