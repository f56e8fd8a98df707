/*
 * Builds a cross-promotion banner, attaches it to the parent's view and later finds it again by
 * tag to remove, hide or show it. One route starts from a bundled property list and fetches first
 * the addresses, then the key and vector, each step running only when the one before succeeded;
 * the other takes all of them from the caller. Both end in the same configuring step, whose setter
 * order matters because some setters create or read what others need. No state is kept between
 * calls, so the tag is the only link to an existing banner.
 */
#include "sdk/notices/banner/CVBanner.h"

#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/plist/PropertyList.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/notices/CVOverlayGeometry.h"
#include "sdk/notices/banner/CorvaneBanner.h"

#include <vector>

namespace {

// The same list drives the presence check and the copying, so an address added here is both
// required and passed on.
const std::vector<const char*> kAddresses = {"banner_url", "log_tracking_url", "game_info_url"};
constexpr double kLeft = 15;
// A banner that comes up from the bottom edge stands this far above it.
constexpr int kAboveBottom = 130;
constexpr int kPadding = 5;
// Corner 2 of CVBannerLayout::ExitFrame; it takes effect on the full-screen types only, as the
// others have no exit button.
constexpr int kTopRightExit = 2;

using Text = CVBanner::Text;
using ViewControllerPtr = CVBanner::ViewControllerPtr;

void Log(const char* message)
{
    port::PlatformLog::Write((std::string("[CVBannerEx] ") + message).c_str());
}

using CVJson::Member;
using CVJson::MemberText;
using CVJson::TextOf;

// Gives null without a parent, without a tagged view, or when the tagged view is of another class,
// so the three callers below then do nothing.
std::shared_ptr<CorvaneBanner> BannerOf(const ViewControllerPtr& parent)
{
    if (!parent)
        return nullptr;
    return std::dynamic_pointer_cast<CorvaneBanner>(parent->RootView()->ViewWithTag(CVBanner::kBannerViewTag));
}

// The y of a banner whose tab sits at the position.
double TopOf(int positionType, int rotationType)
{
    // Positions 0 to 2 belong to the bottom edge; for the others the banner starts at the top of
    // the screen.
    if (positionType < 0 || positionType > 2)
        return 0;
    const port::ui::Size screen = port::ui::Application::MainScreenBounds();
    // For rotation type 1 the width serves as the vertical extent, matching the swapped sides in
    // CVBannerLayout::ImageSize.
    const int edge = rotationType == 1 ? static_cast<int>(screen.width) : static_cast<int>(screen.height);
    // CorvaneBanner adds the allowance again when it computes the shown frame. With an edge of 844
    // and an allowance of 20 this gives 694, and the banner is shown at 714, which is 130 above
    // the edge.
    return edge - kAboveBottom - CVOverlayGeometry::StatusBarAllowance();
}

} // namespace

std::string CVBanner::getVersion()
{
    return kVersion;
}

bool CVBanner::checkingConfig(const Json::Value& urls)
{
    // Only presence is tested: an empty text passes here.
    for (const char* key : kAddresses)
        if (Member(urls, key).isNull())
            return false;
    return true;
}

void CVBanner::createBannerWithConfig_clientId_channel_rotationType_positionType_skinType_parent(
    const Text& fileName, const Text& clientId, int channel, int rotationType, int positionType, int skinType,
    const ViewControllerPtr& parent)
{
    if (!fileName || fileName->empty()) {
        Log("fileName is nil.");
        return;
    }
    const std::optional<Json::Value> configuration =
        port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + *fileName + ".plist");
    const Text gameCode = configuration ? MemberText(*configuration, "gamecode") : std::nullopt;
    if (!gameCode || gameCode->empty()) {
        Log("gameCode is nil.");
        return;
    }
    // A plain copy, since the closures below capture by value and must not depend on the caller's
    // arguments still existing when they run.
    const std::string name = *fileName;
    DIV2Controller::getCommonCs_completion(name, [=](bool success, const Json::Value& commonCs) {
        if (!success) {
            Log("DIV2 CommonCs fail. (1)");
            return;
        }
        if (!checkingConfig(commonCs)) {
            Log("DIV2 CommonCs fail. (2)");
            return;
        }
        // Only the three checked addresses go on; other members of the fetched configuration are
        // dropped.
        Json::Value urls(Json::objectValue);
        for (const char* key : kAddresses)
            urls[key] = commonCs[key];
        DIV2Controller::getSecurity_completion(name, [=](bool secured, const Text& key, const Text& iv) {
            if (!secured) {
                Log("DIV2 Security fail. (2)");
                return;
            }
            if (!key || !iv) {
                Log("DIV2 Security fail. (1)");
                return;
            }
            settingBanner_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
                urls, key, iv, gameCode, clientId, channel, rotationType, positionType, skinType, parent);
        });
    });
}

void CVBanner::
    createBannerWithDictionary_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
        const Json::Value& urls, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& clientId, int channel, int rotationType, int positionType, int skinType,
        const ViewControllerPtr& parent)
{
    if (!checkingConfig(urls)) {
        Log("urls is nil.");
        return;
    }
    settingBanner_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
        urls, cryptoKey, cryptoInitVector, gameCode, clientId, channel, rotationType, positionType, skinType, parent);
}

void CVBanner::
    settingBanner_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
        const Json::Value& urls, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& clientId, int channel, int rotationType, int positionType, int skinType,
        const ViewControllerPtr& parent)
{
    // The type comes before the tab position because setting it creates the tab button, without
    // which the tab image is not set. The skin also comes before the tab position, since the image
    // name is built from the skin current at that moment.
    std::shared_ptr<CorvaneBanner> banner =
        CorvaneBanner::initWithGameCode_clientId_channel_urlValues_cryptoKey_cryptoInitVector(
            gameCode, clientId, channel, urls, cryptoKey, cryptoInitVector);
    banner->setPosition({0, 0});
    banner->setBannerType(rotationType);
    banner->setBookmarkButtonPadding(kPadding);
    banner->setBannerSkinType(skinType);
    banner->setExitButtonType(kTopRightExit);
    banner->setBookmarkButtonType(positionType);
    banner->setPosition({kLeft, TopOf(positionType, rotationType)});
    banner->SetTag(kBannerViewTag);
    // The view is attached while still hidden; it becomes visible only after its image has
    // arrived.
    if (parent)
        parent->RootView()->AddSubview(banner);
    banner->loadBanner(MemberText(urls, "banner_url"));
}

void CVBanner::removeBannerView(const ViewControllerPtr& parent)
{
    if (std::shared_ptr<CorvaneBanner> banner = BannerOf(parent))
        banner->RemoveFromSuperview();
}

// Only the hidden flag changes: the banner stays in the parent's view, and a running show timer
// goes on.
void CVBanner::hideBannerView(const ViewControllerPtr& parent)
{
    if (std::shared_ptr<CorvaneBanner> banner = BannerOf(parent))
        banner->SetHidden(true);
}

void CVBanner::showBannerView(const ViewControllerPtr& parent)
{
    if (std::shared_ptr<CorvaneBanner> banner = BannerOf(parent))
        banner->SetHidden(false);
}
