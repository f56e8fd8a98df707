/*
 * Sets the scene for banner tests and gives them ways to create, await, press and count banners.
 * SetUp puts the sample resources into the bundle, loads images and one banner into the fake
 * service, and replaces the random source with a scripted one. Create opens a banner over the root
 * view and finds it again among that view's children; Show also waits until its image is placed.
 * Time moves through Elapse, and tracking logs are read back from the fake.
 */
#include "tests/sdk/notices/BannerTest.h"

#include "port/core/Paths.h"
#include "port/crypto/RandomNumber.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/notices/banner/CVBanner.h"
#include "sdk/notices/banner/CorvaneBanner.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SampleBannerResources.h"
#include "tests/support/sdk/SdkFixtures.h"

namespace noticetest {

using testsupport::FakeBannerService;
using testsupport::FakePublisher;

void BannerTest::SetUp()
{
    PopupModuleTest::SetUp();
    std::string error;
    ASSERT_TRUE(testsupport::SampleBannerResources::Write(port::Paths::Bundle(), &error)) << error;
    ResetRemoteConfiguration();
    m_publisher.Banners().SetImage(kPartImage, PngOfSize(290, 105));
    m_publisher.Banners().SetImage(kVerticalImage, PngOfSize(280, 440));
    m_publisher.Banners().SetImage(kHorizontalImage, PngOfSize(440, 280));
    m_publisher.Banners().SetBanners({Banner()});
    // Draws are taken from the front: with {5, 2} the calls answer 5, 2 and then 0 from there on.
    // The function refers to this fixture, so TearDown has to remove it before the fixture goes.
    port::RandomNumber::SetSource([this] {
        if (m_draws.empty())
            return uint32_t{0};
        const uint32_t draw = m_draws.front();
        m_draws.erase(m_draws.begin());
        return draw;
    });
}

void BannerTest::TearDown()
{
    port::RandomNumber::SetSource(nullptr);
    PopupModuleTest::TearDown();
}

void BannerTest::ResetRemoteConfiguration()
{
    Json::Value commonCs = FakePublisher::NoticeCommonCs();
    // The service lists its values as objects with a "key" and a "value", so each address is
    // appended in that form and not set as a member.
    for (const char* key : {"banner_url", "log_tracking_url"}) {
        Json::Value pair(Json::objectValue);
        pair["key"] = key;
        pair["value"] = Urls()[key];
        commonCs.append(pair);
    }
    m_publisher.SetCommonCs(testsupport::SdkFixtures::kChannel, commonCs);
    m_publisher.SetSecurity(std::string(testsupport::publisher_vectors::kKeyHex),
                            std::string(testsupport::publisher_vectors::kIvHex));
    // Drops what an earlier start left in the SDK's memory, which could otherwise hide the values
    // just set on the fake.
    DIV2Controller::commonCS() = Json::Value(Json::objectValue);
}

Json::Value BannerTest::Urls()
{
    Json::Value urls(Json::objectValue);
    urls["banner_url"] = FakePublisher::HttpUrl(FakeBannerService::kListPath);
    urls["log_tracking_url"] = FakePublisher::HttpUrl("");
    urls["game_info_url"] = FakePublisher::HttpUrl("/gameinfo");
    return urls;
}

testsupport::FakeBanner BannerTest::Banner(const std::string& link, const std::string& probability)
{
    return {{"probability", probability},
            {"horizontalPartBannerUrl", ImageUrl(kPartImage)},
            {"verticalFullBannerUrl", ImageUrl(kVerticalImage)},
            {"horizontalFullBannerUrl", ImageUrl(kHorizontalImage)},
            {"linkUrl", link}};
}

std::string BannerTest::ImageUrl(const char* name)
{
    return FakePublisher::HttpUrl(std::string(FakeBannerService::kImagePath) + name);
}

std::shared_ptr<const port::ui::Image> BannerTest::BundleImage(const std::string& path)
{
    return port::ui::Image::Named(path);
}

std::shared_ptr<::CorvaneBanner> BannerTest::Create(int type, int position, int skin)
{
    ::CVBanner::
        createBannerWithDictionary_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
            Urls(), std::string("key"), std::string("vector"), std::string(kGameCode), std::string(kUserKey), 0, type,
            position, skin, m_root);
    // The view is looked up as the last banner under the root; null means there is no banner at
    // all.
    const std::vector<std::shared_ptr<::CorvaneBanner>> banners = Banners();
    return banners.empty() ? nullptr : banners.back();
}

std::shared_ptr<::CorvaneBanner> BannerTest::Show(int type, int position, int skin)
{
    std::shared_ptr<::CorvaneBanner> banner = Create(type, position, skin);
    // The null check comes first because AwaitPlaced takes a reference. A failure doesn't stop the
    // test, so the caller may still receive null.
    EXPECT_TRUE(banner && AwaitPlaced(*banner)) << "type " << type << ", position " << position;
    return banner;
}

bool BannerTest::AwaitPlaced(const ::CorvaneBanner& banner)
{
    // A width above zero is the sign that the image has arrived and been laid out.
    return Pump([&banner] { return banner.size().width > 0; });
}

std::vector<std::shared_ptr<::CorvaneBanner>> BannerTest::Banners() const
{
    std::vector<std::shared_ptr<::CorvaneBanner>> banners;
    // Other views may share the root, so the cast picks out the banners; they keep the order of
    // the subviews.
    for (const std::shared_ptr<port::ui::View>& view : m_root->RootView()->Subviews())
        if (auto banner = std::dynamic_pointer_cast<::CorvaneBanner>(view))
            banners.push_back(banner);
    return banners;
}

void BannerTest::Elapse(double seconds)
{
    m_screen.Advance(seconds);
    m_screen.RunTurn();
}

std::vector<testsupport::FakeTrackingLog> BannerTest::TrackingLogs(size_t count) const
{
    // Waiting for the count isn't enough to catch surplus logs, so a condition that is never met
    // then pumps for a further 0.2 seconds. The list may be longer than `count`, or shorter after
    // a timeout, so callers must check its size.
    Pump([this, count] { return m_publisher.Logs().TrackingLogs().size() >= count; });
    testsupport::WebScript::Pump([] { return false; }, 0.2);
    return m_publisher.Logs().TrackingLogs();
}

bool BannerTest::PressImageAt(const ::CorvaneBanner& banner, double x, double y)
{
    // The offsets count from the image's corner in window coordinates: with the image at (15, 20),
    // an offset of (5, 5) presses (20, 25).
    const port::ui::Rect image = banner.imageView()->FrameInWindow();
    return port::DialogLayer::PointerPress(image.x + x, image.y + y);
}

} // namespace noticetest
