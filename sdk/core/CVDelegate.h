#pragma once
// The base of the game's application delegate. It passes the SDK settings and the launch
// on to the SDK's proxy, after which the proxy is the application's delegate and hands
// the other events on to this one; its other events are empty defaults (URL opens answer
// true) that the game's delegate overrides where it needs them. Main thread.

#include "port/app/ApplicationDelegate.h"

#include <optional>
#include <string>

class CVDelegate : public port::ApplicationDelegate {
  public:
    using Text = std::optional<std::string>;

    // The proxy loads the configuration of that name and keeps or drops the credentials.
    void corvaneSettingWithAuthentication_clientID_clientSecret(const Text& configurationName, const Text& clientId,
                                                                const Text& clientSecret);

    bool implements(port::AppDelegateEvent event) const override;
    // Runs the proxy's launch work once, then installs the proxy as the application's
    // delegate. Always true.
    bool application_didFinishLaunchingWithOptions(port::Application& application, const Json::Value& options) override;
};
