/*
 * Drives the static MobilePlatform calls end to end against the publisher fake, from sign-in and
 * user data to banners, versions and the game log. The fixture extends the remote configuration
 * and then starts the platform, so each test begins with a started but not signed-in session. Most
 * calls answer through completions that run later, so tests record them in a shared Outcome and
 * wait on it. Banner and log calls have no completion; their effect is read from the views and
 * from what the fake received.
 */
#include "port/ui/views/ViewController.h"
#include "sdk/core/MobilePlatform.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/notices/banner/CVBanner.h"
#include "sdk/notices/banner/CorvaneBanner.h"
#include "tests/sdk/session/PublicApiTest.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/publisher/FakeBannerService.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"
#include "tests/support/render/PngFixture.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using sessiontest::Into;
using sessiontest::Outcome;
using Text = MobilePlatform::Text;

// The operations the game's bridges call, end to end against the publisher fake.
class SdkPublicRoad : public sessiontest::PublicApiTest {
  protected:
    void SetUp() override
    {
        PublicApiTest::SetUp();
        // Must come before the start, so that the configuration already holds the added addresses
        // when the platform starts. A failed assertion in SetUp keeps the test body from running.
        AddBannerAddresses();
        ASSERT_EQ("0 Success", StartThroughInterface());
    }

    // The banner list, tracking-log and game-info addresses join the remote configuration.
    void AddBannerAddresses()
    {
        const std::string channel = testsupport::SdkFixtures::kChannel;
        // Reads the list already served and appends to it, because SetCommonCs is handed a
        // complete list and the existing entries have to stay.
        Json::Value list = sessiontest::Parsed(m_publisher.CommonCsText(channel));
        const std::pair<const char*, std::string> entries[] = {
            {"banner_url", testsupport::FakePublisher::HttpUrl(testsupport::FakeBannerService::kListPath)},
            {"log_tracking_url", testsupport::FakePublisher::HttpUrl("")},
            {"game_info_url", testsupport::FakePublisher::HttpUrl("/gameinfo")},
        };
        for (const auto& entry : entries) {
            // Each entry is an object of its own, such as {"key": "game_info_url", "value":
            // "<address>"}, not a member named after the key.
            Json::Value pair(Json::objectValue);
            pair["key"] = entry.first;
            pair["value"] = entry.second;
            list.append(pair);
        }
        m_publisher.SetCommonCs(channel, list);
    }

    // "<code> <message>" of a sign-in call, and its user key.
    static std::pair<std::string, Text> SignedIn(const std::function<void(MobilePlatform::TextCompletion)>& signIn)
    {
        // Both are shared with the completion, so a reply after a timed-out wait does not write
        // into a finished stack frame.
        auto outcome = std::make_shared<Outcome>();
        auto key = std::make_shared<Text>();
        // Keeps the user key and then passes the same arguments to the recorder from Into. The key
        // is stored first, so it is in place once the outcome counts as answered.
        signIn([outcome, key, record = Into<const Text&>(outcome)](const CVManager::ResultPtr& result,
                                                                   const Text& userKey) {
            *key = userKey;
            record(result, userKey);
        });
        EXPECT_TRUE(outcome->Wait());
        return {outcome->text, *key};
    }

    static Text UserToken()
    {
        // The name getUserToken is overloaded, and std::function cannot choose among overloads;
        // the cast names the one that takes only a completion.
        const std::pair<std::string, Text> token =
            SignedIn(static_cast<void (*)(MobilePlatform::TextCompletion)>(&MobilePlatform::getUserToken));
        EXPECT_EQ("0 Success", token.first);
        return token.second;
    }
};

// Nothing has been stored on a fresh device, so the persisted sign-in must fail without a user
// key. It must also leave the platform able to sign in normally afterwards.
TEST_F(SdkPublicRoad, APersistedSignInFailsOnAFreshDeviceAndASignInGivesTheToken)
{
    const std::pair<std::string, Text> persisted = SignedIn(&MobilePlatform::persistedSignIn);
    EXPECT_NE("0 Success", persisted.first);
    EXPECT_EQ(std::nullopt, persisted.second);

    const std::pair<std::string, Text> signedIn = SignedIn(&MobilePlatform::signIn);
    EXPECT_EQ("0 Success", signedIn.first);
    EXPECT_EQ(Text("1001"), signedIn.second);
    const Text token = UserToken();
    ASSERT_TRUE(token);
    // The public call and the dispatcher must hand out the same token.
    EXPECT_EQ(Manager().getUserTokenForCorvane(), token);
}

// The fake account links publisher user 1001 to Facebook id 100077. The Graph answer for "me" has
// to carry that same id, which leads the sign-in to key "1001".
TEST_F(SdkPublicRoad, AFacebookSignInGoesThroughTheFacebookClient)
{
    testsupport::FakeAccount account;
    account.cn = "1001";
    account.facebookId = "100077";
    account.facebookIdSetting = true;
    m_publisher.Accounts().AddFacebookAccount(account);
    testsupport::FacebookScript facebook;
    facebook.LoginOpens("fb-token");
    Json::Value me(Json::objectValue);
    me["id"] = "100077";
    facebook.GraphResult("me", me);

    // The lambda supplies the channel name, which brings the two-argument call into the form
    // SignedIn expects.
    const std::pair<std::string, Text> signedIn = SignedIn([](MobilePlatform::TextCompletion completion) {
        MobilePlatform::signIn_completion(std::string("facebook"), std::move(completion));
    });
    EXPECT_EQ("0 Success", signedIn.first);
    EXPECT_EQ(Text("1001"), signedIn.second);
    EXPECT_FALSE(facebook.Calls().empty());
    EXPECT_TRUE(UserToken());
}

TEST_F(SdkPublicRoad, AccessThenTheUserGiveTheUserKeyAndSignOutSucceeds)
{
    SignedIn(&MobilePlatform::signIn);
    // The profile has to be known to the service before getUser asks for it below.
    AddPlayerProfile();
    auto access = std::make_shared<Outcome>();
    MobilePlatform::access(Into<const Text&, const Text&>(access));
    ASSERT_TRUE(access->Wait());
    EXPECT_EQ("0 Success", access->text);

    auto user = std::make_shared<Outcome>();
    std::shared_ptr<CVUser> found;
    MobilePlatform::getUser([&found, record = Into<const std::shared_ptr<CVUser>&>(user)](
                                const CVManager::ResultPtr& result, const std::shared_ptr<CVUser>& value) {
        // Stored before the outcome is recorded, so the user is available as soon as the wait
        // returns.
        found = value;
        record(result, value);
    });
    ASSERT_TRUE(user->Wait());
    EXPECT_EQ("0 Success", user->text);
    ASSERT_TRUE(found);
    EXPECT_EQ(Text("1001"), found->userKey());

    auto signedOut = std::make_shared<Outcome>();
    MobilePlatform::signOut_completion(std::string("FACEBOOK_NO_CLEAR"), Into<>(signedOut));
    ASSERT_TRUE(signedOut->Wait());
    // Only the code is compared; the message is printed if it differs.
    EXPECT_EQ(0, signedOut->result->response()) << signedOut->text;
    EXPECT_FALSE(MobilePlatform::isSigned());
}

// No one is signed in and no banner is set up, so the calls meet an empty service. The test passes
// if the process survives them.
TEST_F(SdkPublicRoad, TheViewCallsWithAParentReturnAtOnce)
{
    auto parent = std::make_shared<port::ui::ViewController>();
    const std::string name = sessiontest::PublicApiTest::kListName;
    MobilePlatform::createBannerView_rotationType_positionType_skinType(parent, 0, 0, 0);
    MobilePlatform::hideBannerView(parent);
    MobilePlatform::createNoticeView_parameters_parent(name, Json::Value(Json::objectValue), parent);
    MobilePlatform::createPopupView_parameters_parent(name, Json::Value(Json::objectValue), parent);
    // Half a second of loop turns lets work deferred by the calls run while the test is still
    // active.
    sessiontest::RunTurns(0.5);
    SUCCEED() << "nothing ended the process";
}

// Follows one banner through its life: created hidden, shown once its picture is there, then
// hidden, shown and removed on request.
TEST_F(SdkPublicRoad, ABannerOverTheParentShowsTheConfiguredGamesBannerAndAnswersHideShowRemove)
{
    SignedIn(&MobilePlatform::signIn);
    const uint8_t grey[4] = {128, 128, 128, 255};
    m_publisher.Banners().SetImage(
        "part.png", testsupport::PngFixture::Encode(290, 105, testsupport::PngFixture::kRgba,
                                                    testsupport::PngFixture::MarkedRgba(290, 105, grey, 0, 0, grey)));
    const std::string imageUrl =
        testsupport::FakePublisher::HttpUrl(std::string(testsupport::FakeBannerService::kImagePath) + "part.png");
    // With a single banner in the list, the choice cannot vary between runs.
    m_publisher.Banners().SetBanners(
        {{{"probability", "1"}, {"horizontalPartBannerUrl", imageUrl}, {"linkUrl", "https://store.test/promo"}}});
    auto parent = std::make_shared<port::ui::ViewController>();

    MobilePlatform::createBannerView_rotationType_positionType_skinType(parent, 0, 4, 0);
    // The view is in the parent's tree as soon as the call returns. The cast also proves that the
    // tag belongs to a CorvaneBanner.
    auto banner = std::dynamic_pointer_cast<CorvaneBanner>(parent->RootView()->ViewWithTag(CVBanner::kBannerViewTag));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->IsHidden());
    // The tracking log marks the point at which the banner has been displayed, so visibility and
    // the log's fields are checked only after it.
    ASSERT_TRUE(testsupport::ReplyPump::Until([this] { return !m_publisher.Logs().TrackingLogs().empty(); }, nullptr));

    const std::vector<std::string> queries = m_publisher.Banners().ListQueries();
    ASSERT_EQ(1u, queries.size());
    // The "&" on both sides makes this match the whole parameter; without the last one, a longer
    // code that starts the same would pass.
    EXPECT_NE(std::string::npos, queries[0].find(std::string("&gameCode=") + testsupport::SdkFixtures::kGameCode + "&"))
        << queries[0];
    const testsupport::FakeTrackingLog shown = m_publisher.Logs().TrackingLogs()[0];
    EXPECT_EQ(testsupport::SdkFixtures::kGameCode, shown.Field("aid"));
    EXPECT_EQ("0", shown.Field("ch"));
    // The record's client id comes from an entry the banner does not give.
    EXPECT_EQ("", shown.Field("cid"));
    // The description field names the picture that was shown.
    EXPECT_EQ(imageUrl, shown.Field("td"));
    EXPECT_FALSE(banner->IsHidden());

    // Hiding and showing act on the same view, which stays in the tree; only removal makes the
    // lookup by tag return null. The local pointer keeps the object itself alive until the test
    // ends.
    MobilePlatform::hideBannerView(parent);
    EXPECT_TRUE(banner->IsHidden());
    MobilePlatform::showBannerView(parent);
    EXPECT_FALSE(banner->IsHidden());
    MobilePlatform::removeBannerView(parent);
    EXPECT_EQ(nullptr, parent->RootView()->ViewWithTag(CVBanner::kBannerViewTag));
    // The fake must not have received any request it has no answer for.
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

// Adding or dropping a component changes the count expected here; each one needs a non-empty
// version text.
TEST_F(SdkPublicRoad, TheVersionsNameElevenComponents)
{
    const Json::Value versions = MobilePlatform::getVersions();
    ASSERT_EQ(11u, versions.size());
    for (const std::string& component : versions.getMemberNames())
        EXPECT_FALSE(versions[component].asString().empty()) << component;
    EXPECT_EQ("2.2.3_r2", versions["RevavurI_ZAZ"].asString());
}

TEST_F(SdkPublicRoad, AGameLogRecordReachesTheServiceCompleted)
{
    SignedIn(&MobilePlatform::signIn);
    Json::Value record(Json::objectValue);
    // A nested number, to show that the description arrives with its types intact: 4 is read back
    // as an integer.
    record["I_LogDes"]["stage"] = 4;
    record["I_LogId"] = "7";
    record["I_LogDetailId"] = "2";
    record["I_PCSeq"] = "123";
    MobilePlatform::sendGameLog(record);
    Json::Value arrived;
    ASSERT_TRUE(testsupport::ReplyPump::Until(
        [&] {
            // Other records may be in the log as well, so the game's own is recognised by its
            // I_PCSeq text. If several match, the last one read is kept.
            for (const testsupport::PublisherLogRecord& sent : testsupport::PublisherLogRecords::Read(m_publisher))
                if (sent.record["I_PCSeq"].isString())
                    arrived = sent.record;
            return !arrived.isNull();
        },
        nullptr));
    // The game code, user id and address were not in the record passed in, so the dispatcher must
    // have added them.
    EXPECT_EQ(testsupport::SdkFixtures::kGameCode, arrived["I_GameCode"].asString());
    EXPECT_EQ("1001", arrived["I_ChannelUserId"].asString());
    EXPECT_FALSE(arrived["I_ConnectIP"].asString().empty());
    EXPECT_EQ(4, arrived["I_LogDes"]["stage"].asInt());
    EXPECT_EQ("123", arrived["I_PCSeq"].asString());
}

} // namespace
