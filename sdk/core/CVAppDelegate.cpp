/*
 * Stands between the application and the game's own delegate: an event is logged, the SDK does its
 * share for the configured channel, and the event then usually goes on to the delegate held by
 * CVManager. Target() makes that last choice, and where it finds nobody the method gives a default
 * answer or simply ends. The configuration has to be loaded before launch finishes, because the
 * channel tests and the Kakao session depend on it. Kakao tokens live in the user defaults, from
 * which a session is opened and to which an observer writes changes back.
 */
#include "sdk/core/CVAppDelegate.h"

#include "port/app/Application.h"
#include "port/clients/FacebookClient.h"
#include "port/clients/KakaoClient.h"
#include "port/core/DeviceInfo.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/session/CVManager.h"

#include <strings.h>

using port::AppDelegateEvent;
using port::Application;
using port::ApplicationDelegate;

namespace {

constexpr const char* kCVAppDelegateClassName = "CVAppDelegate";

// The line is a parameter because __LINE__ written in here would give this helper's line instead
// of the caller's.
void Log(int line, const std::string& message)
{
    CVDebugLog(kCVAppDelegateClassName, line, message);
}

// Null is shown as "(null)", while a value that cannot be turned into JSON text is shown as an
// empty text.
std::string Described(const Json::Value& value)
{
    return value.isNull() ? "(null)" : Custom::getJsonString(value).value_or("");
}

} // namespace

std::shared_ptr<CVAppDelegate> CVAppDelegate::init()
{
    std::shared_ptr<CVAppDelegate> proxy(new CVAppDelegate());
    // Read once here and kept; defaultOrientationMask() later works from this list.
    proxy->m_supportedOrientationsArray = port::DeviceInfo::SupportedOrientations();
    return proxy;
}

CVAppDelegate::~CVAppDelegate()
{
    // The observer's lambda holds a bare this, so it must be removed before the object goes. An id
    // of 0 means that none was added.
    if (m_kakaoObserver != 0)
        port::KakaoClient::RemoveAuthenticationObserver(m_kakaoObserver);
}

bool CVAppDelegate::IsChannel(const char* channel)
{
    // The configuration is asked at every call, so a newly loaded one takes effect with the next
    // event. Case is ignored, so "Kakao" matches "kakao", and an absent auth matches no channel.
    const Text auth = CVConfiguration::sharedConfiguration()->auth();
    return auth && strcasecmp(auth->c_str(), channel) == 0;
}

// Gives the game's delegate only if there is one and it handles this event, otherwise null. It is
// looked up afresh for each event, so a delegate that is replaced gets the following events
// without further setup.
ApplicationDelegate* CVAppDelegate::Target(AppDelegateEvent event)
{
    ApplicationDelegate* delegate = CVManager::sharedInstance().delegate();
    return delegate && delegate->implements(event) ? delegate : nullptr;
}

bool CVAppDelegate::implements(AppDelegateEvent) const
{
    // The proxy claims every event, whatever the game's delegate handles. That is why the methods
    // below need an answer of their own for when Target() returns null.
    return true;
}

void CVAppDelegate::corvaneSettingWithAuthentication_clientID_clientSecret(const Text& configurationName,
                                                                           const Text& clientId,
                                                                           const Text& clientSecret)
{
    // Must come first, since IsChannel() reads the channel from the configuration loaded here.
    CVConfiguration::sharedConfiguration()->loadFromFile(configurationName);
    if (!IsChannel("kakao")) {
        // For other channels the three values are cleared, so nothing of an earlier Kakao setup
        // remains.
        m_clientID.reset();
        m_clientSecret.reset();
        m_redirectURL.reset();
        return;
    }
    m_clientID = clientId;
    m_clientSecret = clientSecret;
    m_redirectURL = "kakao" + clientId.value_or("(null)") + "://exec";
}

CVAppDelegate::Text CVAppDelegate::accessToken() const
{
    // Read from the user defaults at each call; no copy is kept in the object that could become
    // outdated.
    return port::UserDefaults::Text(kAccessTokenKey);
}

void CVAppDelegate::setAccessToken(const Text& token)
{
    // An absent token removes the key instead of storing an empty text, which keeps "no token"
    // apart from "empty token".
    if (token)
        port::UserDefaults::Set(kAccessTokenKey, *token);
    else
        port::UserDefaults::Remove(kAccessTokenKey);
}

CVAppDelegate::Text CVAppDelegate::refreshToken() const
{
    return port::UserDefaults::Text(kRefreshTokenKey);
}

void CVAppDelegate::setRefreshToken(const Text& token)
{
    // Follows the same rule as the access token: absent means that the key is removed.
    if (token)
        port::UserDefaults::Set(kRefreshTokenKey, *token);
    else
        port::UserDefaults::Remove(kRefreshTokenKey);
}

// Needs the client id, secret and redirect URL set by the configuration call, and takes the tokens
// saved by an earlier run.
void CVAppDelegate::setupKakao()
{
    port::KakaoClient::OpenSession({m_clientID, m_clientSecret, m_redirectURL, accessToken(), refreshToken()});
    // A repeated setup opens a session again but keeps the one observer, so a change of
    // authentication is not handled twice.
    if (m_kakaoObserver == 0)
        m_kakaoObserver =
            port::KakaoClient::AddAuthenticationObserver([this] { kakaoAuthenticationDidChangeWithNotification(); });
}

void CVAppDelegate::kakaoAuthenticationDidChangeWithNotification()
{
    // Copies the client's present tokens to the user defaults, where the next setupKakao() finds
    // them. A token the client no longer has is removed there as well.
    setAccessToken(port::KakaoClient::AccessToken());
    setRefreshToken(port::KakaoClient::RefreshToken());
}

void CVAppDelegate::applicationDidFinishLaunching(Application& application)
{
    Log(__LINE__, "applicationDidFinishLaunching:");
    // With no target the event ends here, as in the other forwarding methods that return nothing.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidFinishLaunching))
        target->applicationDidFinishLaunching(application);
}

bool CVAppDelegate::application_willFinishLaunchingWithOptions(Application& application, const Json::Value& options)
{
    Log(__LINE__, "application: willFinishLaunchingWithOptions:" + Described(options));
    ApplicationDelegate* target = Target(AppDelegateEvent::WillFinishLaunchingWithOptions);
    // Without a target the answer is true, so the launch is not refused on the game's behalf.
    return target ? target->application_willFinishLaunchingWithOptions(application, options) : true;
}

bool CVAppDelegate::application_didFinishLaunchingWithOptions(Application& application, const Json::Value& options)
{
    Log(__LINE__, "application: didFinishLaunchingWithOptions:" + Described(options));
    application.registerForRemoteNotificationTypes(kRemoteNotificationTypes);
    // Stored before the game's delegate is called, so the delegate can already find the launch
    // options in CVManager.
    CVManager::sharedInstance().setLaunchOptions(options);
    if (IsChannel("kakao")) {
        // The session has to be open before a launch URL is handed to the client, since that URL
        // may belong to a Kakao login.
        setupKakao();
        if (const std::optional<std::string> url = CVJson::MemberText(options, Application::kLaunchOptionsURLKey))
            port::KakaoClient::HandleOpenUrl(*url);
    }
    // The delegate comes last and so finds the channel's setup done. Its answer becomes the
    // result; the client's answer to the launch URL is not used.
    ApplicationDelegate* target = Target(AppDelegateEvent::DidFinishLaunchingWithOptions);
    return target ? target->application_didFinishLaunchingWithOptions(application, options) : true;
}

void CVAppDelegate::applicationDidBecomeActive(Application& application)
{
    Log(__LINE__, "applicationDidBecomeActive:");
    // The Facebook client hears of the return to the foreground before the game does, so its
    // session is up to date when the game's code runs.
    if (IsChannel("facebook"))
        port::FacebookClient::ActiveSessionDidBecomeActive();
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidBecomeActive))
        target->applicationDidBecomeActive(application);
}

void CVAppDelegate::applicationWillResignActive(Application& application)
{
    Log(__LINE__, "applicationWillResignActive:");
    if (ApplicationDelegate* target = Target(AppDelegateEvent::WillResignActive))
        target->applicationWillResignActive(application);
}

bool CVAppDelegate::application_handleOpenURL(Application& application, const std::string& url)
{
    Log(__LINE__, "application: handleOpenURL:" + url);
    // On the Kakao channel the client's answer is the result, and the game's delegate is not
    // asked.
    if (IsChannel("kakao"))
        return port::KakaoClient::HandleOpenUrl(url);
    // Facebook gets the URL too, but the result still comes from the game's delegate, or is true
    // without one.
    if (IsChannel("facebook"))
        port::FacebookClient::ActiveSessionHandleOpenUrl(url.c_str());
    ApplicationDelegate* target = Target(AppDelegateEvent::HandleOpenURL);
    return target ? target->application_handleOpenURL(application, url) : true;
}

bool CVAppDelegate::application_openURL_sourceApplication_annotation(Application& application, const std::string& url,
                                                                     const Text& sourceApplication,
                                                                     const Json::Value& annotation)
{
    Log(__LINE__, "application: openURL:" + url + " sourceApplication:" + sourceApplication.value_or("(null)") +
                      " annotation:" + Described(annotation));
    // Unlike application_handleOpenURL, this passes the URL on to the game's delegate on the Kakao
    // channel as well, and the client's answer does not count.
    if (IsChannel("kakao"))
        port::KakaoClient::HandleOpenUrl(url);
    else if (IsChannel("facebook"))
        port::FacebookClient::ActiveSessionHandleOpenUrl(url.c_str());
    ApplicationDelegate* target = Target(AppDelegateEvent::OpenURL);
    return target ? target->application_openURL_sourceApplication_annotation(application, url, sourceApplication,
                                                                             annotation)
                  : true;
}

void CVAppDelegate::applicationDidReceiveMemoryWarning(Application& application)
{
    Log(__LINE__, "applicationDidReceiveMemoryWarning:");
    // The proxy frees nothing itself; giving up memory is left to the game's delegate.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidReceiveMemoryWarning))
        target->applicationDidReceiveMemoryWarning(application);
}

void CVAppDelegate::applicationWillTerminate(Application& application)
{
    Log(__LINE__, "applicationWillTerminate:");
    // Nothing is saved here, as the Kakao tokens are already stored whenever the authentication
    // changes.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::WillTerminate))
        target->applicationWillTerminate(application);
}

void CVAppDelegate::applicationSignificantTimeChange(Application& application)
{
    Log(__LINE__, "applicationSignificantTimeChange:");
    if (ApplicationDelegate* target = Target(AppDelegateEvent::SignificantTimeChange))
        target->applicationSignificantTimeChange(application);
}

void CVAppDelegate::application_willChangeStatusBarOrientation_duration(Application& application, int orientation,
                                                                        double duration)
{
    Log(__LINE__, "application: willChangeStatusBarOrientation: duration:");
    // Orientation and duration go on unchanged and are left out of the log line.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::WillChangeStatusBarOrientation))
        target->application_willChangeStatusBarOrientation_duration(application, orientation, duration);
}

void CVAppDelegate::application_didChangeStatusBarOrientation(Application& application, int oldOrientation)
{
    Log(__LINE__, "application: didChangeStatusBarOrientation:");
    // The value passed on is the orientation before the change, not the new one.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidChangeStatusBarOrientation))
        target->application_didChangeStatusBarOrientation(application, oldOrientation);
}

void CVAppDelegate::application_willChangeStatusBarFrame(Application& application, const port::AppFrame& frame)
{
    Log(__LINE__, "application: willChangeStatusBarFrame:");
    if (ApplicationDelegate* target = Target(AppDelegateEvent::WillChangeStatusBarFrame))
        target->application_willChangeStatusBarFrame(application, frame);
}

void CVAppDelegate::application_didChangeStatusBarFrame(Application& application, const port::AppFrame& oldFrame)
{
    Log(__LINE__, "application: didChangeStatusBarFrame:");
    // As with the orientation, the frame passed on is the one before the change.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidChangeStatusBarFrame))
        target->application_didChangeStatusBarFrame(application, oldFrame);
}

// Strips the angle brackets and spaces of a printed token: "<12ab 34cd>" becomes "12ab34cd". Other
// characters are kept without a check that they are digits, and an empty text stays empty.
std::string CVAppDelegate::tokenDigits(const std::string& description)
{
    std::string digits;
    for (char c : description)
        if (c != '<' && c != '>' && c != ' ')
            digits += c;
    return digits;
}

void CVAppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(Application& application,
                                                                                 const std::string& deviceToken)
{
    // The token itself never reaches the log.
    Log(__LINE__, "application: didRegisterForRemoteNotificationsWithDeviceToken:(" +
                      std::to_string(deviceToken.size()) + " characters)");
    // CVManager gets the stripped form, while the Kakao client and the game's delegate below get
    // the text as it arrived.
    CVManager::sharedInstance().setDeviceToken(tokenDigits(deviceToken));
    if (IsChannel("kakao")) {
        port::KakaoClient::SetDeviceToken(deviceToken);
        // The token is given to the client in either case, but it is registered only when a user
        // is already authenticated.
        if (port::KakaoClient::IsAuthenticated())
            port::KakaoClient::RegisterDeviceToken(nullptr);
    }
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidRegisterForRemoteNotifications))
        target->application_didRegisterForRemoteNotificationsWithDeviceToken(application, deviceToken);
}

void CVAppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(Application& application,
                                                                                 const std::string& error)
{
    Log(__LINE__, "application: didFailToRegisterForRemoteNotificationsWithError:" + error);
    // The proxy does not try the registration again; it only reports the error onwards.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidFailToRegisterForRemoteNotifications))
        target->application_didFailToRegisterForRemoteNotificationsWithError(application, error);
}

void CVAppDelegate::application_didReceiveRemoteNotification(Application& application, const Json::Value& payload)
{
    Log(__LINE__, "application: didReceiveRemoteNotification:" + Described(payload));
    // The payload goes on unchanged; the SDK takes nothing from it here.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidReceiveRemoteNotification))
        target->application_didReceiveRemoteNotification(application, payload);
}

void CVAppDelegate::application_didReceiveLocalNotification(Application& application, const Json::Value& notification)
{
    Log(__LINE__, "application: didReceiveLocalNotification:" + Described(notification));
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidReceiveLocalNotification))
        target->application_didReceiveLocalNotification(application, notification);
}

void CVAppDelegate::application_didReceiveRemoteNotification_fetchCompletionHandler(Application& application,
                                                                                    const Json::Value& payload,
                                                                                    FetchCompletion completion)
{
    Log(__LINE__, "application: didReceiveRemoteNotification:" + Described(payload) + " fetchCompletionHandler:");
    // Exactly one side is responsible for the completion. A delegate that handles the event
    // receives it and must call it; otherwise the proxy reports at once that there was no new
    // data, because iOS expects an answer after a background fetch.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidReceiveRemoteNotificationWithFetch))
        target->application_didReceiveRemoteNotification_fetchCompletionHandler(application, payload, completion);
    else if (completion)
        completion(port::kFetchNoData);
}

void CVAppDelegate::application_performFetchWithCompletionHandler(Application& application, FetchCompletion completion)
{
    Log(__LINE__, "application: performFetchWithCompletionHandler:");
    // The same division as for a notification with fetch: the delegate takes over the completion,
    // or the proxy answers "no data". An empty completion is skipped.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::PerformFetch))
        target->application_performFetchWithCompletionHandler(application, completion);
    else if (completion)
        completion(port::kFetchNoData);
}

void CVAppDelegate::application_handleEventsForBackgroundURLSession_completionHandler(Application& application,
                                                                                      const std::string& identifier,
                                                                                      Completion completion)
{
    Log(__LINE__, "application: handleEventsForBackgroundURLSession:" + identifier + " completionHandler:");
    // This completion carries no result, so without a delegate it is simply called, which tells
    // the system that the events are dealt with.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::HandleEventsForBackgroundURLSession))
        target->application_handleEventsForBackgroundURLSession_completionHandler(application, identifier, completion);
    else if (completion)
        completion();
}

void CVAppDelegate::applicationDidEnterBackground(Application& application)
{
    Log(__LINE__, "applicationDidEnterBackground");
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidEnterBackground))
        target->applicationDidEnterBackground(application);
}

void CVAppDelegate::applicationWillEnterForeground(Application& application)
{
    Log(__LINE__, "applicationWillEnterForeground");
    if (ApplicationDelegate* target = Target(AppDelegateEvent::WillEnterForeground))
        target->applicationWillEnterForeground(application);
}

void CVAppDelegate::applicationProtectedDataWillBecomeUnavailable(Application& application)
{
    Log(__LINE__, "applicationProtectedDataWillBecomeUnavailable");
    if (ApplicationDelegate* target = Target(AppDelegateEvent::ProtectedDataWillBecomeUnavailable))
        target->applicationProtectedDataWillBecomeUnavailable(application);
}

void CVAppDelegate::applicationProtectedDataDidBecomeAvailable(Application& application)
{
    Log(__LINE__, "applicationProtectedDataDidBecomeAvailable");
    if (ApplicationDelegate* target = Target(AppDelegateEvent::ProtectedDataDidBecomeAvailable))
        target->applicationProtectedDataDidBecomeAvailable(application);
}

// Adds up the masks of the orientations read at init(). A list with portrait and landscape left
// gives kMaskPortrait + kMaskLandscapeLeft; unknown names add nothing, and an empty list gives 0.
int CVAppDelegate::defaultOrientationMask() const
{
    int mask = 0;
    for (const std::string& name : m_supportedOrientationsArray) {
        if (name == "UIInterfaceOrientationPortrait")
            mask += port::kMaskPortrait;
        else if (name == "UIInterfaceOrientationPortraitUpsideDown")
            mask += port::kMaskPortraitUpsideDown;
        else if (name == "UIInterfaceOrientationLandscapeRight")
            mask += port::kMaskLandscapeRight;
        else if (name == "UIInterfaceOrientationLandscapeLeft")
            mask += port::kMaskLandscapeLeft;
    }
    return mask;
}

int CVAppDelegate::application_supportedInterfaceOrientationsForWindow(Application& application)
{
    Log(__LINE__, "application: supportedInterfaceOrientationsForWindow:");
    ApplicationDelegate* target = Target(AppDelegateEvent::SupportedInterfaceOrientationsForWindow);
    // The game's delegate may choose a mask for itself; otherwise the orientations that the
    // application declares apply.
    return target ? target->application_supportedInterfaceOrientationsForWindow(application) : defaultOrientationMask();
}

std::shared_ptr<port::ui::ViewController> CVAppDelegate::application_viewControllerWithRestorationIdentifierPath_coder(
    Application& application, const std::vector<std::string>& identifierPath, const Json::Value& coder)
{
    Log(__LINE__, "application: viewControllerWithRestorationIdentifierPath: coder:");
    ApplicationDelegate* target = Target(AppDelegateEvent::ViewControllerWithRestorationIdentifierPath);
    // Null means that the proxy offers no view controller for this path.
    return target ? target->application_viewControllerWithRestorationIdentifierPath_coder(application, identifierPath,
                                                                                          coder)
                  : nullptr;
}

bool CVAppDelegate::application_shouldSaveApplicationState(Application& application, const Json::Value& coder)
{
    Log(__LINE__, "application: shouldSaveApplicationState:");
    ApplicationDelegate* target = Target(AppDelegateEvent::ShouldSaveApplicationState);
    // Saving state is opt-in: without a delegate that handles the event the answer is no.
    return target ? target->application_shouldSaveApplicationState(application, coder) : false;
}

bool CVAppDelegate::application_shouldRestoreApplicationState(Application& application, const Json::Value& coder)
{
    Log(__LINE__, "application: shouldRestoreApplicationState:");
    ApplicationDelegate* target = Target(AppDelegateEvent::ShouldRestoreApplicationState);
    // Restoring is refused by default too, in step with the default for saving.
    return target ? target->application_shouldRestoreApplicationState(application, coder) : false;
}

void CVAppDelegate::application_willEncodeRestorableStateWithCoder(Application& application, const Json::Value& coder)
{
    Log(__LINE__, "application: willEncodeRestorableStateWithCoder:");
    // The proxy adds no state of its own to the coder.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::WillEncodeRestorableState))
        target->application_willEncodeRestorableStateWithCoder(application, coder);
}

void CVAppDelegate::application_didDecodeRestorableStateWithCoder(Application& application, const Json::Value& coder)
{
    Log(__LINE__, "application: didDecodeRestorableStateWithCoder:");
    // Since the proxy encodes nothing, it has nothing to read back, and the coder goes straight to
    // the delegate.
    if (ApplicationDelegate* target = Target(AppDelegateEvent::DidDecodeRestorableState))
        target->application_didDecodeRestorableStateWithCoder(application, coder);
}
