/*
 * Keeps the state behind the window's static calls and turns it into routed touches and a flat
 * draw list. A press hit-tests one layer and remembers the view it finds; moves, release and
 * cancel then go to that view wherever the point lies. Setters change the state and call
 * View::Changed(). EndTurn() compares revisions, rebuilds the list through AppendTree() and swaps
 * it in under a mutex, which PublishedDrawList() also takes to copy it out. The rest of the state
 * has no lock.
 */
#include "port/ui/views/Window.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/NotificationCenter.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"

#include <algorithm>

#include <mutex>

namespace port {
namespace ui {
namespace {

struct WindowState {
    std::shared_ptr<ViewController> root;
    std::vector<std::shared_ptr<AlertView>> alerts;
    // Weak, so a touch does not keep its view alive: once the view is gone, moves and the release
    // are dropped.
    std::weak_ptr<View> touched;
    uint64_t publishedRevision = 0;
    // Guards `published` alone; the revision beside it is read and written without the lock.
    std::mutex publishedMutex;
    DrawList published;
};

WindowState& SharedWindow()
{
    // Allocated once and not deleted, so the state stays usable while other static objects are
    // destroyed at exit.
    static WindowState* state = new WindowState();
    return *state;
}

// Lists the controllers above the root, lowest first; the root itself is left out. The pointers
// own nothing, so they hold only while the chain stays as it is.
std::vector<ViewController*> PresentedChain()
{
    std::vector<ViewController*> chain;
    if (ViewController* root = SharedWindow().root.get())
        for (ViewController* link = root->PresentedViewController().get(); link;
             link = link->PresentedViewController().get())
            chain.push_back(link);
    return chain;
}

void BeginTouch(const std::shared_ptr<View>& view, const Point& point)
{
    // Stored before the view is told, so a handler that cancels the touch finds it. A miss stores
    // null, which also ends an earlier touch.
    SharedWindow().touched = view;
    if (view)
        view->TouchesBegan(view->ConvertFromWindow(point));
}

std::shared_ptr<View> HitIn(View& tree, const Point& point)
{
    return tree.HitTest(tree.ConvertFromWindow(point));
}

Rect Intersection(const Rect& a, const Rect& b)
{
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a zero size, not a negative one: spans 0..10 and 20..30
    // have left 20 and right 10, so the width is max(0, -10) = 0.
    return Rect::Make(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

// Appends a view before its children, so children come later in the list. Alpha multiplies on the
// way down: a 0.5 view in a 0.5 parent gets 0.25. A hidden or fully transparent view ends its
// branch, without layout.
void AppendTree(DrawList& list, View& view, const Point& parentOrigin, double inheritedAlpha, bool clipped,
                const Rect& clip)
{
    const double alpha = inheritedAlpha * view.Alpha();
    if (view.IsHidden() || alpha <= 0)
        return;
    // Layout and WillDraw() run before the frame, bounds and subviews are read, so what they
    // change is in this list.
    view.LayoutIfNeeded();
    view.WillDraw();
    DrawContext context;
    context.frame = view.Frame();
    context.frame.x += parentOrigin.x;
    context.frame.y += parentOrigin.y;
    context.alpha = alpha;
    context.clipped = clipped;
    context.clip = clip;
    view.AppendDrawing(list, context);
    const Rect bounds = view.Bounds();
    // Children are placed from the frame's corner less the bounds origin, which is how scrolling
    // shifts them. With the frame at y 100 and bounds at y 30 the origin is 70, so a child at y 40
    // lands at 110.
    const Point origin{context.frame.x - bounds.x, context.frame.y - bounds.y};
    bool childClipped = clipped;
    Rect childClip = clip;
    if (view.ClipsToBounds()) {
        // Clips are in window coordinates and narrow with depth: a clipping view inside another
        // passes on their overlap.
        childClip = clipped ? Intersection(clip, context.frame) : context.frame;
        childClipped = true;
    }
    // Held as a copy, because laying out a child may change the parent's subviews during the loop.
    const std::vector<std::shared_ptr<View>> children = view.Subviews();
    for (const std::shared_ptr<View>& child : children)
        AppendTree(list, *child, origin, alpha, childClipped, childClip);
}

void AppendTree(DrawList& list, View& view)
{
    AppendTree(list, view, Point(), 1.0, false, Rect());
}

} // namespace

void Window::SetRootViewController(const std::shared_ptr<ViewController>& controller)
{
    SharedWindow().root = controller;
    View::Changed();
}

std::shared_ptr<ViewController> Window::RootViewController()
{
    return SharedWindow().root;
}

std::shared_ptr<ViewController> Window::GameViewController()
{
    if (!SharedWindow().root)
        SetRootViewController(std::make_shared<ViewController>());
    return SharedWindow().root;
}

ViewController* Window::TopMostController()
{
    const std::vector<ViewController*> chain = PresentedChain();
    // Null when there is no root either.
    return chain.empty() ? SharedWindow().root.get() : chain.back();
}

Rect Window::FullScreenFrame()
{
    const Size size = Application::InterfaceSize();
    return Rect::Make(0, 0, size.width, size.height);
}

void Window::PushAlert(const std::shared_ptr<AlertView>& alert)
{
    // Null is kept out here because the other methods dereference entries without a check.
    if (!alert)
        return;
    SharedWindow().alerts.push_back(alert);
    View::Changed();
}

void Window::RemoveAlert(const AlertView* alert)
{
    std::vector<std::shared_ptr<AlertView>>& alerts = SharedWindow().alerts;
    auto found = std::find_if(alerts.begin(), alerts.end(),
                              [alert](const std::shared_ptr<AlertView>& entry) { return entry.get() == alert; });
    if (found == alerts.end())
        return;
    // Holds the alert past the erase, so it is not destroyed while the list is being changed.
    std::shared_ptr<AlertView> keep = *found;
    alerts.erase(found);
    View::Changed();
}

std::vector<std::shared_ptr<AlertView>> Window::Alerts()
{
    return SharedWindow().alerts;
}

std::shared_ptr<AlertView> Window::FindAlert(int alertId)
{
    for (const std::shared_ptr<AlertView>& alert : SharedWindow().alerts)
        if (alert->Id() == alertId)
            return alert;
    return nullptr;
}

bool Window::PressModal(const Point& point)
{
    WindowState& state = SharedWindow();
    if (!state.alerts.empty()) {
        // Owned for the length of the call, since the touch handler may remove this alert from the
        // stack.
        std::shared_ptr<AlertView> top = state.alerts.back();
        BeginTouch(HitIn(*top, point), point);
        return true;
    }
    const std::vector<ViewController*> chain = PresentedChain();
    if (chain.empty())
        return false;
    BeginTouch(HitIn(*chain.back()->RootView(), point), point);
    return true;
}

bool Window::PressOverGame(const Point& point)
{
    WindowState& state = SharedWindow();
    if (!state.root || !state.root->IsViewLoaded())
        return false;
    View& gameView = *state.root->RootView();
    std::shared_ptr<View> hit = HitIn(gameView, point);
    // A hit on the game view itself is left to the caller, and the remembered touch stays as it
    // was.
    if (!hit || hit.get() == &gameView)
        return false;
    BeginTouch(hit, point);
    return true;
}

void Window::MoveTouch(const Point& point)
{
    if (std::shared_ptr<View> view = SharedWindow().touched.lock())
        view->TouchesMoved(view->ConvertFromWindow(point));
}

void Window::EndTouch(const Point& point)
{
    std::shared_ptr<View> view = SharedWindow().touched.lock();
    // Cleared before the handler runs, so a touch that the handler starts is not wiped afterwards.
    SharedWindow().touched.reset();
    if (view)
        view->TouchesEnded(view->ConvertFromWindow(point));
}

void Window::CancelTouch()
{
    std::shared_ptr<View> view = SharedWindow().touched.lock();
    SharedWindow().touched.reset();
    // A cancel has no position; the view gets a default point that is not converted.
    if (view)
        view->TouchesCancelled(Point());
}

bool Window::ScrollWheel(const Point& point, const Point& delta)
{
    WindowState& state = SharedWindow();
    const std::vector<ViewController*> chain = PresentedChain();
    std::shared_ptr<View> tree;
    // Uses the order in which presses are offered, but leaves the remembered touch alone, so
    // scrolling during a drag does not redirect it.
    if (!state.alerts.empty())
        tree = state.alerts.back();
    else if (!chain.empty())
        tree = chain.back()->RootView();
    else if (state.root && state.root->IsViewLoaded())
        tree = state.root->RootView();
    std::shared_ptr<View> hit = tree ? HitIn(*tree, point) : nullptr;
    return hit && hit->ScrollWheel(delta);
}

bool Window::TurnScreen(int orientation, double duration)
{
    // Both refusals come before the first change, so a refused turn leaves no controller half
    // rotated.
    if (!DeviceInfo::SupportsOrientation(orientation))
        return false;
    ViewController* top = TopMostController();
    if (top && !top->ShouldAutorotate(orientation))
        return false;
    std::vector<ViewController*> visible = PresentedChain();
    if (SharedWindow().root)
        visible.insert(visible.begin(), SharedWindow().root.get());
    for (ViewController* controller : visible)
        controller->WillRotate(orientation, duration);
    Application::SetStatusBarOrientation(orientation);
    // The chain is read again because the rotation calls may have changed it. Frames are set after
    // the status bar turns, since FullScreenFrame() asks for the current interface size; the
    // root's frame is not set here.
    for (ViewController* controller : PresentedChain())
        controller->RootView()->SetFrame(FullScreenFrame());
    View::Changed();
    // Posted last, so observers see the new orientation and frames.
    NotificationCenter::Post(NotificationCenter::kStatusBarOrientationDidChange);
    NotificationCenter::Post(NotificationCenter::kDeviceOrientationDidChange);
    return true;
}

DrawList Window::BuildDrawList()
{
    DrawList list;
    WindowState& state = SharedWindow();
    if (state.root && state.root->IsViewLoaded())
        AppendTree(list, *state.root->RootView());
    for (ViewController* controller : PresentedChain())
        AppendTree(list, *controller->RootView());
    // Copied because layout or WillDraw() may push or remove an alert while the list is walked.
    const std::vector<std::shared_ptr<AlertView>> alerts = state.alerts;
    for (const std::shared_ptr<AlertView>& alert : alerts)
        AppendTree(list, *alert);
    return list;
}

void Window::EndTurn()
{
    WindowState& state = SharedWindow();
    if (View::Revision() == state.publishedRevision)
        return;
    DrawList list = BuildDrawList();
    // Read after the build, so changes that layout itself makes do not cause another build next
    // turn.
    state.publishedRevision = View::Revision();
    // Locked only for the swap, not for the build. `list` was declared before the lock, so the old
    // list it now holds is freed after the mutex is released.
    std::lock_guard<std::mutex> lock(state.publishedMutex);
    state.published.swap(list);
}

DrawList Window::PublishedDrawList()
{
    WindowState& state = SharedWindow();
    std::lock_guard<std::mutex> lock(state.publishedMutex);
    // The copy is finished before the lock is released.
    return state.published;
}

void Window::Reset()
{
    WindowState& state = SharedWindow();
    // A view over a screen may keep that screen's controller (a notice keeps its parent):
    // taken down, it no longer keeps the dropped tree alive.
    for (ViewController* screen = state.root.get(); screen; screen = screen->PresentedViewController().get()) {
        if (!screen->IsViewLoaded())
            continue;
        // A copy, since removing a view changes the list it came from.
        const std::vector<std::shared_ptr<View>> over = screen->RootView()->Subviews();
        for (const std::shared_ptr<View>& view : over)
            view->RemoveFromSuperview();
    }
    state.root.reset();
    state.alerts.clear();
    state.touched.reset();
    // The next EndTurn() publishes again unless the view revision is itself 0.
    state.publishedRevision = 0;
    std::lock_guard<std::mutex> lock(state.publishedMutex);
    state.published.clear();
}

} // namespace ui
} // namespace port
