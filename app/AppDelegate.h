#pragma once
// The application object: it launches the engine (logical screen, view, bootstrap,
// first scene, frames), then turns the driver's touches and application events into
// engine calls. Main thread only.

#include "port/app/AppClient.h"
#include "sdk/core/CVDelegate.h"

#include <memory>

class VantrelViewController;
class VantrelView;

class AppDelegate : public CVDelegate, public port::AppClient {
public:
    // The launch sequence; a second call does nothing. Always true.
    bool didFinishLaunchingWithOptions(const void* launchOptions) override;
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    // Whether the Facebook session handled the URL.
    bool openURL(const char* url);
    // The push registration's outcome; the token in the platform's description form.
    void didRegisterForRemoteNotificationsWithDeviceToken(const char* deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const char* error);

    // Logical height for an 800-wide logical screen on a device of that size in pixels
    // (landscape): 480 at 5:3, else 800 * height / width truncated, made even upwards.
    static int LogicalHeightFor(double deviceWidth, double deviceHeight);

    VantrelViewController* ViewController() const { return m_pVantrelViewController.get(); }
    VantrelView* View() const;

    // port::AppClient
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
