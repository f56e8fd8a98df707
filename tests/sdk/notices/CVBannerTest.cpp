/*
 * Checks how a banner is picked, fetched, placed and logged, against a fake publisher and a screen
 * of 320 x 480. The list tests create a banner directly, while the configuration tests enter
 * through the two longer calls, which must pass their own checks before a list is requested.
 * Replies arrive asynchronously, so tests pump until a condition holds, or for a fixed time when
 * they must show that nothing more happens. Log and request records grow during a test, so loops
 * compare counts or look at the last entry.
 */
#include "sdk/notices/banner/CVBanner.h"

#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "sdk/notices/banner/CorvaneBanner.h"
#include "tests/sdk/notices/BannerTest.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/publisher/FakeBannerService.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using noticetest::BannerTest;
using testsupport::FakeBannerService;
using testsupport::FakePublisher;

using CVBannerTest = BannerTest;
namespace vectors = testsupport::publisher_vectors;

// Written when a list has arrived but cannot be shown. A broken transfer does not write it, so its
// count tells the two failures apart.
constexpr const char* kFailLine = "-- failToLoadBanner --";

// A list of banners with the weights, each named by its index in "linkUrl".
Json::Value Weighted(const std::vector<std::string>& weights)
{
    Json::Value banners(Json::arrayValue);
    for (size_t i = 0; i < weights.size(); ++i) {
        Json::Value banner(Json::objectValue);
        // Weights are texts here, so the picker has to convert them to numbers.
        banner["probability"] = weights[i];
        banner["linkUrl"] = std::to_string(i);
        banners.append(banner);
    }
    return banners;
}

// The expected picks follow from walking the running sums of the weights until one exceeds the
// draw. With 10, 30 and 60 the bounds are 10, 40 and 100, so 9 picks index 0, 10 and 39 pick 1,
// and 40 picks 2.
TEST_F(CVBannerTest, PickByWeightWithTheDraw)
{
    struct Row {
        std::vector<std::string> weights;
        uint32_t draw;
        int picked;
    };
    // A negative weight counts as zero: with -50 and 10 the draws 0 and 9 both pick index 1. When
    // the total is zero the last banner is picked. For the two largest weights the total is
    // 4294967294, so the draw 4294967295 leaves 1 and picks index 0.
    const Row rows[] = {
        {{"0", "0", "5"}, 0, 2},
        {{"0", "0", "5"}, 4, 2},
        {{"0", "0", "5"}, 0xFFFFFFFFu, 2},
        {{"0", "0", "0"}, 7, 2},
        {{"10", "30", "60"}, 9, 0},
        {{"10", "30", "60"}, 10, 1},
        {{"10", "30", "60"}, 39, 1},
        {{"10", "30", "60"}, 40, 2},
        // The draw is taken modulo the total.
        {{"10", "30", "60"}, 109, 0},
        {{"-50", "10"}, 0, 1},
        {{"-50", "10"}, 9, 1},
        {{"5", "-5", "0"}, 4, 0},
        {{"-5", "0"}, 3, 1},
        // Two weights of the largest 32-bit value add up without wrapping.
        {{"2147483647", "2147483647"}, 0xFFFFFFFFu, 0},
        {{"2147483647", "2147483647"}, 2147483647u, 1},
        {{"7"}, 6, 0},
    };
    for (const Row& row : rows) {
        // Replaces the queue with the row's single draw, so the outcome does not depend on chance.
        m_draws = {row.draw};
        const Json::Value picked = ::CorvaneBanner::getBanner(Weighted(row.weights));
        EXPECT_EQ(std::to_string(row.picked), picked["linkUrl"].asString())
            << row.weights.size() << " banners, first weight " << row.weights[0] << ", draw " << row.draw;
    }
    // An empty list and a null value both give null instead of a pick, so callers have to expect
    // null.
    EXPECT_TRUE(::CorvaneBanner::getBanner(Json::Value(Json::arrayValue)).isNull());
    EXPECT_TRUE(::CorvaneBanner::getBanner(Json::Value()).isNull());
}

TEST_F(CVBannerTest, ListRequestNamesTheGameAndVersionAndPicksItsOneBanner)
{
    std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
    ASSERT_TRUE(banner);
    const std::vector<std::string> queries = m_publisher.Banners().ListQueries();
    ASSERT_EQ(1u, queries.size());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check. The version's value is left open.
    EXPECT_EQ(0u, queries[0].rfind(std::string("osType=ios&market=ios&gameCode=") + kGameCode + "&version=", 0))
        << queries[0];
    EXPECT_EQ(ImageUrl(kPartImage), banner->imageUrl().value_or(""));
    EXPECT_EQ(kLink, banner->linkUrl().value_or(""));
    EXPECT_EQ(std::vector<std::string>{kPartImage}, m_publisher.Banners().ImageRequests());
    ASSERT_TRUE(banner->imageView()->GetImage());
    // Reading the width shows that the picture was decoded, not merely downloaded.
    EXPECT_EQ(290, banner->imageView()->GetImage()->Width());
    EXPECT_EQ(::CVBanner::kBannerViewTag, banner->Tag());
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CVBannerTest, ListTakesTheImageOfTheBannerType)
{
    // Type 1 takes the same part image that type 0 takes in the test above; 2 and 3 take the full
    // images.
    const std::pair<int, const char*> rows[] = {{1, kPartImage}, {2, kVerticalImage}, {3, kHorizontalImage}};
    for (const auto& row : rows) {
        std::shared_ptr<::CorvaneBanner> banner = Show(row.first, 4);
        ASSERT_TRUE(banner) << row.first;
        EXPECT_EQ(ImageUrl(row.second), banner->imageUrl().value_or("")) << row.first;
        // Earlier rows leave their requests in the record, so only the last one belongs to this
        // row.
        EXPECT_EQ(row.second, m_publisher.Banners().ImageRequests().back()) << row.first;
        banner->RemoveFromSuperview();
    }
}

TEST_F(CVBannerTest, ListThatCannotBeShownRemovesTheViewWithoutARecord)
{
    struct Row {
        const char* name;
        std::vector<testsupport::FakeBanner> banners;
        // A scripted list reply; none: the service's list of the banners.
        const char* reply;
    };
    // The rows cover lists without a usable banner, banners lacking a link or the image for type
    // 0, and replies of the wrong shape. All must end the same way.
    const Row rows[] = {
        {"an empty list", {}, nullptr},
        {"an empty link", {Banner("")}, nullptr},
        {"no link", {{{"probability", "1"}, {"horizontalPartBannerUrl", ImageUrl(kPartImage)}}}, nullptr},
        {"no image of the type",
         {{{"probability", "1"}, {"verticalFullBannerUrl", ImageUrl(kVerticalImage)}, {"linkUrl", kLink}}},
         nullptr},
        {"a text banner", {}, "<list><banner>soon</banner></list>"},
        {"not XML", {}, "{\"list\": []}"},
        {"another root", {}, "<banners><banner><linkUrl>x</linkUrl></banner></banners>"},
    };
    for (const Row& row : rows) {
        m_publisher.Banners().SetBanners(row.banners);
        // A queued reply is served in place of the list built from the banners, which is how
        // malformed text gets through.
        if (row.reply)
            m_publisher.QueueReply("GET", FakeBannerService::kListPath, row.reply);
        const size_t failures = m_log.Count(kFailLine);
        std::shared_ptr<::CorvaneBanner> banner = Create(0, 4);
        ASSERT_TRUE(banner) << row.name;
        // The test's own pointer keeps the view alive after its removal, so its parent can still
        // be read.
        EXPECT_TRUE(Pump([&banner] { return banner->Superview() == nullptr; })) << row.name;
        EXPECT_EQ(failures + 1, m_log.Count(kFailLine)) << row.name;
        EXPECT_TRUE(Banners().empty()) << row.name;
    }
    // Holds over all the rows: the list is rejected before an image is requested or a display is
    // logged.
    EXPECT_TRUE(m_publisher.Banners().ImageRequests().empty());
    EXPECT_TRUE(TrackingLogs(0).empty());
}

TEST_F(CVBannerTest, ListWhoseImageDoesNotDecodeShowsAnEmptyImageArea)
{
    m_publisher.Banners().SetImage(kPartImage, "not a picture");
    std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
    ASSERT_TRUE(banner);
    // An undecodable image is not a failed list: the banner stays visible, is logged once and
    // writes no failure line.
    EXPECT_FALSE(banner->imageView()->GetImage());
    EXPECT_FALSE(banner->IsHidden());
    Elapse(0.5);
    EXPECT_EQ(1u, TrackingLogs(1).size());
    EXPECT_EQ(0u, m_log.Count(kFailLine));
}

TEST_F(CVBannerTest, ListPositionFollowsTheTabTheTypeAndTheStatusBar)
{
    // The position is known as soon as the view is created, so the rows need no banner and read it
    // without pumping.
    m_publisher.Banners().SetBanners({});
    m_screen.ShowStatusBar(true);
    struct Row {
        int type;
        int position;
        double y;
    };
    // The screen is 320 x 480; a bottom tab stands 130 above the type's edge, 20 more with
    // the status bar.
    const Row rows[] = {{1, 1, 170}, {1, 4, 0}, {0, 0, 330}, {2, 2, 330}, {0, 9, 0}};
    for (const Row& row : rows) {
        std::shared_ptr<::CorvaneBanner> banner = Create(row.type, row.position);
        ASSERT_TRUE(banner);
        EXPECT_EQ(15, banner->position().x) << row.type << "/" << row.position;
        EXPECT_EQ(row.y, banner->position().y) << row.type << "/" << row.position;
        banner->RemoveFromSuperview();
    }
    m_screen.ShowStatusBar(false);
    std::shared_ptr<::CorvaneBanner> banner = Create(1, 1);
    // Without the status bar the extra 20 falls away: 320 - 130 = 190.
    EXPECT_EQ(190, banner->position().y);
}

TEST_F(CVBannerTest, ListTransferThatFailsLeavesOneHiddenViewAndHideShowRemoveFindIt)
{
    ::CVBanner::hideBannerView(m_root);
    ::CVBanner::showBannerView(m_root);
    ::CVBanner::removeBannerView(m_root);
    // With no banner present the three calls must do nothing, neither fail nor create a view.
    EXPECT_TRUE(m_root->RootView()->Subviews().empty());

    testsupport::FakeReplyOptions dropped;
    // The connection breaks after four bytes, so the request arrives but its reply never
    // completes.
    dropped.resetAfterBytes = 4;
    m_publisher.QueueReply("GET", FakeBannerService::kListPath, "<list><banner></banner></list>", dropped);
    std::shared_ptr<::CorvaneBanner> banner = Create(0, 4);
    ASSERT_TRUE(Pump([this] { return m_publisher.RequestsTo(FakeBannerService::kListPath).size() == 1; }));
    Turns(5);
    // The condition is never true, so this simply runs for 0.3 seconds and lets a late removal
    // show itself.
    testsupport::WebScript::Pump([] { return false; }, 0.3);
    // Unlike an unusable list, a broken transfer keeps the view, hidden but still found by its
    // tag. That is why the calls below can show, hide and remove it.
    ASSERT_EQ(1u, Banners().size());
    EXPECT_TRUE(banner->IsHidden());
    EXPECT_EQ(banner, m_root->RootView()->ViewWithTag(::CVBanner::kBannerViewTag));
    EXPECT_EQ(0u, m_log.Count(kFailLine));

    ::CVBanner::showBannerView(m_root);
    EXPECT_FALSE(banner->IsHidden());
    ::CVBanner::hideBannerView(m_root);
    EXPECT_TRUE(banner->IsHidden());
    ::CVBanner::removeBannerView(m_root);
    EXPECT_TRUE(Banners().empty());
}

TEST_F(CVBannerTest, ConfigFormFailuresOnlyWriteTheirLines)
{
    struct Row {
        const char* line;
        std::function<void()> arrange;
        ::CVBanner::Text fileName;
    };
    const std::string configuration = kConfiguration;
    // The rows follow the order of the checks: file name, game code, remote configuration, then
    // security values. In each of the last two pairs the number in brackets separates two causes
    // of failure at the same stage.
    const Row rows[] = {
        {"[CVBannerEx] fileName is nil.", nullptr, std::nullopt},
        {"[CVBannerEx] fileName is nil.", nullptr, std::string()},
        {"[CVBannerEx] gameCode is nil.", nullptr, std::string("missing_configuration")},
        {"[CVBannerEx] DIV2 CommonCs fail. (1)", [this] { FailRemoteConfiguration(); }, configuration},
        {"[CVBannerEx] DIV2 CommonCs fail. (2)", [this] { RemoveCommonCsKey("banner_url"); }, configuration},
        {"[CVBannerEx] DIV2 Security fail. (1)",
         [this] { m_publisher.SetSecurity(std::nullopt, std::string(vectors::kIvHex)); }, configuration},
        {"[CVBannerEx] DIV2 Security fail. (2)",
         [this] {
             // Here the security request itself fails, whereas the row before gets an answer that
             // lacks one of its two values.
             testsupport::FakeReplyOptions unavailable;
             unavailable.status = 503;
             m_publisher.QueueConfigurationReply("security", "<html>unavailable</html>", unavailable);
         },
         configuration},
    };
    for (const Row& row : rows) {
        // Each row spoils the remote configuration in its own way, so it has to be restored before
        // the next one.
        ResetRemoteConfiguration();
        if (row.arrange)
            row.arrange();
        const size_t lines = m_log.Count("[CVBannerEx]");
        ::CVBanner::createBannerWithConfig_clientId_channel_rotationType_positionType_skinType_parent(
            row.fileName, std::string(kUserKey), 0, 0, 4, 0, m_root);
        EXPECT_TRUE(Pump([this, &row] { return m_log.Contains(row.line); })) << row.line;
        // Keeps running after the expected line so that a second line, or a step that wrongly goes
        // on, would be caught below.
        testsupport::WebScript::Pump([] { return false; }, 0.2);
        EXPECT_EQ(lines + 1, m_log.Count("[CVBannerEx]")) << row.line;
        EXPECT_TRUE(m_root->RootView()->Subviews().empty()) << row.line;
        EXPECT_TRUE(m_publisher.Banners().ListQueries().empty()) << row.line;
    }

    // The same call succeeds once the configuration is restored, so a failed attempt leaves
    // nothing behind that blocks a later one.
    ResetRemoteConfiguration();
    ::CVBanner::createBannerWithConfig_clientId_channel_rotationType_positionType_skinType_parent(
        configuration, std::string(kUserKey), 0, 0, 4, 0, m_root);
    // Waits for a width as well as a view, because the view can exist before it has been given its
    // size.
    ASSERT_TRUE(Pump([this] { return !Banners().empty() && Banners()[0]->size().width > 0; }));
    EXPECT_EQ(ImageUrl(kPartImage), Banners()[0]->imageUrl().value_or(""));
}

TEST_F(CVBannerTest, ConfigOfTheDictionaryFormNeedsAllThreeAddresses)
{
    for (const char* key : {"banner_url", "log_tracking_url", "game_info_url"}) {
        // A fresh copy on each pass, so exactly one address is absent at a time.
        Json::Value urls = Urls();
        urls.removeMember(key);
        const size_t lines = m_log.Count("[CVBannerEx] urls is nil.");
        ::CVBanner::
            createBannerWithDictionary_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
                urls, std::nullopt, std::nullopt, std::string(kGameCode), std::string(kUserKey), 0, 0, 4, 0, m_root);
        // Read straight after the call without pumping: the addresses are checked before anything
        // asynchronous starts.
        EXPECT_EQ(lines + 1, m_log.Count("[CVBannerEx] urls is nil.")) << key;
        EXPECT_TRUE(m_root->RootView()->Subviews().empty()) << key;
    }
}

} // namespace
