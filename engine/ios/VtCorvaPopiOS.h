#pragma once
// The platform half of the notice and popup bridge: builds the SDK's parameters for its
// popup view and its notice view from the game's request and the channel of the bundle's
// list "corvapop_configuration", and opens the view over the root view controller on the
// main thread (the caller does not wait). The SDK reports the view's events to the root
// view controller, which passes them on to VtCorvaPop.

#include <json/value.h>

#include <atomic>
#include <initializer_list>
#include <optional>
#include <string>

class VtCorvaPopiOS {
  public:
    using Text = std::optional<std::string>;
    enum CorvaState { kIdle = 0, kNoticeRequested = 1, kPopupRequested = 2 };

    // Reads the channel ("platform") from the configuration list.
    VtCorvaPopiOS();

    // The request pairs "locType", "clientId", "isPopup", "appId" end at the first missing value.
    void createPopupViewWithPLIST_userKey_WillPopup_ClientID(int locationType, const Text& userKey, bool willPopup,
                                                             const Text& clientId);
    // The request pairs "titleText", "clientId", "appId" end at the first missing value.
    void createNoticeViewWithPLIST_userKey_ClientID(const Text& titleText, const Text& userKey, const Text& clientId);
    // Main thread: the SDK's parameters from a request, then the SDK's view.
    void handleCreatePopupView(const Json::Value& request);
    void handleCreateNoticeView(const Json::Value& request);

    int GetCorvaState() const { return eCorvaState.load(); }

  private:
    // The request's keys that are present, the channel, and "extraData" when an app id is given.
    Json::Value Parameters(const Json::Value& request, std::initializer_list<const char*> keys) const;

    Json::Value m_Platform;
    std::atomic<int> eCorvaState{kIdle};
};
