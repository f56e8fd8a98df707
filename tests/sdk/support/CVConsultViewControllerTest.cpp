/*
 * Drives the consult page through a simulated web view and checks the address it requests, when
 * its back button and error layer show, and what a title tap or the Close button does. Open
 * presents the page inside a navigation controller and waits for the first load, so a test starts
 * from a settled page. After that, tests click links or press buttons and pump until the effect
 * has arrived before they check it.
 */
#include "sdk/support/CVConsultViewController.h"

#include "port/ui/views/Button.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebView.h"
#include "tests/sdk/support/SupportTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using supporttest::SupportTest;
using testsupport::FakeSupportRequest;

// The fixture shares its name with the class under test and hides it inside this namespace, so the
// real page type must be written with a leading :: here.
class CVConsultViewController : public SupportTest {
  protected:
    // Waits first for the presentation and then for the web view, since the page's content has to
    // be loaded before links can be followed. It uses EXPECT because a fatal ASSERT can't be used
    // in a function that returns a value; after a timeout the test therefore runs on.
    std::shared_ptr<::CVConsultViewController> Open(const Json::Value& params)
    {
        std::shared_ptr<::CVConsultViewController> page =
            ::CVConsultViewController::initWithDictionary_params_fileName(Urls(), params, kConfiguration);
        m_root->Present(std::make_shared<port::ui::NavigationController>(page), true, nullptr);
        EXPECT_TRUE(Pump([this] { return m_root->PresentedViewController() != nullptr; }));
        EXPECT_TRUE(PumpUntilLoaded(*page->contentView()));
        Turns();
        return page;
    }

    // Follows a link and waits for its page.
    void Visit(::CVConsultViewController& page, const std::string& address)
    {
        EXPECT_TRUE(m_web.ClickLink(*page.contentView(), address));
        EXPECT_TRUE(Pump([&] {
            // The loading flag alone may still be false from the previous page, so the address has
            // to match as well.
            return !page.contentView()->IsLoading() && page.contentView()->RequestUrl() == address;
        })) << address;
        Turns();
    }
};

// Compared as a whole with the names of the request, so an added, missing or moved parameter fails
// the test.
const std::vector<std::string> kQueryNames = {"urlparam",         "gameCode",        "consultCn",   "consultUserId",
                                              "consultUserPinId", "consultUserName", "partnerCode", "lcCountry",
                                              "lcLocale",         "userEmail",       "userSms",     "consultType",
                                              "device",           "osType",          "osVersion",   "gameVersion",
                                              "nickname",         "userId",          "pinId",       "nickNameOpenFlag"};

TEST_F(CVConsultViewController, TheAddressCarriesThePlayerWithOnlyTheFreeTextsEncoded)
{
    // The values are compared after the query has been parsed, while rawPieces are searched for in
    // the address as sent and so pin the encoding itself.
    struct Case {
        const char* name;
        Json::Value extra;
        std::vector<std::pair<std::string, std::string>> values;
        std::vector<std::string> rawPieces;
    };
    Json::Value contact(Json::objectValue);
    contact["userEmail"] = "a@x.com";
    contact["consultUserName"] = "Kim Lee";
    contact["userSms"] = "+82 10";
    // A number 5 becomes SDTY0005. The text "0" in the next set and a missing type both end up as
    // SDTY0003.
    contact["consultType"] = 5;
    contact["consultUserId"] = "C9";
    contact["consultCn"] = "cn-1";
    Json::Value hostile(Json::objectValue);
    // An ampersand normally separates parameters. Here the address has to come back as the one
    // value a&b@x, with the list of names unchanged.
    hostile["userEmail"] = "a&b@x";
    hostile["consultType"] = "0";
    // With nothing but a pin id, P100 also stands in for the consult user id, the nickname and the
    // user id. The second row shows that a consultUserId of its own, C9, takes precedence while
    // pinId stays P100.
    const Case cases[] = {
        {"only pinId",
         Json::Value(Json::objectValue),
         {{"consultUserId", "P100"},
          {"consultUserPinId", "P100"},
          {"nickname", "P100"},
          {"userId", "P100"},
          {"pinId", "P100"},
          {"consultType", "SDTY0003"},
          {"gameCode", "GFK01"},
          {"partnerCode", "corvane"},
          {"lcCountry", "KR"},
          {"lcLocale", "ko"},
          {"osType", "DVTY0002"},
          {"osVersion", "7.0.4"},
          {"gameVersion", "1.0.0"},
          {"userEmail", ""},
          {"urlparam", "home"},
          {"nickNameOpenFlag", "1"}},
         {"&device=iPhone5%2C2&"}},
        {"contact data",
         contact,
         {{"consultUserId", "C9"}, {"pinId", "P100"}, {"consultType", "SDTY0005"}, {"consultCn", "cn-1"}},
         {"&userEmail=a@x.com&", "&consultUserName=Kim%20Lee&", "&userSms=%2B82%2010&"}},
        {"hostile e-mail", hostile, {{"userEmail", "a&b@x"}, {"consultType", "SDTY0003"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value params = c.extra;
        params["pinId"] = kPinId;
        std::shared_ptr<::CVConsultViewController> page = Open(params);
        // 14 is the length of "?urlparam=home", so the comparison covers the base address and the
        // first parameter only.
        EXPECT_EQ(Url("consult_url") + "?urlparam=home", page->fullUrl().substr(0, Url("consult_url").size() + 14));
        // Requests pile up over the rows, so the last one belongs to this row.
        const FakeSupportRequest request = m_publisher.Support().ConsultRequests().back();
        EXPECT_EQ(kQueryNames, request.Names());
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(value, request.Value(name)) << name;
        for (const std::string& piece : c.rawPieces)
            EXPECT_NE(std::string::npos, page->fullUrl().find(piece)) << piece;
        // The debug line names the page without the player's data.
        EXPECT_TRUE(m_log.Contains("requestString : " + Url("consult_url")));
        EXPECT_FALSE(m_log.Contains("pinId="));
        page->closeButtonClick();
        // The old page must be gone before the next row, because Open waits for just any presented
        // controller and would be satisfied by this one.
        ASSERT_TRUE(Pump([this] { return m_root->PresentedViewController() == nullptr; }));
    }
}

TEST_F(CVConsultViewController, TheBackButtonShowsAfterTheFirstPageButNeverAtHome)
{
    std::shared_ptr<::CVConsultViewController> page = Open(Params());
    EXPECT_TRUE(page->leftButton()->IsHidden());
    EXPECT_TRUE(page->isFirstLaunch());
    struct Step {
        std::string address;
        bool hidden;
    };
    // The button hides at the home address whatever query follows it. The last step leaves home
    // again, so that going back has the home page to return to.
    const Step steps[] = {
        {Url("consult_url") + "?faq=1", false},
        {Url("consult_home_url") + "?tab=2", true},
        {Url("consult_url") + "?faq=2", false},
    };
    for (const Step& step : steps) {
        Visit(*page, step.address);
        EXPECT_EQ(step.hidden, page->leftButton()->IsHidden()) << step.address;
    }
    // The back button walks the history.
    ASSERT_TRUE(m_screen.PressButton("Back"));
    ASSERT_TRUE(Pump([&] { return !page->contentView()->IsLoading(); }));
    Turns();
    // The history now holds the first page, faq=1, tab=2 and faq=2, so one press leads to tab=2.
    // The button has to hide there too, which shows the rule also applies to pages reached by
    // going back.
    EXPECT_EQ(Url("consult_home_url") + "?tab=2", page->contentView()->RequestUrl());
    EXPECT_TRUE(page->leftButton()->IsHidden());
}

TEST_F(CVConsultViewController, ATitleTapLeadsHomeUnlessThePageIsHome)
{
    std::shared_ptr<::CVConsultViewController> page = Open(Params());
    // Opening the page has already sent a request, so the checks below count from here.
    const size_t before = m_publisher.Support().ConsultRequests().size();
    ASSERT_TRUE(m_screen.TapBar());
    ASSERT_TRUE(PumpUntilLoaded(*page->contentView()));
    ASSERT_TRUE(Pump([&] { return m_publisher.Support().ConsultRequests().size() == before + 1; }));
    EXPECT_EQ(Url("consult_home_url"), page->contentView()->RequestUrl());
    EXPECT_TRUE(page->leftButton()->IsHidden());

    ASSERT_TRUE(m_screen.TapBar());
    // Nothing can be awaited when a tap should do nothing, so a few turns give an unwanted load
    // time to start before the count is compared.
    Turns(5);
    EXPECT_EQ(before + 1, m_publisher.Support().ConsultRequests().size());
    EXPECT_FALSE(page->contentView()->IsLoading());
}

TEST_F(CVConsultViewController, AFailedLoadShowsTheErrorLayerUntilTheNextPageButACancelledOneDoesNot)
{
    std::shared_ptr<::CVConsultViewController> page = Open(Params());
    struct Step {
        int errorCode;
        bool shown;
    };
    // The cancelled load, -999, goes first while the layer is still hidden. After -1001 the layer
    // stays up until another page loads, so the reverse order would spoil the check.
    for (const Step& step : {Step{-999, false}, Step{-1001, true}}) {
        ASSERT_TRUE(m_web.ClickLink(*page->contentView(), Url("consult_url") + "?slow=1"));
        // The clicked load has to be still pending at this point, for it is ended here with the
        // chosen code.
        ASSERT_TRUE(m_web.FailPending(*page->contentView(), step.errorCode));
        Turns();
        EXPECT_EQ(step.shown, !page->errorView()->IsHidden()) << step.errorCode;
    }
    // A page that loads normally is what takes the error layer away again.
    Visit(*page, Url("consult_url") + "?faq=3");
    EXPECT_TRUE(page->errorView()->IsHidden());
    // Close dismisses without a report.
    ASSERT_TRUE(m_screen.PressButton("Close"));
    ASSERT_TRUE(Pump([this] { return m_root->PresentedViewController() == nullptr; }));
    EXPECT_TRUE(Outcomes().empty());
}

} // namespace
