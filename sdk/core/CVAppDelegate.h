#pragma once
// The SDK's application delegate. Installed in place of the game's delegate at launch, it
// sees every application event first: it writes a debug line, does the SDK's own work
// (push registration and launch options at launch, the Kakao or Facebook session's
// hooks, the push token) and passes the event on, unchanged, to the game's delegate kept
// by CVManager when that delegate implements it; otherwise it gives the event's default
// answer. The channel tests ignore letter case; without an authentication type there are
// no channel hooks. Main thread.

#include "port/app/ApplicationDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVAppDelegate : public port::ApplicationDelegate {
  public:
    using Text = std::optional<std::string>;

    static constexpr const char* kAccessTokenKey = "accessToken";
    static constexpr const char* kRefreshTokenKey = "refreshToken";
    static constexpr int kRemoteNotificationTypes = 7;

    // Reads the supported orientations; no Kakao credentials yet.
    static std::shared_ptr<CVAppDelegate> init();
    ~CVAppDelegate() override;

    // Loads the SDK configuration of that name; keeps the Kakao client id and secret (and
    // makes the redirect address) only when the channel is Kakao.
    void corvaneSettingWithAuthentication_clientID_clientSecret(const Text& configurationName, const Text& clientId,
                                                                const Text& clientSecret);
    Text accessToken() const;
    void setAccessToken(const Text& token);
    Text refreshToken() const;
    void setRefreshToken(const Text& token);
    // Makes the Kakao session from the credentials and the stored tokens, installs it and
    // follows its authentication changes.
    void setupKakao();
    // Stores the shared Kakao session's tokens.
    void kakaoAuthenticationDidChangeWithNotification();

    const std::vector<std::string>& supportedOrientationsArray() const { return m_supportedOrientationsArray; }
    const Text& clientID() const { return m_clientID; }
    const Text& clientSecret() const { return m_clientSecret; }
    const Text& redirectURL() const { return m_redirectURL; }

    // port::ApplicationDelegate: every event.
    bool implements(port::AppDelegateEvent event) const override;
    void applicationDidFinishLaunching(port::Application& application) override;
    bool application_willFinishLaunchingWithOptions(port::Application& application,
                                                    const Json::Value& options) override;
    bool application_didFinishLaunchingWithOptions(port::Application& application, const Json::Value& options) override;
    void applicationDidBecomeActive(port::Application& application) override;
    void applicationWillResignActive(port::Application& application) override;
    bool application_handleOpenURL(port::Application& application, const std::string& url) override;
    bool application_openURL_sourceApplication_annotation(port::Application& application, const std::string& url,
                                                          const Text& sourceApplication,
                                                          const Json::Value& annotation) override;
    void applicationDidReceiveMemoryWarning(port::Application& application) override;
    void applicationWillTerminate(port::Application& application) override;
    void applicationSignificantTimeChange(port::Application& application) override;
    void application_willChangeStatusBarOrientation_duration(port::Application& application, int orientation,
                                                             double duration) override;
    void application_didChangeStatusBarOrientation(port::Application& application, int oldOrientation) override;
    void application_willChangeStatusBarFrame(port::Application& application, const port::AppFrame& frame) override;
    void application_didChangeStatusBarFrame(port::Application& application, const port::AppFrame& oldFrame) override;
    void application_didRegisterForRemoteNotificationsWithDeviceToken(port::Application& application,
                                                                      const std::string& deviceToken) override;
    void application_didFailToRegisterForRemoteNotificationsWithError(port::Application& application,
                                                                      const std::string& error) override;
    void application_didReceiveRemoteNotification(port::Application& application, const Json::Value& payload) override;
    void application_didReceiveLocalNotification(port::Application& application,
                                                 const Json::Value& notification) override;
    void application_didReceiveRemoteNotification_fetchCompletionHandler(port::Application& application,
                                                                         const Json::Value& payload,
                                                                         FetchCompletion completion) override;
    void application_performFetchWithCompletionHandler(port::Application& application,
                                                       FetchCompletion completion) override;
    void application_handleEventsForBackgroundURLSession_completionHandler(port::Application& application,
                                                                           const std::string& identifier,
                                                                           Completion completion) override;
    void applicationDidEnterBackground(port::Application& application) override;
    void applicationWillEnterForeground(port::Application& application) override;
    void applicationProtectedDataWillBecomeUnavailable(port::Application& application) override;
    void applicationProtectedDataDidBecomeAvailable(port::Application& application) override;
    int application_supportedInterfaceOrientationsForWindow(port::Application& application) override;
    std::shared_ptr<port::ui::ViewController>
    application_viewControllerWithRestorationIdentifierPath_coder(port::Application& application,
                                                                  const std::vector<std::string>& identifierPath,
                                                                  const Json::Value& coder) override;
    bool application_shouldSaveApplicationState(port::Application& application, const Json::Value& coder) override;
    bool application_shouldRestoreApplicationState(port::Application& application, const Json::Value& coder) override;
    void application_willEncodeRestorableStateWithCoder(port::Application& application,
                                                        const Json::Value& coder) override;
    void application_didDecodeRestorableStateWithCoder(port::Application& application,
                                                       const Json::Value& coder) override;

    // The mask of the supported orientations: 2 portrait, 4 upside down, 8 landscape
    // right, 16 landscape left.
    int defaultOrientationMask() const;
    // "<0a1b2c3d 4e5f6a7b>" -> "0a1b2c3d4e5f6a7b".
    static std::string tokenDigits(const std::string& description);

  private:
    CVAppDelegate() = default;

    // The game's delegate when it implements the event.
    static port::ApplicationDelegate* Target(port::AppDelegateEvent event);
    static bool IsChannel(const char* channel);

    std::vector<std::string> m_supportedOrientationsArray;
    Text m_clientID;
    Text m_clientSecret;
    Text m_redirectURL;
    int m_kakaoObserver = 0;
};
