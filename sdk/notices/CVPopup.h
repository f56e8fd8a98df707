#pragma once
// The notice and popup module: puts the publisher's notice board (CVModalView) or the
// event popups of one screen location (CVPopupView) over the game. An opening call runs
// the account and device report, fetches the remote configuration and the security key
// and vector, then the notice count or the event list, decides, and places the view over
// the parent's view (else over the top-most controller's). It keeps no reference to the
// views; they remove themselves when they close. Failures end a call with a code: 5 for
// the board, 4 for the popups, 1 for a board with no notices; they go to the handler when
// isCompletion is set (dropped without one), else to the parent through a bare view.
// Debug lines only while the configuration's logging switch is on. Also preloads the
// event pages into the page cache and sets cookies on the publisher's web domain.
// Class operations only; main thread (the preload caches pages on a thread of its own).

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace port {
namespace ui {
class ViewController;
}
} // namespace port

class CVPopup {
  public:
    using Text = std::optional<std::string>;
    using Handler = std::function<void(int code)>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;

    static std::string getVersion();
    // Whether the dictionary holds a value for the key.
    static bool checkingConfig_objectKey(const Json::Value& dictionary, const std::string& key);

    // The notice board. Parameters: "titleText", "locType" (1: only when the notice count
    // is above 0; 2: even without the remote configuration), "channel" (1 Kakao, with
    // "extraData"), "clientId".
    static void createModalViewWithConfig_parameters_parent(const Text& configurationName,
                                                            const Json::Value& parameters,
                                                            const ViewControllerPtr& parent);
    static void createModalViewWithConfig_parameters_popupHandler(const Text& configurationName,
                                                                  const Json::Value& parameters, Handler popupHandler);
    static void createModalViewWithConfig_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                                      const Json::Value& parameters,
                                                                                      const ViewControllerPtr& parent,
                                                                                      bool isCompletion,
                                                                                      Handler popupHandler);
    // The notice-count step when locType is 1, then the board.
    static void
    showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_extraData_channel_parent_locType_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& titleText, const Text& clientId, const Json::Value& extraData, int channel,
        const ViewControllerPtr& parent, int locType, Handler popupHandler);
    static void showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_channel_parent_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& titleText, const Text& clientId, int channel, const ViewControllerPtr& parent,
        Handler popupHandler);
    static void
    showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_extraData_channel_parent_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& titleText, const Text& clientId, const Json::Value& extraData, int channel,
        const ViewControllerPtr& parent, Handler popupHandler);

    // The event popups of the location "locType". Parameters as for the board, plus the
    // flags "isPopup" and "isBlackStyle".
    static void createPopupViewWithConfig_parameters_parent(const Text& configurationName,
                                                            const Json::Value& parameters,
                                                            const ViewControllerPtr& parent);
    static void createPopupViewWithConfig_parameters_popupHandler(const Text& configurationName,
                                                                  const Json::Value& parameters, Handler popupHandler);
    static void createPopupViewWithConfig_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                                      const Json::Value& parameters,
                                                                                      const ViewControllerPtr& parent,
                                                                                      bool isCompletion,
                                                                                      Handler popupHandler);
    // Fetches the location's event list and shows what is left of it, by priority.
    static void
    showPopupView_cryptoKey_cryptoInitVector_gameCode_locType_parent_isPopup_isBlackStyle_clientId_channel_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        uint32_t locType, const ViewControllerPtr& parent, bool isPopup, bool isBlackStyle, const Text& clientId,
        int channel, Handler popupHandler);
    static void
    showPopupView_cryptoKey_cryptoInitVector_gameCode_locType_parent_isPopup_isBlackStyle_clientId_extraData_channel_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        uint32_t locType, const ViewControllerPtr& parent, bool isPopup, bool isBlackStyle, const Text& clientId,
        const Json::Value& extraData, int channel, Handler popupHandler);

    // Fetches the location's event list and caches the pages of its type-"0" events that
    // are not cached yet, one at a time on a thread of its own; then drops every other
    // cached page. No code but 4 to the parent when no event is left.
    static void preLoadData_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                              const ViewControllerPtr& parent);

    // One session cookie per entry, on the publisher's web domain and its hosts, path "/".
    static void setCustomCookie(const Json::Value& cookies);

    // The key window's root controller, then its presented controllers to the last.
    static port::ui::ViewController* topMostController();
};
