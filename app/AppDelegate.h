#pragma once
// The game's application delegate: it launches the engine (logical screen, view,
// bootstrap, first scene, frames) and hands the SDK its configuration, then turns the
// application events the SDK's proxy passes on, and the driver's touches, into engine
// calls. Main thread only.

#include "port/app/AppClient.h"
#include "sdk/core/CVDelegate.h"

#include <memory>

class VantrelViewController;
class VantrelView;

class AppDelegate : public CVDelegate, public port::AppClient {
  public:
    // The launch sequence; a second call does nothing. Always true.
    bool application_didFinishLaunchingWithOptions(port::Application& application,
                                                   const Json::Value& launchOptions) override;
    bool implements(port::AppDelegateEvent event) const override;
    void applicationWillResignActive(port::Application& application) override;
    void applicationDidEnterBackground(port::Application& application) override;
    void applicationWillEnterForeground(port::Application& application) override;
    void applicationDidBecomeActive(port::Application& application) override;
    void applicationWillTerminate(port::Application& application) override;
    // Portrait, landscape left and landscape right.
    int application_supportedInterfaceOrientationsForWindow(port::Application& application) override;
    // Both URL opens: whether the Facebook session handled the URL.
    bool application_handleOpenURL(port::Application& application, const std::string& url) override;
    bool application_openURL_sourceApplication_annotation(port::Application& application, const std::string& url,
                                                          const Text& sourceApplication,
                                                          const Json::Value& annotation) override;
    // The push registration's outcome; the token in the platform's description form.
    void application_didRegisterForRemoteNotificationsWithDeviceToken(port::Application& application,
                                                                      const std::string& deviceToken) override;
    void application_didFailToRegisterForRemoteNotificationsWithError(port::Application& application,
                                                                      const std::string& error) override;

    // Logical height for an 800-wide logical screen on a device of that size in pixels
    // (landscape): 480 at 5:3, else 800 * height / width truncated, made even upwards.
    static int LogicalHeightFor(double deviceWidth, double deviceHeight);

    VantrelViewController* ViewController() const { return m_pVantrelViewController.get(); }
    VantrelView* View() const;

    // port::AppClient: launches as the application's delegate; application events go to
    // the application's current delegate (the SDK's proxy once launched).
    void Launch() override;
    void Touches(int phase, const std::vector<port::TouchPoint>& touches) override;
    void HandleAppEvent(port::AppEvent event) override;
    void RunMainThreadTasks() override;
    void WaitFrameIdle() override;

  private:
    void SetUpLogicalScreen();

    // Shared with the window, whose root controller it is.
    std::shared_ptr<VantrelViewController> m_pVantrelViewController;
};
