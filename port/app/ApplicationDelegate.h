/*
 * Defines the interface through which an application's owner hears of launch, activation, URLs,
 * notifications, background work and state restoration. An AppDelegateEvent names each handler, so
 * that a caller can ask implements() about it before calling. Application::deliverAppEvent drives
 * the five lifecycle handlers, while its openURL and its registration callbacks drive three more.
 * Work that finishes later is reported through the completion function passed to the handler.
 */
#pragma once
// What the application object tells its delegate, on the main thread, between frames.
// Each event has a default answer here (true, no view controller, an empty orientation
// mask, completion handlers left alone); implements() tells whether a delegate really
// handles an event, so a proxy can pass events on only to a delegate that does.

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace port {

namespace ui {
// A forward declaration is enough here, because the interface only passes the controller in a
// shared_ptr.
class ViewController;
}

class Application;

// One value for each handler of ApplicationDelegate, in the order they are declared there. The
// values run from 0 without gaps, so they can index a table of kAppDelegateEventCount entries.
enum class AppDelegateEvent {
    DidFinishLaunching,
    WillFinishLaunchingWithOptions,
    DidFinishLaunchingWithOptions,
    DidBecomeActive,
    WillResignActive,
    HandleOpenURL,
    OpenURL,
    DidReceiveMemoryWarning,
    WillTerminate,
    SignificantTimeChange,
    WillChangeStatusBarOrientation,
    DidChangeStatusBarOrientation,
    WillChangeStatusBarFrame,
    DidChangeStatusBarFrame,
    DidRegisterForRemoteNotifications,
    DidFailToRegisterForRemoteNotifications,
    DidReceiveRemoteNotification,
    DidReceiveLocalNotification,
    DidReceiveRemoteNotificationWithFetch,
    PerformFetch,
    HandleEventsForBackgroundURLSession,
    DidEnterBackground,
    WillEnterForeground,
    ProtectedDataWillBecomeUnavailable,
    ProtectedDataDidBecomeAvailable,
    SupportedInterfaceOrientationsForWindow,
    ViewControllerWithRestorationIdentifierPath,
    ShouldSaveApplicationState,
    ShouldRestoreApplicationState,
    WillEncodeRestorableState,
    DidDecodeRestorableState,
};

// Has to be changed together with the enum: the last event, DidDecodeRestorableState, is 30, which
// makes 31.
constexpr int kAppDelegateEventCount = 31;

// A frame in screen points.
struct AppFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The orientation mask bits and the background-fetch results.
enum AppOrientationMask {
    // Each value is a single bit, so they combine with |: both landscape directions are 8 | 16 =
    // 24. Bit 0 is not used.
    kMaskPortrait = 2,
    kMaskPortraitUpsideDown = 4,
    kMaskLandscapeRight = 8,
    kMaskLandscapeLeft = 16
};
// A plain enum, so that its values convert to the int FetchCompletion takes.
enum AppFetchResult { kFetchNewData = 0, kFetchNoData = 1, kFetchFailed = 2 };

// The handlers are virtual but not pure, so a delegate can be as small as the events it cares
// about. Application keeps only a raw pointer to one, so whoever owns a delegate must replace it
// there before destroying it.
class ApplicationDelegate {
  public:
    using FetchCompletion = std::function<void(int fetchResult)>;
    using Completion = std::function<void()>;
    using Text = std::optional<std::string>;

    virtual ~ApplicationDelegate() = default;

    // Must agree with the handlers a subclass overrides; nothing checks that the two match.
    virtual bool implements(AppDelegateEvent event) const;

    virtual void applicationDidFinishLaunching(Application& application);
    // The launch handlers take the options in the form Application::launchOptions() keeps them, a
    // JSON object keyed by names such as kLaunchOptionsURLKey.
    virtual bool application_willFinishLaunchingWithOptions(Application& application, const Json::Value& options);
    virtual bool application_didFinishLaunchingWithOptions(Application& application, const Json::Value& options);
    // Reached from AppEvent::DidBecomeActive; the next handler is its counterpart for
    // WillResignActive.
    virtual void applicationDidBecomeActive(Application& application);
    virtual void applicationWillResignActive(Application& application);
    // The short form of the URL event, with an event value of its own. Application::openURL calls
    // only the longer form below.
    virtual bool application_handleOpenURL(Application& application, const std::string& url);
    // sourceApplication is nullopt when the sender is not known, which differs from an empty name.
    // The result tells whether the URL was handled.
    virtual bool application_openURL_sourceApplication_annotation(Application& application, const std::string& url,
                                                                  const Text& sourceApplication,
                                                                  const Json::Value& annotation);
    virtual void applicationDidReceiveMemoryWarning(Application& application);
    virtual void applicationWillTerminate(Application& application);
    virtual void applicationSignificantTimeChange(Application& application);
    // Comes before the change and carries the orientation to come, with the length of the turn.
    virtual void application_willChangeStatusBarOrientation_duration(Application& application, int orientation,
                                                                     double duration);
    // Comes after the change, so it carries the orientation that was left. The two frame handlers
    // below follow the same pattern.
    virtual void application_didChangeStatusBarOrientation(Application& application, int oldOrientation);
    virtual void application_willChangeStatusBarFrame(Application& application, const AppFrame& frame);
    virtual void application_didChangeStatusBarFrame(Application& application, const AppFrame& oldFrame);
    // The token in the platform's description form ("<0a1b2c3d 4e5f6a7b>").
    virtual void application_didRegisterForRemoteNotificationsWithDeviceToken(Application& application,
                                                                              const std::string& deviceToken);
    // For one registration either this or the token handler above is meant to be called, with a
    // readable error text.
    virtual void application_didFailToRegisterForRemoteNotificationsWithError(Application& application,
                                                                              const std::string& error);
    virtual void application_didReceiveRemoteNotification(Application& application, const Json::Value& payload);
    virtual void application_didReceiveLocalNotification(Application& application, const Json::Value& notification);
    // The completion takes an AppFetchResult value. It is passed by value, so a handler can keep
    // it and call it once its work is done.
    virtual void application_didReceiveRemoteNotification_fetchCompletionHandler(Application& application,
                                                                                 const Json::Value& payload,
                                                                                 FetchCompletion completion);
    virtual void application_performFetchWithCompletionHandler(Application& application, FetchCompletion completion);
    // identifier names the URL session whose events are waiting; the completion takes no result,
    // unlike the fetch ones.
    virtual void application_handleEventsForBackgroundURLSession_completionHandler(Application& application,
                                                                                   const std::string& identifier,
                                                                                   Completion completion);
    // Entering the background and the foreground are events apart from resigning and becoming
    // active, so a delegate may need to handle both pairs.
    virtual void applicationDidEnterBackground(Application& application);
    virtual void applicationWillEnterForeground(Application& application);
    virtual void applicationProtectedDataWillBecomeUnavailable(Application& application);
    virtual void applicationProtectedDataDidBecomeAvailable(Application& application);
    // A mask of AppOrientationMask bits.
    virtual int application_supportedInterfaceOrientationsForWindow(Application& application);
    // identifierPath lists the restoration identifiers leading to the wanted controller. Null when
    // the delegate has none to offer.
    virtual std::shared_ptr<ui::ViewController> application_viewControllerWithRestorationIdentifierPath_coder(
        Application& application, const std::vector<std::string>& identifierPath, const Json::Value& coder);
    virtual bool application_shouldSaveApplicationState(Application& application, const Json::Value& coder);
    virtual bool application_shouldRestoreApplicationState(Application& application, const Json::Value& coder);
    // Both coder handlers get the coder as a const reference, so an override can read it but not
    // add to it.
    virtual void application_willEncodeRestorableStateWithCoder(Application& application, const Json::Value& coder);
    virtual void application_didDecodeRestorableStateWithCoder(Application& application, const Json::Value& coder);
};

} // namespace port
