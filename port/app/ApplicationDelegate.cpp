/*
 * Gives every delegate event a default, so that a subclass overrides only what it handles.
 * Notifications do nothing, and questions get a fixed answer that depends on neither the
 * application nor the arguments. None of the defaults keeps state or calls another handler.
 */
#include "port/app/ApplicationDelegate.h"

namespace port {

// The base cannot detect overrides, so it denies every event. A subclass that overrides a handler
// must also answer true for its event here, or a caller that asks first will skip the handler.
bool ApplicationDelegate::implements(AppDelegateEvent) const
{
    return false;
}
void ApplicationDelegate::applicationDidFinishLaunching(Application&) {}
// True lets the launch go on as normal for a delegate with nothing to say about it.
bool ApplicationDelegate::application_willFinishLaunchingWithOptions(Application&, const Json::Value&)
{
    return true;
}
bool ApplicationDelegate::application_didFinishLaunchingWithOptions(Application&, const Json::Value&)
{
    return true;
}
void ApplicationDelegate::applicationDidBecomeActive(Application&) {}
void ApplicationDelegate::applicationWillResignActive(Application&) {}
bool ApplicationDelegate::application_handleOpenURL(Application&, const std::string&)
{
    return true;
}
// Application::openURL returns this answer, so a delegate without an override reports the URL as
// opened. It is not passed on to application_handleOpenURL.
bool ApplicationDelegate::application_openURL_sourceApplication_annotation(Application&, const std::string&,
                                                                           const Text&, const Json::Value&)
{
    return true;
}
void ApplicationDelegate::applicationDidReceiveMemoryWarning(Application&) {}
void ApplicationDelegate::applicationWillTerminate(Application&) {}
void ApplicationDelegate::applicationSignificantTimeChange(Application&) {}
void ApplicationDelegate::application_willChangeStatusBarOrientation_duration(Application&, int, double) {}
void ApplicationDelegate::application_didChangeStatusBarOrientation(Application&, int) {}
void ApplicationDelegate::application_willChangeStatusBarFrame(Application&, const AppFrame&) {}
void ApplicationDelegate::application_didChangeStatusBarFrame(Application&, const AppFrame&) {}
void ApplicationDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string&)
{
}
void ApplicationDelegate::application_didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string&)
{
}
void ApplicationDelegate::application_didReceiveRemoteNotification(Application&, const Json::Value&) {}
void ApplicationDelegate::application_didReceiveLocalNotification(Application&, const Json::Value&) {}
// The completion is dropped without being called. An override that takes the event over has to
// call it itself; the same holds for the next two handlers.
void ApplicationDelegate::application_didReceiveRemoteNotification_fetchCompletionHandler(Application&,
                                                                                          const Json::Value&,
                                                                                          FetchCompletion)
{
}
void ApplicationDelegate::application_performFetchWithCompletionHandler(Application&, FetchCompletion) {}
void ApplicationDelegate::application_handleEventsForBackgroundURLSession_completionHandler(Application&,
                                                                                            const std::string&,
                                                                                            Completion)
{
}
void ApplicationDelegate::applicationDidEnterBackground(Application&) {}
void ApplicationDelegate::applicationWillEnterForeground(Application&) {}
void ApplicationDelegate::applicationProtectedDataWillBecomeUnavailable(Application&) {}
void ApplicationDelegate::applicationProtectedDataDidBecomeAvailable(Application&) {}
// No orientation bit is set, which a caller must tell apart from a real choice, for instance by
// asking implements() first.
int ApplicationDelegate::application_supportedInterfaceOrientationsForWindow(Application&)
{
    return 0;
}
// Null means that the delegate supplies no controller for this path.
std::shared_ptr<ui::ViewController> ApplicationDelegate::application_viewControllerWithRestorationIdentifierPath_coder(
    Application&, const std::vector<std::string>&, const Json::Value&)
{
    return nullptr;
}
// Unlike the launch and URL questions, saving and restoring are answered with false, so a delegate
// has to opt in to them.
bool ApplicationDelegate::application_shouldSaveApplicationState(Application&, const Json::Value&)
{
    return false;
}
bool ApplicationDelegate::application_shouldRestoreApplicationState(Application&, const Json::Value&)
{
    return false;
}
void ApplicationDelegate::application_willEncodeRestorableStateWithCoder(Application&, const Json::Value&) {}
void ApplicationDelegate::application_didDecodeRestorableStateWithCoder(Application&, const Json::Value&) {}

} // namespace port
