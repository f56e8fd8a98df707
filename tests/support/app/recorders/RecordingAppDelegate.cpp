/*
 * Every handler passes a fixed event name to Record, which appends it to one list in call order,
 * and then gives a fixed answer where one is due. Only the URL, device token and registration
 * error handlers add their argument to the entry; the other payloads are dropped. The handlers do
 * not look at the implemented set: that set only shapes what implements() tells the caller.
 */
#include "tests/support/app/recorders/RecordingAppDelegate.h"

#include "port/ui/views/ViewController.h"

namespace testsupport {

using port::Application;

// The controller is made up front, so a test can fetch it before any restoration event and compare
// pointers later.
RecordingAppDelegate::RecordingAppDelegate() : m_controller(std::make_shared<port::ui::ViewController>()) {}

// Clearing m_all makes the set decisive; an empty set therefore means that no event is
// implemented.
RecordingAppDelegate::RecordingAppDelegate(std::set<port::AppDelegateEvent> implemented)
    : m_all(false), m_implemented(std::move(implemented)), m_controller(std::make_shared<port::ui::ViewController>())
{
}

void RecordingAppDelegate::Record(const std::string& event, const std::string& argument)
{
    // An empty argument leaves no trailing space: "openURL" with an empty URL is recorded as
    // "openURL", the same as an event without an argument.
    m_received.push_back(argument.empty() ? event : event + " " + argument);
}

// This is an answer for the caller, not a filter. A handler called directly is recorded even when
// its event is outside the set.
bool RecordingAppDelegate::implements(port::AppDelegateEvent event) const
{
    return m_all || m_implemented.count(event) > 0;
}

void RecordingAppDelegate::applicationDidFinishLaunching(Application&)
{
    Record("didFinishLaunching");
}
bool RecordingAppDelegate::application_willFinishLaunchingWithOptions(Application&, const Json::Value&)
{
    Record("willFinishLaunchingWithOptions");
    // The entry is already in the list at this point, so a false answer does not mean that the
    // event was missed.
    return false;
}
bool RecordingAppDelegate::application_didFinishLaunchingWithOptions(Application&, const Json::Value&)
{
    Record("didFinishLaunchingWithOptions");
    return false;
}
void RecordingAppDelegate::applicationDidBecomeActive(Application&)
{
    Record("didBecomeActive");
}
void RecordingAppDelegate::applicationWillResignActive(Application&)
{
    Record("willResignActive");
}
bool RecordingAppDelegate::application_handleOpenURL(Application&, const std::string& url)
{
    Record("handleOpenURL", url);
    return false;
}
bool RecordingAppDelegate::application_openURL_sourceApplication_annotation(Application&, const std::string& url,
                                                                            const Text&, const Json::Value&)
{
    // Only the URL is kept; the source application and the annotation leave no trace in the entry.
    // The name differs from "handleOpenURL", so a test can see which of the two URL handlers ran.
    Record("openURL", url);
    return false;
}
void RecordingAppDelegate::applicationDidReceiveMemoryWarning(Application&)
{
    Record("didReceiveMemoryWarning");
}
void RecordingAppDelegate::applicationWillTerminate(Application&)
{
    Record("willTerminate");
}
void RecordingAppDelegate::applicationSignificantTimeChange(Application&)
{
    Record("significantTimeChange");
}
void RecordingAppDelegate::application_willChangeStatusBarOrientation_duration(Application&, int, double)
{
    // Neither the orientation nor the duration is recorded, so a test can check that the event
    // came and where it stands in the order, but not its values.
    Record("willChangeStatusBarOrientation");
}
void RecordingAppDelegate::application_didChangeStatusBarOrientation(Application&, int)
{
    Record("didChangeStatusBarOrientation");
}
void RecordingAppDelegate::application_willChangeStatusBarFrame(Application&, const port::AppFrame&)
{
    Record("willChangeStatusBarFrame");
}
void RecordingAppDelegate::application_didChangeStatusBarFrame(Application&, const port::AppFrame&)
{
    Record("didChangeStatusBarFrame");
}
void RecordingAppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(Application&,
                                                                                        const std::string& token)
{
    // The token follows the name after one space: token "abc" gives
    // "didRegisterForRemoteNotifications abc".
    Record("didRegisterForRemoteNotifications", token);
}
void RecordingAppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(Application&,
                                                                                        const std::string& error)
{
    Record("didFailToRegisterForRemoteNotifications", error);
}
void RecordingAppDelegate::application_didReceiveRemoteNotification(Application&, const Json::Value&)
{
    Record("didReceiveRemoteNotification");
}
void RecordingAppDelegate::application_didReceiveLocalNotification(Application&, const Json::Value&)
{
    Record("didReceiveLocalNotification");
}
void RecordingAppDelegate::application_didReceiveRemoteNotification_fetchCompletionHandler(Application&,
                                                                                           const Json::Value&,
                                                                                           FetchCompletion completion)
{
    // The suffix keeps this entry apart from "didReceiveRemoteNotification", which the handler
    // without a completion records.
    Record("didReceiveRemoteNotificationWithFetch");
    // The entry is made first, so code run by the completion already finds it in the list. An
    // empty completion is skipped, because calling an empty std::function throws.
    if (completion)
        completion(kFetchAnswer);
}
void RecordingAppDelegate::application_performFetchWithCompletionHandler(Application&, FetchCompletion completion)
{
    Record("performFetch");
    // Answers before returning, on the caller's thread, with the same value as the notification
    // fetch above.
    if (completion)
        completion(kFetchAnswer);
}
void RecordingAppDelegate::application_handleEventsForBackgroundURLSession_completionHandler(Application&,
                                                                                             const std::string&,
                                                                                             Completion)
{
    // The completion is left uncalled here, unlike in the two fetch handlers, and the string
    // argument is not recorded. A test can expect the entry but no callback from this delegate.
    Record("handleEventsForBackgroundURLSession");
}
void RecordingAppDelegate::applicationDidEnterBackground(Application&)
{
    Record("didEnterBackground");
}
void RecordingAppDelegate::applicationWillEnterForeground(Application&)
{
    Record("willEnterForeground");
}
void RecordingAppDelegate::applicationProtectedDataWillBecomeUnavailable(Application&)
{
    Record("protectedDataWillBecomeUnavailable");
}
void RecordingAppDelegate::applicationProtectedDataDidBecomeAvailable(Application&)
{
    Record("protectedDataDidBecomeAvailable");
}
int RecordingAppDelegate::application_supportedInterfaceOrientationsForWindow(Application&)
{
    Record("supportedInterfaceOrientations");
    return kOrientationAnswer;
}
std::shared_ptr<port::ui::ViewController>
RecordingAppDelegate::application_viewControllerWithRestorationIdentifierPath_coder(Application&,
                                                                                    const std::vector<std::string>&,
                                                                                    const Json::Value&)
{
    Record("viewControllerWithRestorationIdentifierPath");
    // The same controller comes back for every path and coder, and the caller shares ownership of
    // it with the delegate.
    return m_controller;
}
bool RecordingAppDelegate::application_shouldSaveApplicationState(Application&, const Json::Value&)
{
    Record("shouldSaveApplicationState");
    // Saving and restoring both answer true, unlike the launch and URL handlers.
    return true;
}
bool RecordingAppDelegate::application_shouldRestoreApplicationState(Application&, const Json::Value&)
{
    Record("shouldRestoreApplicationState");
    return true;
}
void RecordingAppDelegate::application_willEncodeRestorableStateWithCoder(Application&, const Json::Value&)
{
    Record("willEncodeRestorableState");
}
void RecordingAppDelegate::application_didDecodeRestorableStateWithCoder(Application&, const Json::Value&)
{
    Record("didDecodeRestorableState");
}

} // namespace testsupport
