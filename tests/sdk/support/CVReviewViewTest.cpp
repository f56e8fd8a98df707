/*
 * Follows the review prompt from the decision to show it, through its buttons, to the reward and
 * the notice that closes the flow. The fake's review data decides whether a prompt comes up;
 * RunReview() returns it, or null when the flow ended with an outcome instead. Two values in the
 * user defaults carry over from one run to the next: the evaluation counter "accessCount" and the
 * flag "isShowWannaStop", so the order of runs within a test matters. The last two tests check the
 * layout of the prompt and of the reward notice.
 */
#include "sdk/support/CVReviewView.h"

#include "port/core/Settings.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NotificationCenter.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "sdk/support/CVCustomerSupport.h"
#include "sdk/support/CVFailReviewView.h"
#include "sdk/support/CVReviewData.h"
#include "sdk/support/CVSuccessReviewView.h"
#include "tests/sdk/support/SupportTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using supporttest::SupportTest;
using testsupport::FakeSupportService;
using CVReviewViewTest = SupportTest;

// Closes several of the expected messages, which are compared in full, so the Korean part has to
// match the SDK's text byte for byte.
constexpr const char* kConsoleHint = "Please Check your game config : 'Corvane 관리자 페이지(corva console)'";

// Starts from a complete reply that leads to a prompt and changes one member, so a test depends on
// that member alone. A null value removes the member; a JSON null can therefore not be sent this
// way.
Json::Value DataWith(const char* member, const Json::Value& value)
{
    Json::Value data = FakeSupportService::DefaultReviewData();
    if (value.isNull())
        data.removeMember(member);
    else
        data[member] = value;
    return data;
}

// Posts the notification that tells of a return to the foreground, without anything having left
// it.
void BecomeActive()
{
    port::ui::NotificationCenter::Post(port::ui::NotificationCenter::kDidBecomeActive);
}

TEST_F(CVReviewViewTest, ThePromptShowsOnEveryPeriodthEvaluationAndNeverForPeriodZero)
{
    // With a period of 3 the prompt comes when the number of earlier evaluations is 0, 3 or 6,
    // which makes it evaluations 1, 4 and 7.
    m_publisher.Support().SetReviewData(DataWith("accessCount", 3));
    std::vector<int> shown;
    for (int evaluation = 1; evaluation <= 7; ++evaluation) {
        if (std::shared_ptr<::CVReviewView> prompt = RunReview()) {
            shown.push_back(evaluation);
            EXPECT_EQ(std::string("Title"), prompt->title()->Text());
            // Takes the prompt down without answering it. Pressing the later button instead would
            // stop the prompt for good after the second time and spoil the count.
            prompt->removeView();
        }
    }
    EXPECT_EQ((std::vector<int>{1, 4, 7}), shown);
    EXPECT_EQ(3u, Logs(kReviewShown, 3).size());
    // Evaluation 7 showed a prompt that was never answered, so the newest outcome is still the one
    // of evaluation 6.
    EXPECT_EQ(std::string("Server Access Count : 3, Review Open Count : 6"), Outcomes().back().message);

    m_publisher.Support().SetReviewData(DataWith("accessCount", 0));
    // Goes on at 8 because the counter is kept from the loop above. It also advances when the
    // period is zero, hence the 10 at the end.
    for (int evaluation = 8; evaluation <= 10; ++evaluation) {
        EXPECT_EQ(nullptr, RunReview()) << evaluation;
        EXPECT_EQ("Server Access Count : 0, Review Open Count : " + std::to_string(evaluation),
                  Outcomes().back().message.value_or(""));
        EXPECT_EQ(kFailure, Outcomes().back().code);
    }
    EXPECT_EQ(10, port::UserDefaults::Integer("accessCount"));
    EXPECT_TRUE(Prompts().empty());
}

// Each reply that rules the prompt out ends the flow with its reason before the show rule,
// so the local counter stays where it was.
TEST_F(CVReviewViewTest, RepliesThatRuleThePromptOutReportWhyAndLeaveTheCounter)
{
    // The store address sits one level down, under "iosPackage", and its scheme is one that cannot
    // be opened here.
    Json::Value market(Json::objectValue);
    market["iosPackage"] = "itms-apps://itunes.test/app/1";
    // Replaces the whole reply and not just one member; its errorMessage is expected to reach the
    // caller unchanged.
    Json::Value failure(Json::objectValue);
    failure["errorCode"] = 9;
    failure["errorMessage"] = "Unknown game";
    struct Case {
        const char* name;
        Json::Value data;
        std::string message;
    };
    // In the row without marketUrl the message has "(null)" in place of the address. The console
    // hint follows only where the reply points to the game's settings, not for a user already
    // rewarded or a service error.
    const Case cases[] = {
        {"store scheme not openable", DataWith("marketUrl", market),
         std::string("Market url is not supported : itms-apps://itunes.test/app/1, ") + kConsoleHint},
        {"no marketUrl", DataWith("marketUrl", Json::Value()),
         std::string("Market url is not supported : (null), ") + kConsoleHint},
        {"closed", DataWith("open", false), std::string("Not Open : ") + kConsoleHint},
        {"rewarded", DataWith("rewarded", true), "Rewarded : Already user rewarded"},
        {"service error", failure, "Unknown game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_publisher.Support().SetReviewData(c.data);
        EXPECT_EQ(nullptr, RunReview());
        ASSERT_FALSE(Outcomes().empty());
        EXPECT_EQ(kFailure, Outcomes().back().code);
        // The message is optional; the substitute text makes a missing one show up as a mismatch
        // instead of throwing.
        EXPECT_EQ(c.message, Outcomes().back().message.value_or("(none)"));
        EXPECT_TRUE(Prompts().empty());
    }
    // Null means the counter was never written at all, which a stored zero would not show.
    EXPECT_TRUE(port::UserDefaults::Object("accessCount").isNull());

    // A reply that is not JSON fails like a lost connection: no message.
    m_publisher.Support().SetReviewDataText("<html>maintenance</html>");
    EXPECT_EQ(nullptr, RunReview());
    EXPECT_EQ(std::nullopt, Outcomes().back().message);
}

TEST_F(CVReviewViewTest, LaterOnceChangesTheLabelAndTwiceStopsThePromptForGood)
{
    std::shared_ptr<::CVReviewView> prompt = RunReview();
    ASSERT_NE(nullptr, prompt);
    // The button is looked up by its role and pressed by its caption, because the caption is what
    // changes between the two prompts.
    EXPECT_EQ("Later", prompt->button(::CVReviewView::kLaterButton)->CurrentTitle());
    ASSERT_TRUE(m_screen.PressButton("Later"));
    EXPECT_EQ(std::string("User clicked : later"), Outcomes().back().message);
    EXPECT_TRUE(Prompts().empty());

    prompt = RunReview();
    ASSERT_NE(nullptr, prompt);
    EXPECT_EQ("Never", prompt->button(::CVReviewView::kLaterButton)->CurrentTitle());
    ASSERT_TRUE(m_screen.PressButton("Never"));
    // The caption has become "Never", but the caller still gets the same message as for "Later";
    // only the stored flag tells them apart.
    EXPECT_EQ(std::string("User clicked : later"), Outcomes().back().message);
    EXPECT_TRUE(port::UserDefaults::Flag("isShowWannaStop"));

    const std::vector<testsupport::PublisherLogRecord> clicks = Logs(kReviewClick, 2);
    ASSERT_EQ(2u, clicks.size());
    EXPECT_EQ(3, clicks[1].details["ClickButton"].asInt());

    // Taken just before the blocked call, so that the check at the end shows that the flag is read
    // before anything is requested.
    const size_t requests = m_publisher.Requests().size();
    const size_t before = Outcomes().size();
    ::CVCustomerSupport::showReview_params_completion(kConfiguration, Params(), Completion());
    // No pumping comes before this, so the completion must be called before showReview returns.
    ASSERT_EQ(before + 1, Outcomes().size()); // at once
    EXPECT_EQ(std::string("Do not show review"), Outcomes().back().message);
    Turns();
    EXPECT_EQ(requests, m_publisher.Requests().size());
}

// The store button keeps the prompt; coming back asks the reward once, however often the
// application becomes active, and the notice's button reports the outcome.
TEST_F(CVReviewViewTest, ReturningFromTheStoreAsksTheRewardOnceAndTheNoticeReports)
{
    Json::Value refused(Json::objectValue);
    refused["errorCode"] = 4;
    refused["errorMessage"] = "Already paid";
    struct Case {
        const char* name;
        Json::Value reward;
        const char* button;
        int code;
        std::string message;
    };
    // The captions tell the two notices apart: "Close" belongs to the granted reward and "OK" to
    // the refused one.
    const Case cases[] = {
        {"granted", Json::Value(), "Close", 0, "Success"},
        {"refused", refused, "OK", kFailure, "Reward Fail : Already paid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A set reply stays in force and nothing here restores the default, so the granted case
        // has to come before the refused one.
        if (!c.reward.isNull())
            m_publisher.Support().SetRewardReply(c.reward);
        const size_t rewardsBefore = m_publisher.Support().RewardRequests().size();
        std::shared_ptr<::CVReviewView> prompt = RunReview();
        ASSERT_NE(nullptr, prompt);
        BecomeActive(); // before the store: nothing
        Turns();
        ASSERT_TRUE(m_screen.PressButton("Store"));
        // The store is opened by handing its address to the dialog layer, and the last hand-off
        // recorded there is this one.
        EXPECT_EQ(FakeSupportService::kMarketUrl, port::DialogLayer::HandOffs().back().url);
        EXPECT_EQ(1u, Prompts().size());
        const size_t outcomes = Outcomes().size();
        // Two activations in a row, before the reply to the first can be handled: the request must
        // be marked as made at once, or the reward would be asked twice.
        BecomeActive();
        BecomeActive();
        ASSERT_TRUE(Pump([&] { return Prompts().empty(); }));
        Turns();
        EXPECT_EQ(rewardsBefore + 1, m_publisher.Support().RewardRequests().size());
        EXPECT_EQ(outcomes, Outcomes().size()); // the notice reports when answered
        ASSERT_TRUE(m_screen.PressButton(c.button));
        ASSERT_EQ(outcomes + 1, Outcomes().size());
        EXPECT_EQ(c.code, Outcomes().back().code);
        EXPECT_EQ(c.message, Outcomes().back().message.value_or(""));
        // Prompt and notice are both gone, so the next case starts with an empty root view and its
        // button press cannot hit a leftover.
        EXPECT_TRUE(m_root->RootView()->Subviews().empty());
    }
}

TEST_F(CVReviewViewTest, TheDialogIsLaidOutAgainWhenTheScreenTurns)
{
    port::Settings::Set("supported_orientations",
                        "UIInterfaceOrientationPortrait,UIInterfaceOrientationLandscapeRight");
    std::shared_ptr<::CVReviewView> prompt = RunReview();
    ASSERT_NE(nullptr, prompt);
    // The box is placed on the screen, the other three inside the box: in landscape the title's y
    // of 39 is less than the box's own 70.
    struct Expected {
        port::ui::Rect box, title, store, later;
    };
    auto check = [&](const Expected& e) {
        EXPECT_TRUE(port::ui::SameRect(e.box, prompt->contentView()->Frame()));
        EXPECT_TRUE(port::ui::SameRect(e.title, prompt->title()->Frame()));
        EXPECT_TRUE(port::ui::SameRect(e.store, prompt->button(::CVReviewView::kMarketButton)->Frame()));
        EXPECT_TRUE(port::ui::SameRect(e.later, prompt->button(::CVReviewView::kLaterButton)->Frame()));
    };
    using port::ui::Rect;
    // Landscape: 360 x 180 centred on 480 x 320; the title right of the 60-point icon.
    check({Rect::Make(60, 70, 360, 180), Rect::Make(85, 39, 250, 20), Rect::Make(31, 122, 97, 31),
           Rect::Make(233, 122, 97, 31)});
    // Centring 285 x 325 on 320 x 480 gives 17.5 and 77.5; the expected origin is 17 and 77, so
    // halves are cut off and not rounded up.
    ASSERT_TRUE(m_screen.TurnScreen(port::ui::Application::kPortrait));
    Turns();
    // Portrait: 285 x 325 on 320 x 480; the title under the icon.
    check({Rect::Make(17, 77, 285, 325), Rect::Make(0, 102, 285, 20), Rect::Make(74, 198, 137, 31),
           Rect::Make(74, 272, 137, 31)});
    EXPECT_EQ(480, prompt->Frame().height);
}

TEST_F(CVReviewViewTest, TheRewardTitleIsSmallerOnATablet)
{
    auto data = std::make_shared<::CVReviewData>();
    data->rewardTitle = "Thanks";
    for (const auto& [idiom, size] : {std::pair<const char*, double>{"1", 18}, {"0", 20}}) {
        // Set before the notice is created, since its title font depends on the kind of device.
        port::Settings::Set("device_idiom", idiom);
        // The frame passed is 320 wide, yet 480 is expected below: the notice takes its size from
        // the side the screen is on and not from this argument.
        std::shared_ptr<::CVSuccessReviewView> notice =
            ::CVSuccessReviewView::initWithFrame_data(port::ui::Rect::Make(0, 0, 320, 480), data);
        m_root->RootView()->AddSubview(notice);
        // The title is read only after the notice has been added and the loop has turned, so that
        // its layout has had time to run.
        Turns();
        ASSERT_NE(nullptr, notice->title()) << idiom;
        EXPECT_EQ(port::ui::Font::BoldSystem(size), notice->title()->GetFont()) << idiom;
        // Landscape: the notice spans the long side, its 360 x 180 box centred.
        EXPECT_EQ(480, notice->Frame().width);
        // (480 - 360) / 2 = 60 across and (320 - 180) / 2 = 70 down, the same box as the prompt
        // has in landscape.
        EXPECT_EQ(60, notice->contentView()->Frame().x);
        EXPECT_EQ(70, notice->contentView()->Frame().y);
        notice->RemoveFromSuperview();
    }
}

} // namespace
