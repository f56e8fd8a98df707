/*
 * Declares a delegate whose handlers share one event list, one set of implemented events and one
 * view controller. A caller is expected to ask implements() first and then call the handler, which
 * records itself through the private Record and returns its fixed answer. The test reads the
 * outcome through Received and RestoredController. Nothing here takes a lock, so events and reads
 * must not overlap on different threads.
 */
#pragma once
// An application delegate for tests: it implements the events it is told to (all by
// default), records each event it receives by name with its main argument, and answers
// with values the defaults never give (false, mask 1, a view controller), so a test sees
// whether an answer came from it.

#include "port/app/ApplicationDelegate.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// The parameters that are left unnamed in the definitions are the ones the recorder ignores. A new
// handler needs a Record call of its own, since nothing records events centrally.
class RecordingAppDelegate : public port::ApplicationDelegate {
  public:
    // Returned for the supported orientations; public so that a test can compare against it by
    // name.
    static constexpr int kOrientationAnswer = 1;
    // Passed to both fetch completions. Since it is zero, a test should start its own result
    // variable at another value to see that the completion ran.
    static constexpr int kFetchAnswer = 0;

    // Implements every event: m_all keeps its default and the set stays empty.
    RecordingAppDelegate();
    // Implements only these events.
    explicit RecordingAppDelegate(std::set<port::AppDelegateEvent> implemented);

    // "<event>" or "<event> <argument>", oldest first.
    const std::vector<std::string>& Received() const { return m_received; }
    // Never null, and the same pointer for the delegate's whole life, so pointer equality shows
    // that a restored controller came from this delegate.
    const std::shared_ptr<port::ui::ViewController>& RestoredController() const { return m_controller; }

    // Consults the set only when m_all is false.
    bool implements(port::AppDelegateEvent event) const override;
    void applicationDidFinishLaunching(port::Application&) override;
    bool application_willFinishLaunchingWithOptions(port::Application&, const Json::Value&) override;
    bool application_didFinishLaunchingWithOptions(port::Application&, const Json::Value&) override;
    void applicationDidBecomeActive(port::Application&) override;
    void applicationWillResignActive(port::Application&) override;
    // Recorded with its URL, so "a:b" gives "handleOpenURL a:b".
    bool application_handleOpenURL(port::Application&, const std::string& url) override;
    bool application_openURL_sourceApplication_annotation(port::Application&, const std::string& url, const Text&,
                                                          const Json::Value&) override;
    void applicationDidReceiveMemoryWarning(port::Application&) override;
    void applicationWillTerminate(port::Application&) override;
    void applicationSignificantTimeChange(port::Application&) override;
    void application_willChangeStatusBarOrientation_duration(port::Application&, int, double) override;
    void application_didChangeStatusBarOrientation(port::Application&, int) override;
    void application_willChangeStatusBarFrame(port::Application&, const port::AppFrame&) override;
    void application_didChangeStatusBarFrame(port::Application&, const port::AppFrame&) override;
    // The entry drops the "WithDeviceToken" ending and carries the token instead; the failure
    // event below likewise drops "WithError" and carries the error text.
    void application_didRegisterForRemoteNotificationsWithDeviceToken(port::Application&,
                                                                      const std::string& deviceToken) override;
    void application_didFailToRegisterForRemoteNotificationsWithError(port::Application&,
                                                                      const std::string& error) override;
    void application_didReceiveRemoteNotification(port::Application&, const Json::Value&) override;
    void application_didReceiveLocalNotification(port::Application&, const Json::Value&) override;
    // Recorded under a name of its own, so it can be told from the plain remote notification
    // event.
    void application_didReceiveRemoteNotification_fetchCompletionHandler(port::Application&, const Json::Value&,
                                                                         FetchCompletion completion) override;
    void application_performFetchWithCompletionHandler(port::Application&, FetchCompletion completion) override;
    void application_handleEventsForBackgroundURLSession_completionHandler(port::Application&, const std::string&,
                                                                           Completion completion) override;
    void applicationDidEnterBackground(port::Application&) override;
    void applicationWillEnterForeground(port::Application&) override;
    void applicationProtectedDataWillBecomeUnavailable(port::Application&) override;
    void applicationProtectedDataDidBecomeAvailable(port::Application&) override;
    // Asking for the orientations is recorded as well, so a caller that queries repeatedly adds an
    // entry each time.
    int application_supportedInterfaceOrientationsForWindow(port::Application&) override;
    std::shared_ptr<port::ui::ViewController>
    application_viewControllerWithRestorationIdentifierPath_coder(port::Application&, const std::vector<std::string>&,
                                                                  const Json::Value&) override;
    bool application_shouldSaveApplicationState(port::Application&, const Json::Value&) override;
    bool application_shouldRestoreApplicationState(port::Application&, const Json::Value&) override;
    void application_willEncodeRestorableStateWithCoder(port::Application&, const Json::Value&) override;
    void application_didDecodeRestorableStateWithCoder(port::Application&, const Json::Value&) override;

  private:
    // The default empty argument stands for "no argument" and yields the bare event name.
    void Record(const std::string& event, const std::string& argument = std::string());

    // Overrides the set while true; the constructor that takes a set turns it off.
    bool m_all = true;
    std::set<port::AppDelegateEvent> m_implemented;
    // Only grows, as there is no reset. To check one step, a test can note the size before it and
    // look at the entries after that; references to single entries may dangle once another event
    // is recorded.
    std::vector<std::string> m_received;
    std::shared_ptr<port::ui::ViewController> m_controller;
};

} // namespace testsupport
