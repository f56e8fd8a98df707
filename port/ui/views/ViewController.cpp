/*
 * Loads a controller's root view on demand and runs the present and dismiss transitions. Each
 * transition has two halves: the links and the "will" steps change inside the call, and the "did"
 * steps and the completion follow in a posted task. The presenter's m_presented and the other
 * controller's m_presenting are set and cleared as a pair, and the checks in Present rely on that.
 */
#include "port/ui/views/ViewController.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/PlatformLog.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/View.h"
#include "port/ui/views/Window.h"

#include <vector>

namespace port {
namespace ui {

ViewController::ViewController() : m_navigationItem(std::make_shared<NavigationItem>()) {}

ViewController::~ViewController()
{
    // The presented controller may be held elsewhere and outlive this one, so its raw link is
    // cleared.
    if (m_presented)
        m_presented->m_presenting = nullptr;
}

const std::shared_ptr<View>& ViewController::RootView()
{
    if (!m_view) {
        LoadView();
        // An override of LoadView may leave the view unset; the fallback gives ViewDidLoad one to
        // work with.
        if (!m_view)
            m_view = std::make_shared<View>(Window::FullScreenFrame());
        // m_view is set by now, so a ViewDidLoad that calls RootView gets it back instead of
        // loading again.
        ViewDidLoad();
    }
    return m_view;
}

void ViewController::LoadView()
{
    m_view = std::make_shared<View>(Window::FullScreenFrame());
}

void ViewController::SetRootView(std::shared_ptr<View> view)
{
    m_view = std::move(view);
}

void ViewController::ViewWillAppear(bool) {}
void ViewController::ViewDidAppear(bool) {}
void ViewController::ViewWillDisappear(bool) {}
void ViewController::ViewDidDisappear(bool) {}
void ViewController::WillRotate(int, double) {}
bool ViewController::ShouldAutorotate(int)
{
    return true;
}

void ViewController::Present(const std::shared_ptr<ViewController>& controller, bool animated, Completion completion)
{
    if (!controller || controller.get() == this || m_presented || controller->m_presenting) {
        PlatformLog::Write("ViewController : present refused (already presenting, or presented elsewhere)");
        return;
    }
    m_presented = controller;
    controller->m_presenting = this;
    // RootView loads the view if needed, so ViewDidLoad comes before ViewWillAppear.
    controller->RootView()->SetFrame(Window::FullScreenFrame());
    View::Changed();
    ViewWillDisappear(animated);
    controller->ViewWillAppear(animated);
    // The presenter is held weakly and may be gone when the task runs; the presented controller is
    // held strongly and gets its step either way.
    std::weak_ptr<ViewController> presenter = weak_from_this();
    MainThreadQueue::Post([presenter, controller, animated, completion] {
        if (std::shared_ptr<ViewController> self = presenter.lock())
            self->ViewDidDisappear(animated);
        controller->ViewDidAppear(animated);
        if (completion)
            completion();
    });
}

void ViewController::Dismiss(bool animated, Completion completion)
{
    // When A presents B and B presents nothing, Dismiss on either one picks A as the presenter.
    ViewController* presenter = m_presented ? this : m_presenting;
    if (!presenter && m_navigationController) {
        m_navigationController->Dismiss(animated, std::move(completion));
        return;
    }
    if (!presenter) {
        MainThreadQueue::Post(completion);
        return;
    }
    presenter->DismissPresented(animated, std::move(completion));
}

void ViewController::DismissPresented(bool animated, Completion completion)
{
    std::vector<std::shared_ptr<ViewController>> chain;
    // When A presents B and B presents C, the chain holds B, C and is walked backwards, so C gets
    // its steps before B. Its strong references keep both alive until the posted task has run.
    for (std::shared_ptr<ViewController> link = m_presented; link; link = link->m_presented)
        chain.push_back(link);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->ViewWillDisappear(animated);
    ViewWillAppear(animated);
    m_presented->m_presenting = nullptr;
    // Cuts only this controller's link; B still holds C after A lets go of B.
    m_presented.reset();
    View::Changed();
    std::weak_ptr<ViewController> presenter = weak_from_this();
    MainThreadQueue::Post([presenter, chain, animated, completion] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            (*it)->ViewDidDisappear(animated);
        if (std::shared_ptr<ViewController> self = presenter.lock())
            self->ViewDidAppear(animated);
        if (completion)
            completion();
    });
}

} // namespace ui
} // namespace port
