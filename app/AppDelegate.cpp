/*
 * Starts the engine once, then turns application events into calls on the view and the scene
 * manager. Launch makes this object the delegate and runs the launch sequence, which creates the
 * view controller. View() is null until then, and the pause, resume and touch handlers rely on it
 * being set. Pausing and resuming act on the view's display link, with a matching event to the
 * scene manager. Touches go straight to the view, while application events pass through
 * port::Application to whichever delegate is current.
 */
#include "app/AppDelegate.h"

#include "app/VantrelView.h"
#include "app/VantrelViewController.h"
#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtEngine.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/app/Application.h"
#include "port/app/LocalNotificationCenter.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/CrashReportClient.h"
#include "port/clients/FacebookClient.h"
#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"
#include "port/gl/GlSurface.h"
#include "port/ui/views/Window.h"

#include <string>

namespace {

// A double, so the ratio and height sums below divide in floating point.
constexpr double kLogicalWidth = 800.0;
constexpr int kDefaultLogicalHeight = 480;
constexpr int kOrientationLandscapeRight = 3;
constexpr int kFitModeStretch = 1;
constexpr const char* kDefaultCrashAppId = "9c04ab7f1e6d28a3b05fc9e1";

// Typed as the event handler interface, through which the Event_ calls and RunLocked below are
// made.
VtSceneManagerEventHandler* SceneEvents()
{
    return VantrelSceneManager::GetInstance();
}

} // namespace

int AppDelegate::LogicalHeightFor(double deviceWidth, double deviceHeight)
{
    // The negated test catches NaN as well as zero and negative sizes, before either value is used
    // as a divisor.
    if (!(deviceWidth > 0.0) || !(deviceHeight > 0.0)) {
        VtDebug_Log("AppDelegate : no device size (%g x %g), logical height %d", deviceWidth, deviceHeight,
                    kDefaultLogicalHeight);
        return kDefaultLogicalHeight;
    }
    // Compared in single precision, so a size within float rounding of 5:3, such as 1280 x 768,
    // takes 480 directly.
    const float deviceRatio = static_cast<float>(deviceWidth / deviceHeight);
    const float logicalRatio = static_cast<float>(kLogicalWidth / kDefaultLogicalHeight);
    if (deviceRatio == logicalRatio)
        return kDefaultLogicalHeight;
    // 1136 x 640 gives 450.7, cut to 450; 1334 x 750 gives 449.8, cut to 449 and then raised to
    // 450.
    int height = static_cast<int>(kLogicalWidth * deviceHeight / deviceWidth);
    if (height % 2 != 0)
        ++height;
    return height;
}

bool AppDelegate::application_didFinishLaunchingWithOptions(port::Application& application,
                                                            const Json::Value& launchOptions)
{
    // The controller doubles as the launched flag, so a repeated call leaves the running engine
    // and scene alone.
    if (m_pVantrelViewController)
        return true;
    // The host's window is already open: the driver made it before launching.
    VtDevice_SetApplication(this, nullptr);
    VtDevice_SetOrientation(kOrientationLandscapeRight);
    SetUpLogicalScreen();

    // Needed before VtEngine_Initialize, which is given both the controller and View().
    m_pVantrelViewController = std::make_shared<VantrelViewController>(VtDevice_GetViewRect());
    port::ui::Window::SetRootViewController(m_pVantrelViewController);
    VtEngine_Initialize(m_pVantrelViewController.get(), View());
    VtEngine_SetSceneManager(VantrelSceneManager::GetInstance());
    VantrelSceneManager::GetInstance()->StartFirstScene();
    // Ticks start last, so no frame thread calls UpdateFrame while the engine and first scene are
    // being set up.
    View()->setTimer();
    port::LocalNotificationCenter::SetApplicationBadgeNumber(0);

    // Only the configuration name is passed, with no client ID or secret, ahead of CVDelegate's
    // own launch handling.
    corvaneSettingWithAuthentication_clientID_clientSecret(std::string("corvanes_configuration"), std::nullopt,
                                                           std::nullopt);
    CVDelegate::application_didFinishLaunchingWithOptions(application, launchOptions);
    port::CrashReportClient::Enable(port::Settings::GetString("crash_app_id", kDefaultCrashAppId).c_str());
    return true;
}

void AppDelegate::SetUpLogicalScreen()
{
    const VtRect device = VtDevice_GetDeviceRect();
    const int height = LogicalHeightFor(device.width, device.height);
    VtDebug_Enable(0);
    // The height follows the device's shape, so both scales stay close: 1136 x 640 on 800 x 450 is
    // 1.42 across and 1.422 down.
    VtDevice_SetLogicalScreen(kFitModeStretch, kLogicalWidth, height);
}

bool AppDelegate::implements(port::AppDelegateEvent event) const
{
    // Events outside these five get CVDelegate's answer.
    switch (event) {
    case port::AppDelegateEvent::WillResignActive:
    case port::AppDelegateEvent::DidEnterBackground:
    case port::AppDelegateEvent::WillEnterForeground:
    case port::AppDelegateEvent::WillTerminate:
    case port::AppDelegateEvent::SupportedInterfaceOrientationsForWindow:
        return true;
    default:
        return CVDelegate::implements(event);
    }
}

int AppDelegate::application_supportedInterfaceOrientationsForWindow(port::Application&)
{
    return port::kMaskPortrait | port::kMaskLandscapeLeft | port::kMaskLandscapeRight;
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(port::Application&,
                                                                               const std::string& deviceToken)
{
    VtNotificationManager::GetInstance()->DeviceToken_Set(deviceToken.c_str());
}

void AppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(port::Application&,
                                                                               const std::string& error)
{
    const std::string line = "FailToRegisterForRemoteNotification error :" + error;
    port::PlatformLog::Write(line.c_str());
}

VantrelView* AppDelegate::View() const
{
    return m_pVantrelViewController ? m_pVantrelViewController->View() : nullptr;
}

void AppDelegate::applicationWillResignActive(port::Application&)
{
    SceneEvents()->Event_WillResignActive();
    // Stops new ticks but does not wait for a frame already running; WaitFrameIdle does that. The
    // repeat on entering the background is harmless, as the link is already gone.
    View()->stopTimer();
}

void AppDelegate::applicationDidEnterBackground(port::Application&)
{
    SceneEvents()->Event_DidEnterBackground();
    View()->stopTimer();
}

void AppDelegate::applicationWillEnterForeground(port::Application&)
{
    // Does nothing if a link exists, so this call and the one in applicationDidBecomeActive never
    // make two.
    View()->setTimer();
    SceneEvents()->Event_WillEnterForeground();
}

void AppDelegate::applicationDidBecomeActive(port::Application&)
{
    port::FacebookClient::PublishInstall(port::Settings::GetString("facebook_app_id", "").c_str());
    port::FacebookClient::ActiveSessionDidBecomeActive();
    VtAdtrace::GetInstance()->ReportOpen();
    View()->setTimer();
    SceneEvents()->Event_DidBecomeActive();
}

void AppDelegate::applicationWillTerminate(port::Application&)
{
    port::FacebookClient::CloseActiveSession();
    View()->stopTimer();
}

bool AppDelegate::application_handleOpenURL(port::Application&, const std::string& url)
{
    return port::FacebookClient::ActiveSessionHandleOpenUrl(url.c_str());
}

bool AppDelegate::application_openURL_sourceApplication_annotation(port::Application&, const std::string& url,
                                                                   const Text&, const Json::Value&)
{
    return port::FacebookClient::ActiveSessionHandleOpenUrl(url.c_str());
}

void AppDelegate::Launch()
{
    port::Application& application = port::Application::sharedApplication();
    // Set before launching, because launching leaves the SDK's proxy as the current delegate and a
    // later call would replace it.
    application.setDelegate(this);
    application_didFinishLaunchingWithOptions(application, application.launchOptions());
}

void AppDelegate::Touches(int phase, const std::vector<port::TouchPoint>& touches)
{
    View()->Touches(phase, touches);
}

void AppDelegate::HandleAppEvent(port::AppEvent event)
{
    // Sent through the application rather than to the handlers above, so the SDK's proxy sees the
    // event first.
    port::Application::sharedApplication().deliverAppEvent(event);
}

void AppDelegate::RunMainThreadTasks()
{
    // Between frames, with the GL context current here in case a task makes GL objects.
    SceneEvents()->RunLocked([] {
        // Without an active surface the queue is still drained, just with no context made current.
        if (port::GlSurface* surface = port::GlSurface::Active())
            surface->RunWithContext(port::MainThreadQueue::RunPending);
        else
            port::MainThreadQueue::RunPending();
    });
}

void AppDelegate::WaitFrameIdle()
{
    // Before launch there is no view and so no frame to wait for.
    if (View())
        View()->WaitFrameIdle();
}
