/*
 * Exercises the review web page from its cookies and first load to the ways it ends: a result
 * address, the close button or a failed load, plus its layout on a turn. Open() builds the page,
 * optionally arms it with a reward, and presents it on the root controller, while the tests then
 * click links through the fake web view and pump until the dismissal is done. With a reward armed,
 * the outcome travels from the page to a reward request, then to a notice on the root view, and
 * reaches the completion only when that notice is answered. Without one the page closes silently.
 */
#include "sdk/support/CVGoodReviewViewController.h"

#include "port/core/Settings.h"
#include "port/net/CookieStore.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebView.h"
#include "sdk/support/CVReviewData.h"
#include "sdk/support/CVSuccessReviewView.h"
#include "tests/sdk/support/SupportTest.h"
#include "tests/support/sdk/SampleSupportResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using supporttest::SupportTest;
using testsupport::FakeSupportRequest;

// Bears the same name as the class under test because TEST_F uses the fixture's name for the
// suite. Inside this namespace the plain name means the fixture, so the SDK class has to be
// written with a leading "::".
class CVGoodReviewViewController : public SupportTest {
  protected:
    // Returns shared ownership, so a test can still reach the page's views while it is being
    // dismissed and afterwards.
    std::shared_ptr<::CVGoodReviewViewController> Open(const Json::Value& params, bool withReward)
    {
        std::shared_ptr<::CVGoodReviewViewController> page =
            ::CVGoodReviewViewController::initWithDictionary_params_fileName_security_initVector(
                Urls(), params, kConfiguration, std::nullopt, std::nullopt);
        // The reward flag, the notice's texts and the completion go in together and before
        // presenting. Without them the page has no block to report to, which the silent tests rely
        // on.
        if (withReward) {
            page->setIsShowReward(true);
            auto data = std::make_shared<::CVReviewData>();
            // Differs from the page's own "Close" so that pressing a button by its caption cannot
            // hit the wrong one.
            data->buttonClose = "Close notice";
            page->setReviewData(data);
            page->setReviewBlock(Completion());
        }
        m_root->Present(std::make_shared<port::ui::NavigationController>(page), true, nullptr);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns the page.
        EXPECT_TRUE(Pump([this] { return m_root->PresentedViewController() != nullptr; }));
        Turns();
        return page;
    }

    // Dismissal takes some turns of the event loop, so callers assert this result before they look
    // at what is left on screen.
    bool AwaitDismissed()
    {
        return Pump([this] { return m_root->PresentedViewController() == nullptr; });
    }

    // Notices sit directly on the root view and not in the page, which is how they outlive its
    // dismissal. Other subviews fail the cast and are skipped.
    std::vector<std::shared_ptr<::CVSuccessReviewView>> Notices() const
    {
        std::vector<std::shared_ptr<::CVSuccessReviewView>> notices;
        for (const std::shared_ptr<port::ui::View>& view : m_root->RootView()->Subviews())
            if (auto notice = std::dynamic_pointer_cast<::CVSuccessReviewView>(view))
                notices.push_back(notice);
        return notices;
    }
};

// Returns a list and not a map because the order of the cookies is part of what is tested. Domain
// and path are checked on the way; a mismatch is recorded without cutting the list short.
std::vector<std::pair<std::string, std::string>> StoredCookies()
{
    std::vector<std::pair<std::string, std::string>> cookies;
    for (const port::Cookie& cookie : port::CookieStore::All()) {
        EXPECT_EQ(".publisher.test", cookie.domain) << cookie.name;
        EXPECT_EQ("/", cookie.path) << cookie.name;
        cookies.emplace_back(cookie.name, cookie.value);
    }
    return cookies;
}

TEST_F(CVGoodReviewViewController, CookiesAreSetInOrderAndThoseOfAMissingPinAreLeftOut)
{
    using Cookies = std::vector<std::pair<std::string, std::string>>;
    // Changes the flag from the "0" expected by default to 1, given as a number although the
    // cookie holds text.
    Json::Value flagged = Params();
    flagged["nickNameOpenFlag"] = 1;
    struct Case {
        const char* name;
        Json::Value params;
        Cookies cookies;
    };
    // Without a pin, nickName, userId and pinId drop out, leaving five of the eight cookies in
    // unchanged order. The comma in the device name is stored percent-encoded, as "%2C". An empty
    // list marks the row that checks only the flag.
    const Case cases[] = {
        {"with pin",
         Params(),
         {{"nickName", "P100"},
          {"nickNameOpenFlag", "0"},
          {"userId", "P100"},
          {"device", "iPhone5%2C2"},
          {"osType", "IOS"},
          {"pinId", "P100"},
          {"gameVersion", "1.0.0"},
          {"gameCode", "GFK01"}}},
        {"flag given", flagged, {}},
        {"without pin",
         Json::Value(Json::objectValue),
         {{"nickNameOpenFlag", "0"},
          {"device", "iPhone5%2C2"},
          {"osType", "IOS"},
          {"gameVersion", "1.0.0"},
          {"gameCode", "GFK01"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cookies of the case before would otherwise survive, and the case without a pin would
        // find a stale nickName, userId and pinId.
        port::CookieStore::DeleteAll();
        const size_t pagesBefore = m_publisher.Support().ReviewPageRequests().size();
        // The page is never presented here: creating it is enough to store the cookies, which are
        // read without pumping, and to start the load that is awaited below.
        std::shared_ptr<::CVGoodReviewViewController> page =
            ::CVGoodReviewViewController::initWithDictionary_params_fileName_security_initVector(
                Urls(), c.params, kConfiguration, std::nullopt, std::nullopt);
        if (c.cookies.empty()) {
            // Index 1 is nickNameOpenFlag, because with a pin nickName is stored ahead of it.
            EXPECT_EQ("1", StoredCookies()[1].second);
            continue;
        }
        EXPECT_EQ(c.cookies, StoredCookies());
        // The page itself receives them.
        // This case's own page request, not the one of the case before.
        ASSERT_TRUE(Pump([&] { return m_publisher.Support().ReviewPageRequests().size() > pagesBefore; }));
        ASSERT_TRUE(PumpUntilLoaded(*page->contentView()));
        const FakeSupportRequest request = m_publisher.Support().ReviewPageRequests().back();
        EXPECT_EQ("/review/reply/GFK01/99", request.path);
        EXPECT_EQ("iPhone5,2", request.Cookie("device")); // the server decodes header values
        // "(missing)" is what the fake gives for a cookie that the request did not carry, so the
        // case without a pin proves that none was sent.
        EXPECT_EQ(c.params.isMember("pinId") ? "P100" : "(missing)", request.Cookie("pinId"));
    }
}

TEST_F(CVGoodReviewViewController, TheResultAddressClosesThePageWithoutRewardSilently)
{
    std::shared_ptr<::CVGoodReviewViewController> page = Open(Params(), false);
    ASSERT_TRUE(PumpUntilLoaded(*page->contentView()));
    // An ordinary address below the review address is followed and leaves the page open; only the
    // next click ends it.
    EXPECT_TRUE(m_web.ClickLink(*page->contentView(), Url("review_url") + "/write/2"));
    // Here "/result" stands in the query and not in the path, and the page still takes it as the
    // end. The match is therefore not limited to the last part of the path.
    EXPECT_FALSE(m_web.ClickLink(*page->contentView(), Url("review_url") + "/done?next=/result"));
    ASSERT_TRUE(AwaitDismissed());
    Turns();
    EXPECT_TRUE(m_publisher.Support().RewardRequests().empty());
    EXPECT_TRUE(Outcomes().empty());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(CVGoodReviewViewController, TheResultAddressWithRewardAsksItOncePerVisitThenTheNoticeReports)
{
    std::shared_ptr<::CVGoodReviewViewController> page = Open(Params(), true);
    ASSERT_TRUE(PumpUntilLoaded(*page->contentView()));
    EXPECT_FALSE(m_web.ClickLink(*page->contentView(), Url("review_url") + "/result"));
    // A second visit before the dismissal has finished, with something after "/result". It counts
    // as well, so two requests, two log records and two notices are expected below.
    EXPECT_FALSE(m_web.ClickLink(*page->contentView(), Url("review_url") + "/result/2"));
    ASSERT_TRUE(AwaitDismissed());
    ASSERT_TRUE(Pump([this] { return Notices().size() == 2; }));
    EXPECT_EQ(2u, m_publisher.Support().RewardRequests().size());
    EXPECT_EQ(2u, Logs(21, 2).size());
    // Both rewards have been asked for and both notices are up, yet the completion stays quiet
    // until one is answered.
    EXPECT_TRUE(Outcomes().empty());
    // The two notices share this caption; a single press answers one of them and so yields a
    // single outcome.
    ASSERT_TRUE(m_screen.PressButton("Close notice"));
    ASSERT_EQ(1u, Outcomes().size());
    EXPECT_EQ(0, Outcomes()[0].code);
    EXPECT_EQ(std::string("Success"), Outcomes()[0].message);
}

TEST_F(CVGoodReviewViewController, CloseReportsOnlyWithABlock)
{
    // The run without a block comes first, so the list is still empty when the second run begins
    // and index 0 is that run's outcome.
    for (bool withBlock : {false, true}) {
        SCOPED_TRACE(withBlock);
        std::shared_ptr<::CVGoodReviewViewController> page = Open(Params(), withBlock);
        ASSERT_TRUE(m_screen.PressButton("Close"));
        ASSERT_TRUE(AwaitDismissed());
        ASSERT_EQ(withBlock ? 1u : 0u, Outcomes().size());
        if (withBlock) {
            EXPECT_EQ(kFailure, Outcomes()[0].code);
            EXPECT_EQ(std::string("User clicked : close"), Outcomes()[0].message);
        }
    }
}

TEST_F(CVGoodReviewViewController, AFailedLoadShowsTheErrorLayerForGood)
{
    // The first page waits until the fake stops, so it is still loading when it fails.
    testsupport::FakeReplyOptions held;
    // 600000 ms is ten minutes, so the headers do not come while the test runs. The reply must be
    // queued before Open(), because creating the page already sends the request.
    held.headerDelayMs = 600000;
    m_publisher.QueueReply("GET", std::string(testsupport::FakeSupportService::kReviewPagePrefix) + "GFK01/99", "",
                           held);
    std::shared_ptr<::CVGoodReviewViewController> page = Open(Params(), false);
    // Waits until the request has reached the fake, so that there is a pending load to fail.
    ASSERT_TRUE(Pump([this] { return m_publisher.Support().ReviewPageRequests().size() == 1; }));
    EXPECT_TRUE(page->errorView()->IsHidden());
    ASSERT_TRUE(m_web.FailPending(*page->contentView(), -999));
    Turns();
    EXPECT_FALSE(page->errorView()->IsHidden());
    EXPECT_EQ("The page cannot be shown.", page->errorLabel()->Text());
    // Loads the same address again. The held reply was used up by the first request, so this load
    // completes, and still the error layer stays, as checked below.
    EXPECT_TRUE(m_web.ClickLink(*page->contentView(), Url("review_url") + "/reply/GFK01/99"));
    ASSERT_TRUE(PumpUntilLoaded(*page->contentView()));
    EXPECT_FALSE(page->errorView()->IsHidden());
}

// Before a turn the web view and the failure layer take the other side's size, with the
// icon centred and the text under it; a system older than 6 turns only to the listed sides.
TEST_F(CVGoodReviewViewController, ATurnLaysThePageOutForTheOtherSideAndOldSystemsKeepToTheListedSides)
{
    using port::ui::Application;
    using port::ui::Rect;
    using port::ui::SameRect;
    port::Settings::Set("supported_orientations",
                        "UIInterfaceOrientationPortrait,UIInterfaceOrientationLandscapeRight");
    std::shared_ptr<::CVGoodReviewViewController> page = Open(Params(), false);
    constexpr double kIconWidth = testsupport::SampleSupportResources::kErrorIconWidth;
    constexpr double kIconHeight = testsupport::SampleSupportResources::kErrorIconHeight;
    struct Turn {
        int orientation;
        double width, height;
    };
    // The sizes are those of the side being turned to. The frames are compared straight after
    // TurnScreen, so the new layout must be in place when it returns.
    for (const Turn& turn : {Turn{Application::kPortrait, 320, 480}, Turn{Application::kLandscapeRight, 480, 320}}) {
        SCOPED_TRACE(turn.orientation);
        ASSERT_TRUE(m_screen.TurnScreen(turn.orientation));
        const Rect full = Rect::Make(0, 0, turn.width, turn.height);
        EXPECT_TRUE(SameRect(full, page->contentView()->Frame()));
        EXPECT_TRUE(SameRect(full, page->errorView()->Frame()));
        EXPECT_TRUE(SameRect(full, page->errorBackgroundView()->Frame()));
        // With an icon 40 high, for instance, portrait gives (480 - 40) / 2 = 220, and the
        // 20-point text line starts at 220 + 40 + 10 = 270.
        const double iconY = (turn.height - kIconHeight) / 2;
        EXPECT_TRUE(SameRect(Rect::Make((turn.width - kIconWidth) / 2, iconY, kIconWidth, kIconHeight),
                             page->errorImageView()->Frame()));
        EXPECT_TRUE(SameRect(Rect::Make(0, iconY + kIconHeight + 10, turn.width, 20), page->errorLabel()->Frame()));
    }

    struct Permission {
        const char* systemVersion;
        int orientation;
        bool allowed;
    };
    // Upside down and landscape left are missing from the list set above. They are allowed on 7.0
    // and 6.1, where the list is not consulted, and refused on 5.1.
    const Permission permissions[] = {
        {"7.0", Application::kPortraitUpsideDown, true},
        {"6.1", Application::kLandscapeLeft, true},
        {"5.1", Application::kPortrait, true},
        {"5.1", Application::kLandscapeRight, true},
        {"5.1", Application::kPortraitUpsideDown, false},
        {"5.1", Application::kLandscapeLeft, false},
    };
    for (const Permission& p : permissions) {
        // The version changes while the same page stays open, so the page has to look it up on
        // each question and must not keep it from its creation.
        port::Settings::Set("system_version", p.systemVersion);
        EXPECT_EQ(p.allowed, page->ShouldAutorotate(p.orientation)) << p.systemVersion << " " << p.orientation;
    }
}

} // namespace
