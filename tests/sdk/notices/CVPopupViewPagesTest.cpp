/*
 * Runs the whole popup overlay against a fake publisher, a scripted screen and a controllable web
 * view. The first tests compare frames, captions and colours for each orientation and style,
 * including a turn while the overlay is open. The next ones cover cached pages: a complete cache
 * is shown as image buttons, a damaged one is loaded from the web and cached again. The last ones
 * click a [run] link and follow the game lookup to its alert and the answer. Loops that open
 * several overlays remove each one before the next case, since they share one screen and one log.
 */
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/ActivityIndicatorView.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/TextMeasure.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVPopupCustomButton.h"
#include "sdk/notices/CVPopupErrorView.h"
#include "sdk/notices/CVPopupView.h"
#include "tests/sdk/notices/FrameMatch.h"
#include "tests/sdk/notices/OverlayTest.h"
#include "tests/support/render/ImageInk.h"
#include "tests/support/render/PngFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using noticetest::OverlayTest;
using noticetest::SameFrame;
using port::ui::Application;
using port::ui::Rect;
using testsupport::FakePopupService;
using testsupport::FakePublisher;

// The turn test goes to portrait and back to landscape right, so both have to be listed as
// supported.
constexpr const char* kPortraitAndLandscape = "UIInterfaceOrientationPortrait,UIInterfaceOrientationLandscapeRight";

// Returns the buttons in subview order, which the tests compare with the order of the images on
// the page. Other subviews of the scroll view are skipped by the cast. The pointers own nothing,
// so they are good only while the overlay keeps those buttons.
std::vector<CVPopupCustomButton*> ImageButtons(const ::CVPopupView& view)
{
    std::vector<CVPopupCustomButton*> buttons;
    for (const std::shared_ptr<port::ui::View>& subview : view.scrollView_()->Subviews())
        if (auto* button = dynamic_cast<CVPopupCustomButton*>(subview.get()))
            buttons.push_back(button);
    return buttons;
}

using CVPopupViewTest = OverlayTest;

TEST_F(CVPopupViewTest, LayoutOfThePopupStyleInLandscape)
{
    std::shared_ptr<::CVPopupView> view = ShowOneLoaded();
    EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 480, 320), view->Frame()));
    // The popup style leaves 5 % free on each side: 24 of 480 across and 16 of 320 down. The bar
    // is 45 high and ends at the lower margin, so it starts at 320 - 16 - 45 = 259.
    EXPECT_TRUE(SameFrame(Rect::Make(24, 259, 432, 45), view->imgTitleBar_()->Frame()));
    // Positions in the bar count from its own edges: the close button ends 8 points before the
    // right one (24 + 432 - 8 - 62 = 386), the check box starts 11 after the left one (24 + 11 =
    // 35).
    EXPECT_TRUE(SameFrame(Rect::Make(386, 266, 62, 33), view->btnClose_()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(35, 266, 32, 33), view->btnTodayFlag_()->Frame()));
    // The label's width takes the margin off twice more: 432 - 2 * 24 - 95.
    EXPECT_TRUE(SameFrame(Rect::Make(76, 259, 289, 45), view->labelTitle_()->Frame()));
    // The page area fills what the margins and the bar leave: 320 - 2 * 16 - 45 = 243. The main
    // web view, the scroll view, the notice's web view and the error page share this frame, so one
    // can replace another without a new layout.
    EXPECT_TRUE(SameFrame(Rect::Make(24, 16, 432, 243), view->webView_()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(24, 16, 432, 243), view->scrollView_()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(24, 16, 432, 243), view->webViews_()[0]->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(24, 16, 432, 243), view->errorView()->Frame()));
    // Centred on the whole overlay and not on the page area: (480 - 70) / 2 = 205 and (320 - 70) /
    // 2 = 125.
    EXPECT_TRUE(SameFrame(Rect::Make(205, 125, 70, 70), view->indicator_()->Frame()));
    EXPECT_EQ(port::ui::Color::Rgb255(30, 30, 30), view->indicator_()->BackgroundColor());

    const port::ui::Label& label = *view->labelTitle_();
    EXPECT_EQ("Do not show again today", label.Text());
    EXPECT_EQ(port::ui::Font::BoldSystem(17), label.GetFont());
    EXPECT_EQ(port::ui::Color::Black(), label.TextColor()); // white style
    EXPECT_TRUE(label.ShrinksToFitWidth());
    EXPECT_TRUE(m_screen.Shows("Do not show again today"));
    // The backdrop lies under everything, over the whole overlay.
    EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 480, 320), view->Subviews().front()->Frame()));
    // Later subviews are drawn above earlier ones, so the notice's own web view lies on top.
    EXPECT_EQ(view->webViews_()[0], view->Subviews().back());
}

TEST_F(CVPopupViewTest, LayoutFollowsTheOrientationTheStyleAndTheStatusBar)
{
    struct Case {
        int orientation;
        bool isPopup;
        bool statusBar;
        Rect frame, web, bar, close, check, label;
    };
    // Without the popup style the margins are zero and the bar spans the screen, which makes the
    // label 480 - 95 = 385 wide. In portrait the 5 % margins become 16 and 24, so the page is 480
    // - 48 - 45 = 387 high and the label 288 - 2 * 16 - 95 = 161 wide.
    const Case cases[] = {
        {3, false, false, Rect::Make(0, 0, 480, 320), Rect::Make(0, 0, 480, 275), Rect::Make(0, 275, 480, 45),
         Rect::Make(410, 282, 62, 33), Rect::Make(11, 282, 32, 33), Rect::Make(52, 275, 385, 45)},
        {1, true, false, Rect::Make(0, 0, 320, 480), Rect::Make(16, 24, 288, 387), Rect::Make(16, 411, 288, 45),
         Rect::Make(234, 418, 62, 33), Rect::Make(27, 418, 32, 33), Rect::Make(68, 411, 161, 45)},
        // Upside down counts as a turned screen, as every orientation but portrait does.
        {2, true, false, Rect::Make(0, 0, 480, 320), Rect::Make(24, 16, 432, 243), Rect::Make(24, 259, 432, 45),
         Rect::Make(386, 266, 62, 33), Rect::Make(35, 266, 32, 33), Rect::Make(76, 259, 289, 45)},
        // A status bar takes 20 points off the top of the page only.
        {4, true, true, Rect::Make(0, 0, 480, 320), Rect::Make(24, 36, 432, 223), Rect::Make(24, 259, 432, 45),
         Rect::Make(386, 266, 62, 33), Rect::Make(35, 266, 32, 33), Rect::Make(76, 259, 289, 45)},
    };
    for (const Case& c : cases) {
        NewRoot(c.orientation);
        // Set before the overlay is made, because these frames come from its first layout and no
        // turn follows to correct them.
        Application::SetStatusBarShown(c.statusBar);
        std::shared_ptr<::CVPopupView> view = ShowPopups({Item(1, "1", "a.html")}, c.isPopup);
        const std::string name = "orientation " + std::to_string(c.orientation);
        EXPECT_TRUE(SameFrame(c.frame, view->Frame())) << name;
        EXPECT_TRUE(SameFrame(c.web, view->webView_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(c.bar, view->imgTitleBar_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(c.close, view->btnClose_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(c.check, view->btnTodayFlag_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(c.label, view->labelTitle_()->Frame())) << name;
        // The first subview tells the styles apart: an image view in the full-screen style,
        // something else, the shaded backdrop, in the popup style.
        EXPECT_EQ(c.isPopup, dynamic_cast<port::ui::ImageView*>(view->Subviews().front().get()) == nullptr) << name;
        view->RemoveFromSuperview();
    }
}

TEST_F(CVPopupViewTest, LayoutFollowsAScreenTurnAndRescalesTheImageButtons)
{
    port::Settings::Set("supported_orientations", kPortraitAndLandscape);
    struct Case {
        bool statusBar;
        Rect web;
    };
    // The status bar moves the top of the page and leaves its bottom edge where the title bar
    // begins: 24 + 387 and 44 + 367 both give 411.
    for (const Case& c : {Case{false, Rect::Make(16, 24, 288, 387)}, Case{true, Rect::Make(16, 44, 288, 367)}}) {
        NewRoot(Application::kLandscapeRight);
        std::shared_ptr<::CVPopupView> view = ShowPopups({CacheImagePage()});
        ASSERT_EQ(4u, ImageButtons(*view).size());
        // The bar changes after the overlay was laid out in landscape, so the second case passes
        // only if the turn reads the bar's state afresh.
        Application::SetStatusBarShown(c.statusBar);
        ASSERT_TRUE(m_screen.TurnScreen(Application::kPortrait));
        // The turn is followed by one run of the loop before any frame is read, so that the
        // overlay has had the chance to lay itself out again.
        m_screen.RunTurn();

        const std::string name = c.statusBar ? "status bar" : "no status bar";
        EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 320, 480), view->Frame())) << name;
        EXPECT_TRUE(SameFrame(c.web, view->webView_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(c.web, view->scrollView_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(c.web, view->errorView()->Frame())) << name;
        EXPECT_TRUE(SameFrame(Rect::Make(16, 411, 288, 45), view->imgTitleBar_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(Rect::Make(234, 418, 62, 33), view->btnClose_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(Rect::Make(27, 418, 32, 33), view->btnTodayFlag_()->Frame())) << name;
        EXPECT_TRUE(SameFrame(Rect::Make(68, 411, 161, 45), view->labelTitle_()->Frame())) << name;
        const std::vector<CVPopupCustomButton*> buttons = ImageButtons(*view);
        // Each button shrinks from 432 to 288 wide, a factor of 2/3, and keeps its proportions:
        // 324 becomes 216 and 108 becomes 72. The tops have to be added up again from the new
        // heights, 0, 216, 288 and 576, or gaps would open between the images.
        const Rect expected[] = {Rect::Make(0, 0, 288, 216), Rect::Make(0, 216, 288, 72), Rect::Make(0, 288, 288, 288),
                                 Rect::Make(0, 576, 288, 576)};
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_TRUE(SameFrame(expected[i], buttons[i]->Frame())) << name << " button " << i;
        // The scrollable height is the sum of the new heights, 216 + 72 + 288 + 576. With the old
        // 1728 the page would scroll on into empty space.
        EXPECT_DOUBLE_EQ(1152, view->scrollView_()->ContentSize().height) << name;
        EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 320, 480), view->Subviews().front()->Frame())) << name;

        // Puts the screen and the status bar back while the overlay is still open, so the second
        // case starts from the same landscape state as the first.
        ASSERT_TRUE(m_screen.TurnScreen(Application::kLandscapeRight));
        Application::SetStatusBarShown(false);
        m_screen.RunTurn();
        view->RemoveFromSuperview();
    }
}

// Draws the caption into plain pictures first, where position, font and colour can be measured,
// and then looks at the pictures the real close button carries.
TEST_F(CVPopupViewTest, LayoutCaptionsTheCloseButtonInTheStyleColour)
{
    struct Case {
        int width, height;
        bool blackStyle;
        port::ui::Font expectedFont;
        double ink;
    };
    // "Close" in bold 30 is wider than 80 points: the plain 25 is taken then.
    const Case cases[] = {{160, 40, false, port::ui::Font::System(25), 0.0},
                          {400, 60, true, port::ui::Font::BoldSystem(30), 1.0}};
    for (const Case& c : cases) {
        // Every byte is 128, four to a pixel. On this middle grey both black ink (0.0) and white
        // ink (1.0) differ from the background and can be found by comparing the two pictures.
        const std::shared_ptr<const port::ui::Image> plain =
            port::ui::Image::FromPixels(c.width, c.height, std::vector<uint8_t>(c.width * c.height * 4, 128));
        // The theme is the start of a picture path, and its b_ or w_ decides the ink: white for
        // the black style, black for the white one.
        const std::string theme =
            c.blackStyle ? "CVPopupResources.bundle/images/b_" : "CVPopupResources.bundle/images/w_";
        const std::shared_ptr<const port::ui::Image> captioned =
            ::CVPopupView::drawText_inImage_withTheme("Close", plain, theme);
        ASSERT_EQ(c.width, captioned->Width());
        const testsupport::ImageInk ink = testsupport::InkDrawnInto(*plain, *captioned);
        const double measured = port::ui::TextMeasure::LineSize("Close", c.expectedFont).width;
        ASSERT_FALSE(ink.bounds.empty) << c.width;
        EXPECT_GE(ink.bounds.top, c.height / 4) << c.width;
        // Left and right are both pixels that carry ink, so one is added to get the middle: ink
        // from 50 to 109 is centred on (50 + 109 + 1) / 2 = 80, half of a 160 wide picture.
        EXPECT_NEAR(c.width / 2.0, (ink.bounds.left + ink.bounds.right + 1) / 2.0, 3) << c.width;
        // These two bounds also show which font was used. Ink may be up to 4 pixels narrower than
        // the measured line, as letters leave some space at their sides, but never wider.
        EXPECT_LE(ink.bounds.Width(), measured) << c.width;
        EXPECT_GE(ink.bounds.Width(), measured - 4) << c.width;
        EXPECT_NEAR(c.ink, ink.red, 0.1) << c.width;
    }

    // The button's own pictures keep the bundle's size and carry the caption.
    std::shared_ptr<::CVPopupView> view = ShowPopups({Item(1, "1", "a.html")}, true, true);
    const std::shared_ptr<const port::ui::Image> plain =
        port::ui::Image::Named("CVPopupResources.bundle/images/b_close_default.png");
    const std::shared_ptr<const port::ui::Image> normal =
        view->btnClose_()->BackgroundImage(port::ui::Button::State::Normal);
    ASSERT_TRUE(plain && normal);
    EXPECT_EQ(plain->Width(), normal->Width());
    EXPECT_EQ(plain->Height(), normal->Height());
    // The whole caption fits the sample art: at least as wide as "Close" in the smaller font.
    const testsupport::ImageInk caption = testsupport::InkDrawnInto(*plain, *normal);
    EXPECT_GE(caption.bounds.Width(), port::ui::TextMeasure::LineSize("Close", port::ui::Font::System(25)).width - 4);
    EXPECT_NE(nullptr, view->btnClose_()->BackgroundImage(port::ui::Button::State::Highlighted));
    EXPECT_EQ(port::ui::Color::White(), view->labelTitle_()->TextColor());
}

TEST_F(CVPopupViewTest, LayoutWithoutTheResourceBundleHasEmptyCloseImagesAndNoLabel)
{
    // Has to happen before the overlay is made, since it fetches its pictures and texts while it
    // is being built.
    std::filesystem::remove_all(port::Paths::Bundle() + "/CVPopupResources.bundle");
    std::shared_ptr<::CVPopupView> view = ShowPopups({Item(1, "1", "a.html")});
    // A missing picture comes back as an empty image and not as null, so the button can be asked
    // for it as usual. The debug line is written once, although two pictures and a text are
    // missing.
    EXPECT_TRUE(view->btnClose_()->BackgroundImage(port::ui::Button::State::Normal)->IsEmpty());
    EXPECT_TRUE(view->btnClose_()->BackgroundImage(port::ui::Button::State::Highlighted)->IsEmpty());
    EXPECT_EQ("", view->labelTitle_()->Text());
    EXPECT_EQ(1u, CountDebug("CVPopupResources.bundle File is not found."));
}

TEST_F(CVPopupViewTest, CaseBShowsOneImageButtonPerCachedImageWithItsLinkInOrder)
{
    // The self link among the four buttons leads to this page, so the publisher has to be able to
    // serve it.
    m_publisher.Popups().SetPage("s.html", "<p>s</p>");
    std::shared_ptr<::CVPopupView> view = ShowPopups({CacheImagePage()});
    // All four images are in the cache, so the scroll view stands in for the web page and the
    // waiting indicator has nothing to wait for.
    EXPECT_TRUE(m_web.WebViews()[0].pendingUrl.empty()); // nothing loads
    EXPECT_FALSE(view->scrollView_()->IsHidden());
    EXPECT_FALSE(view->btnClose_()->IsHidden());
    EXPECT_FALSE(view->indicator_()->IsAnimating());
    const std::vector<CVPopupCustomButton*> buttons = ImageButtons(*view);
    // An ASSERT, because the loops below index two tables of four entries with this count.
    ASSERT_EQ(4u, buttons.size());
    // 432 points wide (the overlay's width less 5 % on each side), heights by proportion.
    const Rect frames[] = {Rect::Make(0, 0, 432, 324), Rect::Make(0, 324, 432, 108), Rect::Make(0, 432, 432, 432),
                           Rect::Make(0, 864, 432, 864)};
    // The second link is the notice's own page in capitals, which shows that the comparison
    // ignores case. The third carries the [selfLink] prefix, and the last image has no link at
    // all.
    const std::string links[] = {"#", "HTTP://SDK.PUBLISHER.TEST/CORVAPOP/PAGES/B.HTML",
                                 "http://[selfLink]" + FakePublisher::PageUrl("s.html"), ""};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(SameFrame(frames[i], buttons[i]->Frame())) << i;
        EXPECT_EQ(links[i], buttons[i]->link()) << i;
        EXPECT_NE(nullptr, buttons[i]->BackgroundImage(port::ui::Button::State::Normal)) << i;
    }
    // Sum of the four heights: 324 + 108 + 432 + 864.
    EXPECT_DOUBLE_EQ(1728, view->scrollView_()->ContentSize().height);

    // "#", the notice's own address in other letters and a button without a link do nothing.
    for (size_t i : {0u, 1u, 3u}) {
        ASSERT_TRUE(PressImageButton(*view, *buttons[i])) << i;
        Turns();
        EXPECT_FALSE(view->webView_()->IsLoading()) << i;
        EXPECT_FALSE(view->scrollView_()->IsHidden()) << i;
    }
    EXPECT_TRUE(Logs(kPopupClick).empty());

    // A self link shows its page in the main web view.
    ASSERT_TRUE(PressImageButton(*view, *buttons[2]));
    EXPECT_EQ(FakePublisher::PageUrl("s.html"), view->webView_()->RequestUrl());
    EXPECT_TRUE(view->scrollView_()->IsHidden());
    EXPECT_FALSE(view->webView_()->IsHidden());
    EXPECT_EQ(1u, CountDebug("Override Url : CURRENT_WINDOW"));
}

// One damaged image is enough to give up the cached form of the page. The overlay then loads the
// page's real address and renews the cache alongside.
TEST_F(CVPopupViewTest, CaseCLoadsAndCachesAgainAPageWhoseImageIsMissingOrUnreadable)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"missing", [] { std::filesystem::remove(ImagePath("two.png")); }},
        {"not an image", [] { PlantImage("two.png", "not a png at all"); }},
    };
    for (const Case& c : cases) {
        // The order matters: the page is cached whole, and only then is one of its images removed
        // or overwritten. The second case thereby starts from a complete cache too.
        const CVCorvaPopData item = CacheImagePage();
        c.damage();
        const std::string source = FakePublisher::ImageUrl("two.png");
        // The publisher now serves the page with a single image, while the cached copy had four. A
        // count of one below can therefore come only from the new caching, not from what was there
        // before.
        m_publisher.Popups().SetPage("b.html", FakePopupService::PageDocument({source}, {"http://x.test/"}));
        m_publisher.Popups().SetImage("two.png", PngOfSize(8, 8));
        std::shared_ptr<::CVPopupView> view = ShowPopups({item});
        EXPECT_EQ(item.fileUrl, view->webView_()->RequestUrl()) << c.name;
        EXPECT_TRUE(ImageButtons(*view).empty()) << c.name;
        // Cached again on a thread of its own, with the image downloaded anew.
        EXPECT_TRUE(Pump([] {
            const std::optional<std::vector<std::string>> names = ::CVCPDataManager::getImageData("b.html");
            return names && names->size() == 1 && ::CVCPDataManager::checkImage("b.html");
        })) << c.name;
        // The cached page has to name the local copy of the image in place of the publisher's
        // address, or it would still need the network.
        EXPECT_NE(std::string::npos,
                  ::CVCPDataManager::getFileData("b.html")->find(::CVCPDataManager::localImageAddress("two.png")))
            << c.name;
        EXPECT_TRUE(PumpUntilLoaded(*view->webView_())) << c.name;
        view->RemoveFromSuperview();
    }
}

TEST_F(CVPopupViewTest, GameInfoFailuresShowTheErrorAlertForOneSecondWithOneDebugLine)
{
    struct Case {
        const char* name;
        std::function<void()> reply;
        bool withService;
        const char* debug;
    };
    // Three different replies and a missing address all end in the same alert; only the debug line
    // tells them apart. A page of HTML counts as a reply without the two values, while bytes that
    // are not valid UTF-8 count as a network error.
    const Case cases[] = {
        {"empty iosSchema", [this] { m_publisher.Popups().SetGame("G1", "https://store.test/g1", ""); }, true,
         "appUrl or appSchema is nil"},
        {"not JSON",
         [this] { m_publisher.QueueReply("GET", FakePopupService::kGameInfoPath, "<html>maintenance</html>"); }, true,
         "appUrl or appSchema is nil"},
        {"not text", [this] { m_publisher.QueueReply("GET", FakePopupService::kGameInfoPath, "\xff\xfe\xfd"); }, true,
         "gameUrl network error"},
        {"no service address", [] {}, false, "gameUrl is nil"},
    };
    m_publisher.Popups().SetPage("a.html", "<p>a</p>");
    for (const Case& c : cases) {
        c.reply();
        Json::Value values = UrlValues();
        // Without this entry there is no address to ask, so the lookup fails without a request.
        // The overlay is put together by hand here because the values have to be changed before it
        // receives them.
        if (!c.withService)
            values.removeMember("game_info_url");
        auto manager = ::CVCPDataManager::init();
        manager->setWebViews_({Item(1, "1", "a.html")});
        std::shared_ptr<::CVPopupView> view = ::CVPopupView::
            initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_channel_parent_popupHandler(
                manager, values, std::nullopt, std::nullopt, std::string(kGameCode), true, false, std::string(kUserKey),
                0, m_root, Handler());
        m_root->RootView()->AddSubview(view);
        view->showPopupView();
        ASSERT_TRUE(PumpUntilLoaded(*view->webViews_()[0])) << c.name;
        // The log grows over all cases and the first two expect the same text, so the count is
        // taken just before the click and compared with one more.
        const size_t lines = CountDebug(c.debug);
        // False means that the web view does not follow the link itself; the overlay takes it over
        // and looks up the game named after [run].
        EXPECT_FALSE(m_web.ClickLink(*view->webViews_()[0], "http://[run]G1")) << c.name;
        ASSERT_TRUE(AwaitAlert()) << c.name;
        EXPECT_EQ(lines + 1, CountDebug(c.debug)) << c.name;
        const std::vector<port::AlertOverlay> alerts = m_screen.Alerts();
        EXPECT_EQ("The page cannot be shown. Please check the network connection.", alerts.back().message) << c.name;
        EXPECT_FALSE(alerts.back().hasTitle) << c.name;
        EXPECT_TRUE(alerts.back().buttons.empty()) << c.name;
        // The two steps enclose the one second: the alert is still there at 0.9 and gone at 1.1.
        // It has no buttons, so time alone closes it.
        m_screen.Advance(0.9);
        EXPECT_EQ(1u, m_screen.Alerts().size()) << c.name;
        m_screen.Advance(0.2);
        EXPECT_TRUE(m_screen.Alerts().empty()) << c.name;
        // The overlay stays on its notice.
        EXPECT_EQ(0u, view->nowCount_()) << c.name;
        EXPECT_EQ(view->Superview(), m_root->RootView().get()) << c.name;
        view->RemoveFromSuperview();
    }
}

TEST_F(CVPopupViewTest, GameInfoOffersToRunAnOpenableGameElseToInstallIt)
{
    // Only the first game's scheme is declared openable. That alone decides between the two
    // questions, since both games have a store address.
    port::Settings::Set("openable_url_schemes", "othergame");
    m_publisher.Popups().SetGame("G1", "https://store.test/g1", "othergame");
    m_publisher.Popups().SetGame("G2", "https://store.test/g2", "missinggame");
    struct Case {
        const char* gameCode;
        const char* message;
        std::vector<std::string> buttons;
        std::function<void()> opened;
    };
    const Case cases[] = {
        {"G1",
         "Start this game now?",
         {"Later", "Start"},
         [] { EXPECT_EQ(std::vector<std::string>{"othergame://"}, Application::OtherSchemeURLs()); }},
        {"G2",
         "This game is not installed. Open its store page?",
         {"Later", "Install"},
         [] { EXPECT_EQ("https://store.test/g2", port::DialogLayer::HandOffs().back().url); }},
    };
    for (const Case& c : cases) {
        std::shared_ptr<::CVPopupView> view = ShowRunLink({Item(1, "1", "a.html")});
        EXPECT_FALSE(m_web.ClickLink(*view->webViews_()[0], std::string("http://[run]") + c.gameCode));
        ASSERT_TRUE(AwaitAlert()) << c.gameCode;
        EXPECT_EQ(c.message, m_screen.Alerts().back().message) << c.gameCode;
        EXPECT_EQ(c.buttons, m_screen.Alerts().back().buttons) << c.gameCode;
        // Button 1 is the second one, Start or Install. The turn after it lets the answer take
        // effect before c.opened looks for the address that was opened.
        ASSERT_TRUE(m_screen.AnswerAlert(1));
        m_screen.RunTurn();
        c.opened();
        // Opening another application keeps the overlay on its notice.
        EXPECT_EQ(0u, view->nowCount_()) << c.gameCode;
        EXPECT_EQ(view->Superview(), m_root->RootView().get()) << c.gameCode;
        view->RemoveFromSuperview();
    }
}

// Button 0 declines, which counts as being done with the notice: the overlay goes on to the next
// one, or closes when none is left.
TEST_F(CVPopupViewTest, GameInfoDialogButtonZeroMovesToTheNextNotice)
{
    m_publisher.Popups().SetGame("G2", "https://store.test/g2", "missinggame");
    std::shared_ptr<::CVPopupView> view = ShowRunLink({Item(1, "1", "a.html"), Item(2, "1", "c.html")});
    EXPECT_FALSE(m_web.ClickLink(*view->webViews_()[0], "http://[run]G2"));
    ASSERT_TRUE(AwaitAlert());
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    // The count is an index from zero, so 1 is the second and last notice. No hand-off may be
    // recorded, as the store was declined.
    EXPECT_EQ(1u, view->nowCount_());
    EXPECT_TRUE(port::DialogLayer::HandOffs().empty());

    // Declining on the last notice finishes the overlay.
    EXPECT_FALSE(m_web.ClickLink(*view->webViews_()[1], "http://[run]G2"));
    ASSERT_TRUE(AwaitAlert());
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    // The whole list of codes is compared, so the order 2 then 0 matters and a code reported twice
    // would fail as well. The overlay has also taken itself off its parent, without a call from
    // the test.
    EXPECT_EQ((std::vector<int>{2, 0}), Codes());
    EXPECT_EQ(nullptr, view->Superview());
}

} // namespace
