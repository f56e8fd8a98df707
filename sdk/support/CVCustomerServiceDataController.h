#pragma once
// What the customer-support module and its screens share: the SDK configuration list's
// game code and channel, the two requests to the publisher's good-review service (the
// prompt's data, the reward after a store visit), the sign-in cookie lookup, the device
// model, the module's bundle images, the top-most screen and a button's subview resize.
// Replies that are not a JSON object count as failures without a message. Values put
// into an address query or a form keep their bytes except "&", "#", "%", "+" and blank,
// so no value can add a parameter. Class operations; main thread.

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVReviewData;

namespace port {
namespace ui {
class View;
class ViewController;
struct Size;
} // namespace ui
} // namespace port

class CVCustomerServiceDataController {
  public:
    using Text = std::optional<std::string>;
    using ReviewCompletion =
        std::function<void(bool success, const Text& message, const std::shared_ptr<CVReviewData>& data)>;
    using RewardCompletion = std::function<void(bool success, const Text& message)>;

    static constexpr int kChannelCorvanes = 0;
    static constexpr int kChannelKakao = 1;
    static constexpr int kChannelFacebook = 2;
    static constexpr int kChannelUnknown = -1;

    // "gamecode" of "<fileName>.plist" in the application bundle, read afresh.
    static Text getDIV2GameCode(const std::string& fileName);
    // "auth": "kakao" 1, "facebook" 2, "corvanes" 0, anything else (or none) -1.
    static int getDIV2channelCode(const std::string& fileName);
    // The first stored cookie whose lower-cased name equals `name` decides: its value,
    // absent when that is empty.
    static Text findCookieValue(const std::string& name);
    // The "usernumber" cookie of the publisher's sign-in.
    static Text getChannelUserId();
    static std::string getDeviceName();
    // The user key of the module's game logs: the "pinId" parameter for the Kakao
    // channel, else the sign-in cookie.
    static Text logUserKey(const std::string& fileName, const Json::Value& params);

    // GET "<url>/goodReview?userKey=..&channelCode=1&serviceCode=.." (Kakao: the
    // enciphered "pinId"), else "?channelCode=<code>&serviceCode=..".
    static void requestGoodReview_initVector_url_params_fileName_completion(const Text& key, const Text& vector,
                                                                            const Text& url, const Json::Value& params,
                                                                            const std::string& fileName,
                                                                            ReviewCompletion completion);
    // POST "<url>/goodReview" with "channelCode", "serviceCode" and, for Kakao, the
    // enciphered "userKey" and "signExtraData"; the outcome goes to the game log too.
    static void requestRewardGoodReview_initVector_url_params_fileName_logUrl_completion(
        const Text& key, const Text& vector, const Text& url, const Json::Value& params, const std::string& fileName,
        const Text& logUrl, RewardCompletion completion);

    // Every direct subview gets the size and keeps its origin.
    static void changeFrameSubView_buttonSize(port::ui::View& view, const port::ui::Size& size);
    // "CVCustomerSupportResources.bundle/images/<name>"
    static std::string loadBundleImage(const std::string& name);
    static port::ui::ViewController* topMostController();

    // The text with "&", "#", "%", "+" and blank percent-encoded.
    static std::string queryValue(const std::string& text);
    // A text parameter; absent when missing or not a text.
    static Text param(const Json::Value& params, const char* key);
};
