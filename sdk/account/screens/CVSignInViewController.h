#pragma once
// The sign-in screen: the publisher's sign-in page ("login_url" with the game code,
// locale, enciphered device key, tracking id and the percent-encoded login id) in a web
// view under the account navigation bar, with the loading overlay and the network-error
// alert. It never reads the page: it watches the addresses its web view is asked to load
// for the catch addresses (login complete, the Facebook sign-in, the find-id and
// find-password marks), and reports every outcome to the sign-in engine, its delegate,
// which it holds until it is released. The outcomes that close the screen are reported
// once the dismissal has finished. Main thread.

#include "sdk/account/widgets/CVWebViewController.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVResult;
class CVSign;

class CVSignInViewController : public CVWebViewController {
  public:
    // (succeeded, the sign-in reply's result: 0, its error code, or -1001).
    using ChannelCompletion = std::function<void(bool succeeded, int code)>;

    // Null when the dictionary is absent or empty, or the game code or device key is
    // absent or empty. The page starts loading at once.
    static std::shared_ptr<CVSignInViewController>
    initWithDictionary_gameCode_deviceKey_userId(const Json::Value& urls, const std::optional<std::string>& gameCode,
                                                 const std::optional<std::string>& deviceKey,
                                                 const std::optional<std::string>& userId);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVSignInViewController> init();

    CVSignInViewController();

    void setDelegate(const std::shared_ptr<CVSign>& delegate) { m_delegate = delegate; }
    const std::shared_ptr<CVSign>& delegate() const { return m_delegate; }

    void initNavigationBar() override;
    void loadViewData() override;
    // POSTs the channel sign-in with this device to "<channel_signin_url>WithDevice" and
    // hands the reply to the engine.
    void deviceChannelSignIn_accessToken_completionHandler(const std::string& channelCode,
                                                           const std::string& accessToken,
                                                           ChannelCompletion completion);

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;
    void networkErrorConfirmed() override;

    void OnFacebookLogin(int status, const std::optional<std::string>& accessToken);
    // Dismisses the screen with its navigation controller; once that has finished, reports
    // the result and, on success, runs the engine's check after a sign-in.
    void DismissAndReport(const std::shared_ptr<CVResult>& result);
    void Report(const std::shared_ptr<CVResult>& result);

    std::string m_gameCode;
    std::string m_deviceKey;
    std::string m_userId;
    std::shared_ptr<CVSign> m_delegate;
};
