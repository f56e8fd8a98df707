#include "app/AppDelegate.h"

#include "app/VantrelView.h"
#include "app/VantrelViewController.h"
#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtEngine.h"
#include "engine/platform/device/VtNotificationManager.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/app/LocalNotificationCenter.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/RemoteNotifications.h"
#include "port/clients/CrashReportClient.h"
#include "port/clients/FacebookClient.h"
#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"
#include "port/gl/GlSurface.h"
#include "port/ui/views/Window.h"

#include <string>

namespace {

constexpr double kLogicalWidth = 800.0;
constexpr int kDefaultLogicalHeight = 480;
constexpr int kOrientationLandscapeRight = 3;
constexpr int kFitModeStretch = 1;
constexpr const char* kDefaultCrashAppId = "9c04ab7f1e6d28a3b05fc9e1";

VtSceneManagerEventHandler* SceneEvents()
{
    return VantrelSceneManager::GetInstance();
}

} // namespace

int AppDelegate::LogicalHeightFor(double deviceWidth, double deviceHeight)
{
    if (!(deviceWidth > 0.0) || !(deviceHeight > 0.0)) {
        VtDebug_Log("AppDelegate : no device size (%g x %g), logical height %d", deviceWidth, deviceHeight,
                    kDefaultLogicalHeight);
        return kDefaultLogicalHeight;
    }
    const float deviceRatio = static_cast<float>(deviceWidth / deviceHeight);
    const float logicalRatio = static_cast<float>(kLogicalWidth / kDefaultLogicalHeight);
    if (deviceRatio == logicalRatio)
        return kDefaultLogicalHeight;
    int height = static_cast<int>(kLogicalWidth * deviceHeight / deviceWidth);
    if (height % 2 != 0)
        ++height;
    return height;
}

bool AppDelegate::didFinishLaunchingWithOptions(const void* launchOptions)
{
    if (m_pVantrelViewController)
        return true;
    // The host's window is already open: the driver made it before launching.
    VtDevice_SetApplication(this, nullptr);
    VtDevice_SetOrientation(kOrientationLandscapeRight);
    SetUpLogicalScreen();

    m_pVantrelViewController = std::make_shared<VantrelViewController>(VtDevice_GetViewRect());
    port::ui::Window::SetRootViewController(m_pVantrelViewController);
    VtEngine_Initialize(m_pVantrelViewController.get(), View());
    VtEngine_SetSceneManager(VantrelSceneManager::GetInstance());
    VantrelSceneManager::GetInstance()->StartFirstScene();
    View()->setTimer();
    port::LocalNotificationCenter::SetApplicationBadgeNumber(0);
    port::RemoteNotifications::Register(
        [this](const std::string& token) { didRegisterForRemoteNotificationsWithDeviceToken(token.c_str()); },
        [this](const std::string& error) { didFailToRegisterForRemoteNotificationsWithError(error.c_str()); });

    CVDelegate::corvaneSettingWithAuthentication("corvanes_configuration", nullptr, nullptr);
    CVDelegate::didFinishLaunchingWithOptions(launchOptions);
    port::CrashReportClient::Enable(port::Settings::GetString("crash_app_id", kDefaultCrashAppId).c_str());
    return true;
}

void AppDelegate::SetUpLogicalScreen()
{
    const VtRect device = VtDevice_GetDeviceRect();
    const int height = LogicalHeightFor(device.width, device.height);
    VtDebug_Enable(0);
    VtDevice_SetLogicalScreen(kFitModeStretch, kLogicalWidth, height);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const char* deviceToken)
{
    VtNotificationManager::GetInstance()->DeviceToken_Set(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const char* error)
{
    const std::string line = std::string("FailToRegisterForRemoteNotification error :") + (error ? error : "");
    port::PlatformLog::Write(line.c_str());
}

VantrelView* AppDelegate::View() const
{
    return m_pVantrelViewController ? m_pVantrelViewController->View() : nullptr;
}

void AppDelegate::applicationWillResignActive()
{
    SceneEvents()->Event_WillResignActive();
    View()->stopTimer();
}

void AppDelegate::applicationDidEnterBackground()
{
    SceneEvents()->Event_DidEnterBackground();
    View()->stopTimer();
}

void AppDelegate::applicationWillEnterForeground()
{
    View()->setTimer();
    SceneEvents()->Event_WillEnterForeground();
}

void AppDelegate::applicationDidBecomeActive()
{
    port::FacebookClient::PublishInstall(port::Settings::GetString("facebook_app_id", "").c_str());
    port::FacebookClient::ActiveSessionDidBecomeActive();
    VtAdtrace::GetInstance()->ReportOpen();
    View()->setTimer();
    SceneEvents()->Event_DidBecomeActive();
}

void AppDelegate::applicationWillTerminate()
{
    port::FacebookClient::CloseActiveSession();
    View()->stopTimer();
}

bool AppDelegate::openURL(const char* url)
{
    return port::FacebookClient::ActiveSessionHandleOpenUrl(url);
}

void AppDelegate::Launch()
{
    didFinishLaunchingWithOptions(nullptr);
}

void AppDelegate::Touches(int phase, const std::vector<port::TouchPoint>& touches)
{
    View()->Touches(phase, touches);
}

void AppDelegate::HandleAppEvent(port::AppEvent event)
{
    switch (event) {
    case port::AppEvent::WillResignActive:
        applicationWillResignActive();
        break;
    case port::AppEvent::DidEnterBackground:
        applicationDidEnterBackground();
        break;
    case port::AppEvent::WillEnterForeground:
        applicationWillEnterForeground();
        break;
    case port::AppEvent::DidBecomeActive:
        applicationDidBecomeActive();
        break;
    case port::AppEvent::WillTerminate:
        applicationWillTerminate();
        break;
    }
}

void AppDelegate::RunMainThreadTasks()
{
    // Between frames, with the GL context current here in case a task makes GL objects.
    SceneEvents()->RunLocked([] {
        if (port::GlSurface* surface = port::GlSurface::Active())
            surface->RunWithContext(port::MainThreadQueue::RunPending);
        else
            port::MainThreadQueue::RunPending();
    });
}

void AppDelegate::WaitFrameIdle()
{
    if (View())
        View()->WaitFrameIdle();
}
