/*
 * Puts the view layer, the dialogs and the clock into a known state, then lets a test look at the
 * screen and act on it. Presses search the tree that PressableTree picks, turn the view found into
 * a window point and send that through DialogLayer::PointerPress, so a press can still miss if
 * something else takes the point. Time moves only through Advance, and work waiting in the
 * main-thread queue needs Advance or RunTurn to run. The layers reset here are global, so one
 * object should live at a time.
 */
#include "tests/support/app/standins/ScreenScript.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/NotificationCenter.h"
#include "port/ui/views/Pasteboard.h"
#include "port/ui/views/ViewAnimation.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"

#include <functional>

namespace testsupport {
namespace {

using port::ui::View;

// Hiding or fading a parent hides its children too, so the whole chain up to the root is checked;
// an alpha below 0.01 counts as invisible.
bool IsVisible(const View& view)
{
    for (const View* v = &view; v; v = v->Superview())
        if (v->IsHidden() || v->Alpha() < 0.01)
            return false;
    return true;
}

// Searches depth first, a parent before its children, and returns the first match, so of two
// buttons with the same title the earlier in the tree wins. Hidden branches are skipped whole, but
// alpha is not looked at here; callers add IsVisible for that.
std::shared_ptr<View> FindView(const std::shared_ptr<View>& tree, const std::function<bool(const View&)>& matches)
{
    if (!tree || tree->IsHidden())
        return nullptr;
    if (matches(*tree))
        return tree;
    for (const std::shared_ptr<View>& child : tree->Subviews())
        if (std::shared_ptr<View> found = FindView(child, matches))
            return found;
    return nullptr;
}

} // namespace

ScreenScript::ScreenScript() : m_now(std::make_shared<double>(100.0))
{
    port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded);
    port::DialogLayer::Reset();
    port::ui::Window::Reset();
    port::ui::ViewAnimation::Reset();
    port::ui::NotificationCenter::Reset();
    port::ui::Application::Reset();
    port::MainThreadQueue::Clear();
    // The clock source shares ownership of the time value instead of holding this object, so it
    // sees each Advance and its value stays valid for as long as the source exists.
    std::shared_ptr<double> now = m_now;
    port::Clock::SetMonotonicSource([now] { return *now; });
}

ScreenScript::~ScreenScript()
{
    // Only the clock is given back; windows, alerts and queued tasks stay until the next
    // constructor resets them.
    port::Clock::SetMonotonicSource(nullptr);
}

std::vector<port::ui::ViewController*> ScreenScript::PresentedChain() const
{
    // The pointers are borrowed from the window and are good only while the controllers stay
    // alive.
    std::vector<port::ui::ViewController*> chain;
    for (port::ui::ViewController* link = port::ui::Window::RootViewController().get(); link;
         link = link->PresentedViewController().get())
        chain.push_back(link);
    return chain;
}

port::ui::ViewController* ScreenScript::TopController() const
{
    return port::ui::Window::TopMostController();
}

std::vector<std::string> ScreenScript::StackTitles(const port::ui::NavigationController& navigation)
{
    std::vector<std::string> titles;
    for (const std::shared_ptr<port::ui::ViewController>& controller : navigation.ViewControllers())
        titles.push_back(controller->GetNavigationItem()->Title());
    return titles;
}

std::vector<std::string> ScreenScript::Texts() const
{
    std::vector<std::string> texts;
    for (const port::ui::DrawItem& item : port::ui::Window::BuildDrawList())
        if (item.kind == port::ui::DrawItem::Kind::Text)
            texts.push_back(item.text);
    return texts;
}

bool ScreenScript::Shows(const std::string& text) const
{
    // The whole text has to match: "OK" is not found in "OK, got it".
    for (const std::string& shown : Texts())
        if (shown == text)
            return true;
    return false;
}

std::vector<port::AlertOverlay> ScreenScript::Alerts() const
{
    return port::DialogLayer::Alerts();
}

std::shared_ptr<View> ScreenScript::PressableTree() const
{
    // An open alert hides everything below it from the search, so a button on the screen behind
    // cannot be pressed until the alert is gone.
    const std::vector<std::shared_ptr<port::ui::AlertView>> alerts = port::ui::Window::Alerts();
    if (!alerts.empty())
        return alerts.back();
    port::ui::ViewController* top = TopController();
    return top ? top->RootView() : nullptr;
}

bool ScreenScript::PressCentreOf(const View& view) const
{
    const port::ui::Rect frame = view.FrameInWindow();
    // A frame at x 20 with width 100 is pressed at x 70.
    const double x = frame.x + frame.width / 2;
    const double y = frame.y + frame.height / 2;
    return port::DialogLayer::PointerPress(x, y);
}

bool ScreenScript::PressButton(const std::string& title) const
{
    std::shared_ptr<View> button = FindView(PressableTree(), [&title](const View& view) {
        const auto* candidate = dynamic_cast<const port::ui::Button*>(&view);
        return candidate && IsVisible(view) && candidate->CurrentTitle() == title;
    });
    return button && PressCentreOf(*button);
}

bool ScreenScript::PressButtonWithTag(int tag) const
{
    std::shared_ptr<View> button = FindView(PressableTree(), [tag](const View& view) {
        return dynamic_cast<const port::ui::Button*>(&view) && view.Tag() == tag && IsVisible(view);
    });
    return button && PressCentreOf(*button);
}

bool ScreenScript::TapBar() const
{
    std::shared_ptr<View> found = FindView(PressableTree(), [](const View& view) {
        return dynamic_cast<const port::ui::NavigationBar*>(&view) && IsVisible(view);
    });
    if (!found)
        return false;
    const port::ui::Rect frame = found->FrameInWindow();
    const double y = frame.y + frame.height / 2;
    // Searches outwards from the middle in steps of 2 for a point where the bar itself, not one of
    // its item views, is hit. A bar at x 0 with width 320 tries 160, then 162 and 158, then 164
    // and 156, down to 318 and 2. If items cover all these points the result is false and nothing
    // is pressed.
    for (double dx = 0; dx < frame.width / 2; dx += 2) {
        for (double x : {frame.x + frame.width / 2 + dx, frame.x + frame.width / 2 - dx}) {
            // HitTest wants the bar's own coordinates, while PointerPress below takes the
            // window's.
            if (found->HitTest(found->ConvertFromWindow({x, y})) == found)
                return port::DialogLayer::PointerPress(x, y);
        }
    }
    return false;
}

bool ScreenScript::AnswerAlert(int buttonIndex) const
{
    const std::vector<port::AlertOverlay> alerts = Alerts();
    return !alerts.empty() && port::DialogLayer::AnswerAlert(alerts.back().id, buttonIndex);
}

bool ScreenScript::TurnScreen(int orientation, double duration) const
{
    return port::ui::Window::TurnScreen(orientation, duration);
}

void ScreenScript::ShowStatusBar(bool shown) const
{
    port::ui::Application::SetStatusBarShown(shown);
}

std::string ScreenScript::PasteboardText() const
{
    return port::ui::Pasteboard::String();
}

void ScreenScript::Advance(double seconds)
{
    *m_now += seconds;
    // However long the step, there is one turn: Advance(5) at 100 runs it at 105, with none in
    // between.
    RunTurn();
}

void ScreenScript::RunTurn() const
{
    // Tasks run before the end of the turn, so the changes they make to views belong to this turn.
    port::MainThreadQueue::RunPending();
    port::ui::Window::EndTurn();
}

} // namespace testsupport
