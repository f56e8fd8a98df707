/*
 * Keeps a stack of controllers and shows the last one's view below the bar. Push, Pop and
 * PopToRoot change the stack first and then go through Switch, which runs the appearance steps and
 * swaps the views; ShowTop puts up whatever is on top by then. Each controller in the stack has a
 * raw back pointer to this one, which also marks it as taken. The view loads lazily, and stack
 * changes made before that leave the view work to LoadView.
 */
#include "port/ui/views/NavigationController.h"

#include "port/ui/views/Application.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/View.h"

namespace port {
namespace ui {

NavigationController::NavigationController(const std::shared_ptr<ViewController>& rootController)
{
    if (!rootController)
        return;
    m_stack.push_back(rootController);
    rootController->m_navigationController = this;
}

NavigationController::~NavigationController()
{
    // Controllers may outlive the stack through other owners and would be left with a dangling
    // pointer.
    for (const std::shared_ptr<ViewController>& controller : m_stack)
        controller->m_navigationController = nullptr;
}

double NavigationController::BarHeight(int orientation)
{
    return Application::IsLandscape(orientation) ? NavigationBar::kLandscapeHeight : NavigationBar::kPortraitHeight;
}

std::shared_ptr<ViewController> NavigationController::TopViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

const std::shared_ptr<NavigationBar>& NavigationController::Bar()
{
    // Called for its side effect: LoadView creates m_bar, which is null until then.
    RootView();
    return m_bar;
}

void NavigationController::LoadView()
{
    // The order matters: the RootView() calls below need the view set, Layout needs the bar, and
    // ShowTop reads the bar height that Layout sets.
    SetRootView(std::make_shared<View>());
    m_bar = std::make_shared<NavigationBar>();
    RootView()->AddSubview(m_bar);
    Layout(Application::StatusBarOrientation());
    ShowTop();
}

void NavigationController::Layout(int orientation)
{
    const Size bounds = Application::MainScreenBounds();
    // The screen bounds are taken as portrait: 320 by 480 becomes 480 by 320 in landscape, where
    // the bar of 32 leaves a height of 288 for the top view.
    const Size size = Application::IsLandscape(orientation) ? Size{bounds.height, bounds.width} : bounds;
    const double barHeight = BarHeight(orientation);
    RootView()->SetFrame(Rect::Make(RootView()->Frame().x, RootView()->Frame().y, size.width, size.height));
    m_bar->SetFrame(Rect::Make(0, 0, size.width, barHeight));
    if (std::shared_ptr<ViewController> top = TopViewController())
        top->RootView()->SetFrame(Rect::Make(0, barHeight, size.width, size.height - barHeight));
}

void NavigationController::ShowTop()
{
    std::shared_ptr<ViewController> top = TopViewController();
    if (!top)
        return;
    const std::shared_ptr<View>& view = top->RootView();
    const double barHeight = m_bar->Frame().height;
    view->SetFrame(Rect::Make(0, barHeight, RootView()->Frame().width, RootView()->Frame().height - barHeight));
    // Index 0 puts the screen's view before the bar among the subviews.
    RootView()->InsertSubview(view, 0);
    m_bar->ShowItem(top->GetNavigationItem());
}

void NavigationController::Switch(const std::shared_ptr<ViewController>& from,
                                  const std::shared_ptr<ViewController>& to, bool animated)
{
    // Read once, so a callback that changes m_onScreen can't leave the will-steps without their
    // did-steps.
    const bool onScreen = m_onScreen;
    if (IsViewLoaded())
        to->RootView(); // loaded before it hears of its appearance
    if (onScreen) {
        from->ViewWillDisappear(animated);
        to->ViewWillAppear(animated);
    }
    if (IsViewLoaded()) {
        if (from->IsViewLoaded())
            from->RootView()->RemoveFromSuperview();
        ShowTop();
    }
    if (onScreen) {
        from->ViewDidDisappear(animated);
        to->ViewDidAppear(animated);
    }
}

void NavigationController::Push(const std::shared_ptr<ViewController>& controller, bool animated)
{
    // A set back pointer means the controller already sits in a stack, this one included, so none
    // is pushed twice.
    if (!controller || controller->m_navigationController)
        return;
    std::shared_ptr<ViewController> from = TopViewController();
    m_stack.push_back(controller);
    controller->m_navigationController = this;
    if (from)
        Switch(from, controller, animated);
    else if (IsViewLoaded())
        ShowTop();
}

std::shared_ptr<ViewController> NavigationController::Pop(bool animated)
{
    if (m_stack.size() <= 1)
        return nullptr;
    std::shared_ptr<ViewController> popped = m_stack.back();
    m_stack.pop_back();
    // The back pointer is cleared only after Switch, so the popped screen still has it during its
    // disappearance steps.
    Switch(popped, m_stack.back(), animated);
    popped->m_navigationController = nullptr;
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::PopToRoot(bool animated)
{
    if (m_stack.size() <= 1)
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(m_stack.begin() + 1, m_stack.end());
    m_stack.resize(1);
    // With A, B and C stacked, C goes and A comes; B is taken off without appearance calls.
    Switch(popped.back(), m_stack.front(), animated);
    for (const std::shared_ptr<ViewController>& controller : popped)
        controller->m_navigationController = nullptr;
    return popped;
}

void NavigationController::ViewWillAppear(bool animated)
{
    // Set before the top screen hears of it, so a push made from its callback runs the appearance
    // steps.
    m_onScreen = true;
    if (std::shared_ptr<ViewController> top = TopViewController())
        top->ViewWillAppear(animated);
}

void NavigationController::ViewDidAppear(bool animated)
{
    if (std::shared_ptr<ViewController> top = TopViewController())
        top->ViewDidAppear(animated);
}

void NavigationController::ViewWillDisappear(bool animated)
{
    if (std::shared_ptr<ViewController> top = TopViewController())
        top->ViewWillDisappear(animated);
}

void NavigationController::ViewDidDisappear(bool animated)
{
    m_onScreen = false;
    if (std::shared_ptr<ViewController> top = TopViewController())
        top->ViewDidDisappear(animated);
}

void NavigationController::WillRotate(int toOrientation, double duration)
{
    // The top screen hears of the turn before its frame changes.
    if (std::shared_ptr<ViewController> top = TopViewController())
        top->WillRotate(toOrientation, duration);
    if (IsViewLoaded())
        Layout(toOrientation);
}

bool NavigationController::ShouldAutorotate(int orientation)
{
    std::shared_ptr<ViewController> top = TopViewController();
    return !top || top->ShouldAutorotate(orientation);
}

} // namespace ui
} // namespace port
