/*
 * Tests the coupon page in its two forms: the overlay CVCouponView opened by CVCoupon's static
 * functions, and the web view that a CVCoupon object shows itself. The tests open one, click links
 * with special addresses or press its buttons, then read the scripts run, the hand-offs and the
 * reports. The overlay reports numbers: 0 for opened, 1 for failed, 2 for a reward and 3 for
 * closed. The object's own view sends its parent the words "failed", "reward" and "closed"
 * instead. Clicks need a page, so the opening helpers pump until there is one.
 */
#include "sdk/notices/CVCoupon.h"

#include "port/net/CookieStore.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Pasteboard.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "sdk/notices/CVCouponView.h"
#include "tests/sdk/notices/RewardPageTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using noticetest::AnsweringParent;
using noticetest::RewardPageTest;

// Adds the two ways of opening to the shared fixture, whose Handler collects the codes that Codes
// returns.
class CouponTest : public RewardPageTest {
  protected:
    // The module's opening with the handler, until the page is up.
    std::shared_ptr<::CVCouponView> Open(const Json::Value& parameters)
    {
        ::CVCoupon::createCouponView_parameters_couponHandler(std::string(kConfiguration), parameters, Handler());
        // The overlay does not appear within the call, so the loop is pumped until it does.
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, hence the
        // separate check that keeps back() off an empty list.
        EXPECT_TRUE(Pump([this] { return !OverlaysOf<::CVCouponView>().empty(); }));
        if (OverlaysOf<::CVCouponView>().empty())
            return nullptr;
        // The newest overlay, in case an earlier one is still on the screen.
        std::shared_ptr<::CVCouponView> view = OverlaysOf<::CVCouponView>().back();
        EXPECT_TRUE(PumpUntilLoaded(*view->webView_()));
        return view;
    }
    std::shared_ptr<::CVCouponView> Open() { return Open(Parameters()); }

    // As the dispatcher fills them.
    static Json::Value Parameters()
    {
        Json::Value parameters = PageParameters();
        // These keys are left out so that a test can see which of them the opening adds itself:
        // the market type and the game code turn up later among the cookies.
        for (const char* added : {"cryptoKey", "cryptoVector", "marketType", "timeZone", "gameCode"})
            parameters.removeMember(added);
        parameters["titleBar"] = "Coupons";
        return parameters;
    }

    // The coupon's own web view over the root, on its page.
    std::shared_ptr<::CVCoupon> OpenOwnView(const std::shared_ptr<port::ui::ViewController>& parent)
    {
        std::shared_ptr<::CVCoupon> coupon = ::CVCoupon::initWithParent(parent);
        coupon->showViewWithParameter_DIV2configuration(Parameters(), std::string(kConfiguration));
        // Waits just until the view has a page, not until it has loaded. A test that needs the
        // finished page pumps again.
        EXPECT_TRUE(Pump([&coupon] { return coupon->contentView_()->Navigation().Page() != nullptr; }));
        return coupon;
    }
};

using CVCouponTest = CouponTest;

TEST_F(CVCouponTest, APastedCouponReachesThePageAsOneScriptString)
{
    // Placed in a single-quoted script argument, this text would end the string and call x. It has
    // to arrive as one double-quoted argument.
    port::ui::Pasteboard::SetString("a'); x('b");
    std::shared_ptr<::CVCouponView> view = Open();
    ASSERT_NE(nullptr, view);
    // The click returns false because the address is a signal to the app and not a page to load.
    // The overlay accepts it in mixed case and with a query.
    EXPECT_FALSE(m_web.ClickLink(*view->webView_(), "http://app.test/CouponInput?field=1"));
    EXPECT_EQ(std::vector<std::string>{"inputApply(\"a'); x('b\")"}, m_web.ScriptsAsked(*view->webView_()));
    EXPECT_EQ(view->fullURL(), view->webView_()->Navigation().Page()->url);
    // The pasted text is 9 characters long, and the log may mention that length but not the text
    // itself, which the loop below checks.
    EXPECT_EQ(1u, CountDebug("clipData : 9 bytes"));
    for (const std::string& line : m_log.Lines())
        EXPECT_EQ(std::string::npos, line.find("x('b")) << line;

    // The own web view takes the exact word only.
    std::shared_ptr<AnsweringParent> parent = NewAnsweringRoot();
    std::shared_ptr<::CVCoupon> coupon = OpenOwnView(parent);
    port::ui::WebView& own = *coupon->contentView_();
    // With capitals the own view runs nothing, yet it still does not follow the link.
    EXPECT_FALSE(m_web.ClickLink(own, "http://app.test/CouponInput"));
    EXPECT_TRUE(m_web.ScriptsAsked(own).empty());
    EXPECT_FALSE(m_web.ClickLink(own, "http://app.test/couponinput"));
    EXPECT_EQ(std::vector<std::string>{"inputApply(\"a'); x('b\")"}, m_web.ScriptsAsked(own));

    // Nothing on the pasteboard: nothing runs.
    port::ui::Pasteboard::SetString("");
    EXPECT_FALSE(m_web.ClickLink(*view->webView_(), "http://app.test/couponinput"));
    // The count is still the 1 from the first click.
    EXPECT_EQ(1u, m_web.ScriptsAsked(*view->webView_()).size());
}

TEST_F(CVCouponTest, ScriptStringsEscapeWhatCouldEndOrBreakThem)
{
    struct Case {
        std::string text;
        std::string literal;
    };
    const Case cases[] = {
        {"ABC-123", "\"ABC-123\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nend\t", "\"line\\u000Aend\\u0009\""},
        {"sep\xE2\x80\xA8para\xE2\x80\xA9", "\"sep\\u2028para\\u2029\""},
        {"\xEC\xBF\xA0\xED\x8F\xB0", "\"\xEC\xBF\xA0\xED\x8F\xB0\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.literal, ::CVCouponView::scriptString(c.text)) << c.text;
}

TEST_F(CVCouponTest, ARewardAddressReportsTwoThenRunsItsScript)
{
    std::shared_ptr<::CVCouponView> view = Open();
    ASSERT_NE(nullptr, view);
    port::ui::WebView& web = *view->webView_();
    struct Case {
        const char* address;
        std::vector<int> codes;
        size_t scripts;
    };
    // Codes and script counts add up from case to case, starting with the 0 of the opening. The
    // word is matched in any letter case. The third address carries no action, so neither list
    // grows: without a script to run, no reward is reported.
    const Case cases[] = {
        {"http://receiveRewardOk/?action=granted('C1')", {0, 2}, 1},
        {"http://receiverewardok/?action=granted('C2')", {0, 2, 2}, 2},
        {"http://receiveRewardOk/?noAction", {0, 2, 2}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(m_web.ClickLink(web, c.address)) << c.address;
        EXPECT_EQ(c.codes, Codes()) << c.address;
        EXPECT_EQ(c.scripts, m_web.ScriptsAsked(web).size()) << c.address;
    }
    EXPECT_EQ("granted('C2')", m_web.ScriptsAsked(web).back());
    ASSERT_TRUE(Press(*view->btnClose_()));
    // Closing adds a 3 after the rewards and takes the overlay off its parent view.
    EXPECT_EQ((std::vector<int>{0, 2, 2, 3}), Codes());
    EXPECT_EQ(nullptr, view->Superview());
}

TEST_F(CVCouponTest, TheRewardIsReportedBeforeItsScriptRuns)
{
    // Declared before the opening because the handler refers to it, and filled in after the call
    // returns. The handler may run for code 0 while it is still null, so it uses it for code 2
    // alone.
    std::shared_ptr<::CVCouponView> view;
    std::vector<size_t> scriptsAtReward;
    ::CVCoupon::showModalView_logUrl_parameters_parent_couponHandler(
        CouponPage("main"), testsupport::FakePublisher::GameLogUrl(), PageParameters(), nullptr,
        [this, &view, &scriptsAtReward](int code) {
            if (code == 2)
                scriptsAtReward.push_back(m_web.ScriptsAsked(*view->webView_()).size());
        });
    ASSERT_EQ(1u, OverlaysOf<::CVCouponView>().size());
    view = OverlaysOf<::CVCouponView>()[0];
    ASSERT_TRUE(PumpUntilLoaded(*view->webView_()));
    EXPECT_FALSE(m_web.ClickLink(*view->webView_(), "http://receiveRewardOk/?action=granted()"));
    // No script had been asked for when the reward was reported. A script that ran first could
    // change the page before the game had heard of the reward.
    EXPECT_EQ(std::vector<size_t>{0}, scriptsAtReward);
    EXPECT_EQ(std::vector<std::string>{"granted()"}, m_web.ScriptsAsked(*view->webView_()));
}

TEST_F(CVCouponTest, OnlyThePublishersAddressesLoadInPlace)
{
    std::shared_ptr<::CVCouponView> view = Open();
    ASSERT_NE(nullptr, view);
    port::ui::WebView& web = *view->webView_();
    // Each address contains the publisher's name somewhere other than at the end of its host: as a
    // leading part of a longer host, in the query, and as the user name before an "@". A plain
    // text search would accept all three.
    for (const char* outside : {"http://publisher.test.evil.net/claim", "http://evil.net/?x=publisher.test",
                                "http://sdk.publisher.test@evil.net/claim"}) {
        const size_t handOffs = port::DialogLayer::HandOffs().size();
        EXPECT_FALSE(m_web.ClickLink(web, outside)) << outside;
        // An outside address goes to the system instead. The coupon page stays where it is, and no
        // back button appears, as there is nothing to go back to.
        ASSERT_EQ(handOffs + 1, port::DialogLayer::HandOffs().size()) << outside;
        EXPECT_EQ(outside, port::DialogLayer::HandOffs().back().url);
        EXPECT_EQ(view->fullURL(), web.Navigation().Page()->url) << outside;
        EXPECT_EQ(view->Superview(), m_root->RootView().get()) << outside;
        EXPECT_FALSE(view->btnBack_()->Superview()) << outside;
    }
    EXPECT_TRUE(m_web.ClickLink(web, CouponPage("done")));
    // The back button is there as soon as the load is accepted, before the page has finished.
    EXPECT_TRUE(view->btnBack_()->Superview());
    ASSERT_TRUE(PumpUntilLoaded(web));
    EXPECT_EQ(CouponPage("done"), web.Navigation().Page()->url);
    ASSERT_TRUE(Press(*view->btnBack_()));
    // Waits for the return to the first history entry. Once there, the button has to be gone
    // again.
    ASSERT_TRUE(Pump([&web] { return !web.IsLoading() && web.Navigation().History().Index() == 0; }));
    EXPECT_FALSE(view->btnBack_()->Superview());
}

TEST_F(CVCouponTest, OpeningKeepsTheCallersGameCodeAndSendsTheVersionWithoutTheKey)
{
    Json::Value parameters = Parameters();
    // Parameters leaves the game code out, so this one can come from the caller alone.
    parameters["gameCode"] = "MINE";
    std::shared_ptr<::CVCouponView> view = Open(parameters);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(std::vector<int>{0}, Codes());
    std::map<std::string, std::string> cookies = StoredCookies();
    EXPECT_EQ("MINE", cookies.at("gameCode"));
    EXPECT_EQ("1.2.3", cookies.at("couponVersion"));
    EXPECT_EQ("AppStore", cookies.at("marketType"));
    EXPECT_EQ("Coupons", cookies.at("titleBar"));
    EXPECT_EQ("001", cookies.at("channelingCode"));
    // The key and its vector must not be stored as cookies, since cookies are sent along with each
    // page request.
    EXPECT_EQ(0u, cookies.count("cryptoKey"));
    EXPECT_EQ(0u, cookies.count("cryptoVector"));
    const std::vector<testsupport::FakePageRequest> requests = m_publisher.Rewards().PageRequests();
    ASSERT_FALSE(requests.empty());
    // Being stored is not enough: the version also has to reach the publisher with the request for
    // the page.
    EXPECT_EQ("1.2.3", requests.back().cookies.at("couponVersion"));
    view->RemoveFromSuperview();

    // Without one the configuration's; a configuration without one leaves it out.
    port::CookieStore::DeleteAll();
    // The cookies were cleared first, or the "MINE" of the first opening could still be found and
    // hide a missing value.
    view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ("GFK01", StoredCookies().at("gameCode"));
    view->RemoveFromSuperview();
    port::CookieStore::DeleteAll();
    // The second argument writes the configuration without a game code.
    WriteConfiguration(std::string("corvanes"), false);
    view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0u, StoredCookies().count("gameCode"));
}

TEST_F(CVCouponTest, FailedOpeningsReportOne)
{
    // Without a configuration name at once, before the call returns.
    for (const std::optional<std::string>& name : {std::optional<std::string>(""), std::optional<std::string>()}) {
        // The handler adds to the same list each time, so it is cleared to let each round see its
        // own code.
        m_codes.clear();
        ::CVCoupon::createCouponView_parameters_couponHandler(name, Parameters(), Handler());
        EXPECT_EQ(std::vector<int>{1}, Codes());
    }
    // Without the page address, to the handler or to a parent that takes coupon codes.
    m_codes.clear();
    RemoveRewardKeys({"coupon_url"});
    ::CVCoupon::createCouponView_parameters_couponHandler(std::string(kConfiguration), Parameters(), Handler());
    // Here the failure comes later, after the page address has been looked up, so the test has to
    // wait for the code.
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{1}, Codes());
    std::shared_ptr<AnsweringParent> parent = NewAnsweringRoot();
    ::CVCoupon::createCouponView_parameters_parent(std::string(kConfiguration), Parameters(), parent);
    // The parent's codes do not go through the handler, so the loop is simply turned before they
    // are read.
    Turns();
    EXPECT_EQ(std::vector<int>{1}, parent->codes);
    EXPECT_TRUE(OverlaysOf<::CVCouponView>().empty());

    // The own web view tells its parent.
    std::shared_ptr<::CVCoupon> coupon = ::CVCoupon::initWithParent(parent);
    coupon->showViewWithParameter_DIV2configuration(Parameters(), std::string(kConfiguration));
    ASSERT_TRUE(Pump([&parent] { return !parent->messages.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"failed"}, parent->messages);
    // The web view itself exists after a failure, but it was given no page.
    EXPECT_EQ(nullptr, coupon->contentView_()->Navigation().Page());
}

TEST_F(CVCouponTest, APageAddressThatIsNoTextCountsAsMissing)
{
    // An object with the address inside it looks like a value that is present. It has to be
    // refused by its type, as JsonCpp cannot convert an object to a string.
    Json::Value address(Json::objectValue);
    address["href"] = CouponPage("main");
    SetRewardValues({{"coupon_url", address}});
    ::CVCoupon::createCouponView_parameters_couponHandler(std::string(kConfiguration), Parameters(), Handler());
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{1}, Codes());

    std::shared_ptr<AnsweringParent> parent = NewAnsweringRoot();
    std::shared_ptr<::CVCoupon> coupon = ::CVCoupon::initWithParent(parent);
    coupon->showViewWithParameter_DIV2configuration(Parameters(), std::string(kConfiguration));
    ASSERT_TRUE(Pump([&parent] { return !parent->messages.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"failed"}, parent->messages);
    // Gives a late overlay the chance to appear before its absence is checked.
    Turns();
    EXPECT_TRUE(OverlaysOf<::CVCouponView>().empty());
}

TEST_F(CVCouponTest, AParentThatTakesCouponCodesGetsThemBeforeTheHandler)
{
    // Both a parent and a handler are given. The parent receives the opening, the reward and the
    // closing, and the handler receives nothing, so a caller should not expect the codes in both
    // places.
    std::shared_ptr<AnsweringParent> parent = NewAnsweringRoot();
    ::CVCoupon::showModalView_logUrl_parameters_parent_couponHandler(
        CouponPage("main"), testsupport::FakePublisher::GameLogUrl(), PageParameters(), parent, Handler());
    ASSERT_EQ(1u, OverlaysOf<::CVCouponView>().size()); // shown in the same turn
    std::shared_ptr<::CVCouponView> view = OverlaysOf<::CVCouponView>()[0];
    ASSERT_TRUE(PumpUntilLoaded(*view->webView_()));
    m_web.ClickLink(*view->webView_(), "http://receiveRewardOk/?action=go()");
    ASSERT_TRUE(Press(*view->btnClose_()));
    EXPECT_EQ((std::vector<int>{0, 2, 3}), parent->codes);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(CVCouponTest, TheOwnWebViewLoadsThePageAndTellsItsParent)
{
    std::shared_ptr<AnsweringParent> parent = NewAnsweringRoot();
    std::shared_ptr<::CVCoupon> coupon = OpenOwnView(parent);
    port::ui::WebView& own = *coupon->contentView_();
    ASSERT_TRUE(PumpUntilLoaded(own));
    EXPECT_EQ(CouponPage("main"), own.Navigation().Page()->url);
    const std::map<std::string, std::string> cookies = StoredCookies();
    // Cookie values are percent-encoded: ":" becomes %3A, "/" becomes %2F and the plus of the time
    // zone becomes %2B.
    EXPECT_EQ("http%3A%2F%2Fsdk.publisher.test%2Fcoupon%2Fpages%2Fmain", cookies.at("reference"));
    EXPECT_EQ("GMT%2B09%3A00", cookies.at("timeZone"));

    // The own view takes the lower-case word for a reward too, and tells its parent.
    EXPECT_FALSE(m_web.ClickLink(own, "http://receiverewardok/?action=go()"));
    EXPECT_FALSE(m_web.ClickLink(own, "https://elsewhere.test/"));
    EXPECT_EQ("https://elsewhere.test/", port::DialogLayer::HandOffs().back().url);
    ASSERT_TRUE(Press(*coupon->closeButton()));
    // Just these two messages arrive: neither the successful opening nor the hand-off of the
    // outside address is reported to the parent.
    EXPECT_EQ((std::vector<std::string>{"reward", "closed"}), parent->messages);
    EXPECT_EQ(nullptr, coupon->Superview());
}

} // namespace
