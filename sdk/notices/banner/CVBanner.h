#pragma once
// The SDK's banner module: puts one cross-promotion banner (CorvaneBanner) over the
// parent's view, either from a configuration file name, fetching the remote configuration
// and the security data itself, or from the addresses given. The view is found again by
// its tag among the parent view's subviews. Failures only write console lines. Class
// operations only; keeps nothing. Main thread.

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

namespace port {
namespace ui {
class ViewController;
}
} // namespace port

class CVBanner {
  public:
    using Text = std::optional<std::string>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;

    static constexpr const char* kVersion = "1.3.0_r1";
    static constexpr int kBannerViewTag = 0x10001;

    static std::string getVersion();
    // Whether "banner_url", "log_tracking_url" and "game_info_url" are all present.
    static bool checkingConfig(const Json::Value& urls);

    static void createBannerWithConfig_clientId_channel_rotationType_positionType_skinType_parent(
        const Text& fileName, const Text& clientId, int channel, int rotationType, int positionType, int skinType,
        const ViewControllerPtr& parent);
    static void
    createBannerWithDictionary_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
        const Json::Value& urls, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& clientId, int channel, int rotationType, int positionType, int skinType,
        const ViewControllerPtr& parent);
    // Creates, configures and attaches the banner view, then loads the banner list.
    static void
    settingBanner_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
        const Json::Value& urls, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& clientId, int channel, int rotationType, int positionType, int skinType,
        const ViewControllerPtr& parent);

    // The first banner view in the parent's view: removed, hidden or shown (no slide).
    static void removeBannerView(const ViewControllerPtr& parent);
    static void hideBannerView(const ViewControllerPtr& parent);
    static void showBannerView(const ViewControllerPtr& parent);
};
