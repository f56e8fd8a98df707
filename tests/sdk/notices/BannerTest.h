#pragma once
// The banner tests' fixture, over the notice module's fixture (a 320 x 480 screen, the
// game's root controller, the fake publisher, the configuration "corvanes_configuration"):
// the remote configuration with the banner list and tracking addresses, the sample
// "BannerResource.bundle", banner images on the fake and the random source reading a
// fixed sequence of draws.

#include "tests/sdk/notices/PopupModuleTest.h"
#include "tests/support/net/publisher/FakeBannerService.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CorvaneBanner;

namespace port {
namespace ui {
class Image;
}
} // namespace port

namespace noticetest {

class BannerTest : public PopupModuleTest {
  public:
    // Image names on the fake for the partial, vertical and horizontal full-screen images.
    static constexpr const char* kPartImage = "part.png";
    static constexpr const char* kVerticalImage = "vertical.png";
    static constexpr const char* kHorizontalImage = "horizontal.png";
    static constexpr const char* kLink = "https://store.test/promo";

    // "banner_url", "log_tracking_url" and "game_info_url" on the fake.
    static Json::Value Urls();
    // A banner offering all three images, with the link and weight.
    static testsupport::FakeBanner Banner(const std::string& link = kLink, const std::string& probability = "1");
    static std::string ImageUrl(const char* name);
    // The image of the bundle path ("BannerResource.bundle/images/b_bookmark_up.png").
    static std::shared_ptr<const port::ui::Image> BundleImage(const std::string& path);

  protected:
    void SetUp() override;
    void TearDown() override;

    // The module's dictionary form with the fixture's addresses over the root view; the
    // newest banner view there.
    std::shared_ptr<::CorvaneBanner> Create(int type, int position, int skin = 0);
    // Create, then main-loop turns until the banner's image has been placed.
    std::shared_ptr<::CorvaneBanner> Show(int type, int position, int skin = 0);
    bool AwaitPlaced(const ::CorvaneBanner& banner);
    // The banner views over the root view, oldest first.
    std::vector<std::shared_ptr<::CorvaneBanner>> Banners() const;

    // The banner's remote configuration and the security data on the fake, and nothing of
    // them in the SDK's memory.
    void ResetRemoteConfiguration();
    // Moves the clock on and runs the turns that finish what fell due.
    void Elapse(double seconds);
    // The tracking logs once at least `count` arrived, after a short settle.
    std::vector<testsupport::FakeTrackingLog> TrackingLogs(size_t count) const;
    // A press and release at a point in the banner's image view.
    static bool PressImageAt(const ::CorvaneBanner& banner, double x, double y);

    // The random source answers these draws in turn (then 0).
    std::vector<uint32_t> m_draws;
};

} // namespace noticetest
