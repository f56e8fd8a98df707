#pragma once
// A screen: a root view made on first use (LoadView, then ViewDidLoad), the appearance
// steps, presenting another controller over the whole screen and dismissing it, and the
// rotation steps. A presenter owns what it presents; the presenting link is not owning.
// Present and dismiss complete on a later main-loop turn (the appearance steps that end
// the transition, then the completion), never inside the call, so a completion may
// present again. Dismissing a presenter takes its whole presented chain with it.
// Controllers are made with std::make_shared. Main thread only.

#include <functional>
#include <memory>

namespace port {
namespace ui {

class NavigationController;
class NavigationItem;
class View;

class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    using Completion = std::function<void()>;

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    const std::shared_ptr<View>& RootView();
    bool IsViewLoaded() const { return static_cast<bool>(m_view); }

    virtual void ViewDidLoad() {}
    virtual void ViewWillAppear(bool animated);
    virtual void ViewDidAppear(bool animated);
    virtual void ViewWillDisappear(bool animated);
    virtual void ViewDidDisappear(bool animated);
    // Before the screen turns to the orientation (the status bar still shows the old one).
    virtual void WillRotate(int toOrientation, double duration);
    virtual bool ShouldAutorotate(int orientation);

    // Shows `controller` over the whole screen; refused (with a log line) while this
    // controller already presents one or `controller` is presented elsewhere.
    void Present(const std::shared_ptr<ViewController>& controller, bool animated, Completion completion);
    // Dismisses what this controller presents, or, when it presents nothing, this
    // controller itself; a screen of a navigation controller that is not presented itself
    // dismisses through its navigation controller. With nothing to dismiss only the
    // completion runs.
    void Dismiss(bool animated, Completion completion);
    const std::shared_ptr<ViewController>& PresentedViewController() const { return m_presented; }
    ViewController* PresentingViewController() const { return m_presenting; }

    NavigationController* GetNavigationController() const { return m_navigationController; }
    const std::shared_ptr<NavigationItem>& GetNavigationItem() const { return m_navigationItem; }

  protected:
    // Makes the root view: by default a clear view over the whole screen.
    virtual void LoadView();
    void SetRootView(std::shared_ptr<View> view);

  private:
    friend class NavigationController;

    void DismissPresented(bool animated, Completion completion);

    std::shared_ptr<View> m_view;
    std::shared_ptr<ViewController> m_presented;
    ViewController* m_presenting = nullptr;
    NavigationController* m_navigationController = nullptr;
    std::shared_ptr<NavigationItem> m_navigationItem;
};

} // namespace ui
} // namespace port
