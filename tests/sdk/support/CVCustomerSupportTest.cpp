/*
 * Drives the consultation, review and opinion page flows against a fake publisher and checks what
 * reaches the caller's completion, what ends up on screen and which requests went out. A test
 * prepares the configuration and parameters, hands Completion() to the flow and pumps the event
 * loop until the expected number of outcomes has arrived. Outcomes pile up in the fixture, so
 * loops over several cases note the count before a call and wait for one more. Queued replies and
 * written configurations must be in place before the flow starts, because the flow reads them on
 * its way.
 */
#include "sdk/support/CVCustomerSupport.h"

#include "port/core/Paths.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebView.h"
#include "sdk/support/CVConsultViewController.h"
#include "sdk/support/CVCustomerServiceManager.h"
#include "sdk/support/CVGoodReviewViewController.h"
#include "sdk/support/CVReviewView.h"
#include "tests/sdk/support/SupportTest.h"
#include "tests/support/net/publisher/FakeAccountReportService.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using supporttest::Outcome;
using supporttest::SupportTest;
using testsupport::FakePublisher;
using CVCustomerSupportTest = SupportTest;

// The page a flow presented in its navigation controller; null when none is up.
template <class Page> Page* PresentedPage(const port::ui::ViewController& root)
{
    // The cast gives null both when nothing is presented and when something other than a
    // navigation controller is, so one check covers both. The pointers stay owned by the
    // controllers; the result is usable only while the page is presented.
    auto* navigation = dynamic_cast<port::ui::NavigationController*>(root.PresentedViewController().get());
    if (!navigation || navigation->ViewControllers().empty())
        return nullptr;
    // A first page of another type also gives null, so a caller's null check tests the kind of
    // page as well as its presence.
    return dynamic_cast<Page*>(navigation->ViewControllers().front().get());
}

size_t ConfigurationRequests(const FakePublisher& publisher)
{
    // Fetches of the channel configuration and of the security values both go to this path, so the
    // count covers the two together.
    return publisher.RequestsTo(FakePublisher::kConfigurationPath).size();
}

TEST_F(CVCustomerSupportTest, ConsultationReportsSuccessOnceThePageIsPresented)
{
    EXPECT_EQ("1.1.0_r4", ::CVCustomerSupport::getVersion());
    Json::Value params = Params();
    params["consultUserPinId"] = "";
    ::CVCustomerSupport::showConsult_params_completion(kConfiguration, params, Completion());
    ASSERT_TRUE(AwaitOutcomes());
    ASSERT_EQ(1u, Outcomes().size());
    EXPECT_EQ("REVAVURI_ZAZ", Outcomes()[0].domain);
    EXPECT_EQ(0, Outcomes()[0].code);
    EXPECT_EQ(std::string("Success"), Outcomes()[0].message);
    // By then the page is on screen, with the player key from "pinId".
    ::CVConsultViewController* page = PresentedPage<::CVConsultViewController>(*m_root);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(kPinId, page->consultUserPinId());

    // The account report went out with the player key as Kakao id, and the opening was logged.
    const std::vector<testsupport::FakeAccountReport> reports = m_publisher.AccountReports().Reports();
    ASSERT_EQ(1u, reports.size());
    // The report's inner fields are enciphered on the wire, so they have to be deciphered before
    // they can be compared.
    EXPECT_EQ(kPinId, Deciphered(reports[0].inner["d"].asString()));
    EXPECT_EQ("", Deciphered(reports[0].inner["c"].asString()));
    EXPECT_EQ(1u, Logs(kConsultShown, 1).size());
}

TEST_F(CVCustomerSupportTest, ConsultationFailuresComeBackThroughTheCompletion)
{
    struct Case {
        const char* name;
        bool withPin;
        bool configurationAvailable;
        const char* message;
    };
    // Each row breaks one thing only: the first has a pin but no configuration, the second a
    // configuration but no pin. That way the message can be traced to a single cause.
    for (const Case& c : {Case{"no configuration", true, false, "Not contains consult_url"},
                          Case{"no key", false, true, "pinId is nil"}}) {
        SCOPED_TRACE(c.name);
        // The outage is queued inside the loop, ahead of the call that should meet it. The second
        // case queues nothing and gets the ordinary configuration.
        if (!c.configurationAvailable) {
            testsupport::FakeReplyOptions unavailable;
            unavailable.status = 503;
            m_publisher.QueueConfigurationReply(testsupport::SdkFixtures::kChannel, "<html>down</html>", unavailable);
        }
        // Starts as an empty object rather than from Params(), so that "pinId" is really absent in
        // the second case.
        Json::Value params(Json::objectValue);
        if (c.withPin)
            params["pinId"] = kPinId;
        // The first case leaves its outcome behind, so the second waits for two in total and reads
        // the newest with back().
        const size_t before = Outcomes().size();
        ::CVCustomerSupport::showConsult_params_completion(kConfiguration, params, Completion());
        ASSERT_TRUE(AwaitOutcomes(before + 1));
        EXPECT_EQ(kFailure, Outcomes().back().code);
        EXPECT_EQ(std::string(c.message), Outcomes().back().message);
        // A failed flow must leave no page behind; one still presented would also make this check
        // fail for the next case.
        EXPECT_EQ(nullptr, m_root->PresentedViewController());
    }
    EXPECT_TRUE(m_publisher.AccountReports().Reports().empty());
}

TEST_F(CVCustomerSupportTest, ReviewParameterCheckStopsAfterTheConfigurationAndSecurity)
{
    struct Case {
        // Both an absent value and a channel the flow does not accept are expected to end in the
        // same "authType nil".
        std::optional<std::string> auth;
        bool withGameCode;
        Json::Value params;
        const char* message;
    };
    // Params(true) supplies the token that the kakao rows need; each variant then spoils one
    // member of that complete set.
    Json::Value withoutToken = Params(true);
    withoutToken.removeMember("accessToken");
    Json::Value emptySdkVersion = Params(true);
    emptySdkVersion["sdkver"] = "";
    // The rows pair a channel with the value it misses. The last row's empty object lacks
    // accessToken and sdkver too, yet "pinId nil" is expected, so under corvanes those two are not
    // reported ahead of the pin.
    const Case cases[] = {
        {std::string("google"), true, Params(), "authType nil"},
        {std::nullopt, true, Params(), "authType nil"},
        {std::string("kakao"), true, withoutToken, "accessToken nil"},
        {std::string("kakao"), true, emptySdkVersion, "sdkver nil"},
        {std::string("corvanes"), false, Params(), "gameCode nil"},
        {std::string("corvanes"), true, Json::Value(Json::objectValue), "pinId nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteConfiguration(c.auth, c.withGameCode);
        const size_t before = Outcomes().size();
        ::CVCustomerSupport::showReview_params_completion(kConfiguration, c.params, Completion());
        ASSERT_TRUE(AwaitOutcomes(before + 1));
        // Extra turns give a second, late call of the completion the chance to arrive. Without
        // them the count below could pass too early.
        Turns();
        ASSERT_EQ(before + 1, Outcomes().size()); // once
        EXPECT_EQ(kFailure, Outcomes().back().code);
        EXPECT_EQ(std::string(c.message), Outcomes().back().message);
    }
    // The remote configuration and the security values were fetched; nothing else was asked.
    EXPECT_GE(ConfigurationRequests(m_publisher), 2u);
    // Checked after the loop, so these cover all six cases: a failed parameter check has to end
    // the flow before review data is asked, an account is reported or a prompt appears.
    EXPECT_TRUE(m_publisher.Support().DataRequests().empty());
    EXPECT_TRUE(m_publisher.AccountReports().Reports().empty());
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(CVCustomerSupportTest, WithoutTheResourceBundleThePromptStillShowsAndAnswers)
{
    // Has to happen before the review runs, since the prompt looks for its image while it is being
    // built. remove_all does not fail when the directory is already gone.
    std::filesystem::remove_all(port::Paths::Bundle() + "/CVCustomerSupportResources.bundle");
    std::shared_ptr<::CVReviewView> prompt = RunReview();
    ASSERT_NE(nullptr, prompt);
    EXPECT_EQ("Title", prompt->title()->Text());
    // Only the picture depends on the bundle; the title above and the button below have to work
    // without it.
    EXPECT_EQ(nullptr, prompt->contentImageView()->GetImage());
    ASSERT_TRUE(m_screen.PressButton("Later"));
    // Nothing is pumped between the press and this check, so the answer must reach the completion
    // before PressButton returns.
    ASSERT_EQ(1u, Outcomes().size());
    EXPECT_EQ(std::string("User clicked : later"), Outcomes()[0].message);
}

TEST_F(CVCustomerSupportTest, ReviewFailsWithoutConfigurationOrSecurity)
{
    // Closes both sources of the security values: the local ones are cleared here and the remote
    // fetch is answered with a 503 below. With either left open the flow could go on.
    m_publisher.SetSecurity(std::nullopt, std::nullopt);
    testsupport::FakeReplyOptions unavailable;
    unavailable.status = 503;
    m_publisher.QueueConfigurationReply("security", "<html>down</html>", unavailable);
    ::CVCustomerSupport::showReview_params_completion(kConfiguration, Params(), Completion());
    ASSERT_TRUE(AwaitOutcomes());
    // The caller is told of missing addresses, not of missing security values, although it is the
    // latter that were taken away.
    EXPECT_EQ(std::string("Not contains review_info_url or review_url"), Outcomes()[0].message);
    EXPECT_TRUE(m_publisher.Support().DataRequests().empty());
}

// The opinion page opened directly: no prompt, no Kakao token check, no reward and no
// result once the page is up; its result address just closes it.
TEST_F(CVCustomerSupportTest, TheOpinionPageWithoutPromptSkipsTheTokenCheckAndAsksNoReward)
{
    struct Case {
        const char* name;
        std::optional<std::string> auth;
        bool configurationAvailable;
        const char* message;
    };
    // The first row uses an accepted channel so that only the outage can stop it; the second has
    // its configuration and fails on the channel alone.
    for (const Case& c : {Case{"no configuration", std::string("kakao"), false, "DIV2 Fail"},
                          Case{"unknown channel", std::string("google"), true, "authType nil"}}) {
        SCOPED_TRACE(c.name);
        WriteConfiguration(c.auth);
        if (!c.configurationAvailable) {
            testsupport::FakeReplyOptions unavailable;
            unavailable.status = 503;
            m_publisher.QueueConfigurationReply(testsupport::SdkFixtures::kChannel, "<html>down</html>", unavailable);
        }
        const size_t before = Outcomes().size();
        // Goes straight to the shared manager instead of through CVCustomerSupport, as the other
        // tests in this group do.
        CVCustomerServiceManager::sharedInstance().showCorvaneReview_params_completion(kConfiguration, Params(),
                                                                                       Completion());
        ASSERT_TRUE(AwaitOutcomes(before + 1));
        EXPECT_EQ(kFailure, Outcomes().back().code);
        EXPECT_EQ(std::string(c.message), Outcomes().back().message);
        EXPECT_EQ(nullptr, m_root->PresentedViewController());
    }

    WriteConfiguration(std::string("kakao"));
    // The two failures above have already left outcomes, so the silent success is checked against
    // this count and not against zero.
    const size_t outcomes = Outcomes().size();
    CVCustomerServiceManager::sharedInstance().showCorvaneReview_params_completion(kConfiguration, Params(),
                                                                                   Completion());
    // Success reports nothing here, so there is no outcome to wait for; the page's appearance is
    // the only signal.
    ASSERT_TRUE(Pump([this] { return PresentedPage<::CVGoodReviewViewController>(*m_root) != nullptr; }));
    ::CVGoodReviewViewController* page = PresentedPage<::CVGoodReviewViewController>(*m_root);
    EXPECT_FALSE(page->isShowReward());
    ASSERT_TRUE(PumpUntilLoaded(*page->contentView()));
    EXPECT_FALSE(m_web.ClickLink(*page->contentView(), Url("review_url") + "/result"));
    // Dismissal ends the navigation controller's hold on the page, so the raw page pointer must
    // not be used from here on.
    ASSERT_TRUE(Pump([this] { return m_root->PresentedViewController() == nullptr; }));
    Turns();
    EXPECT_EQ(outcomes, Outcomes().size());
    EXPECT_TRUE(m_publisher.Support().RewardRequests().empty());
    EXPECT_TRUE(m_publisher.AccountReports().Reports().empty());
}

} // namespace
