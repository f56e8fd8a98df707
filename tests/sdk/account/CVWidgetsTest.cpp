/*
 * Drives the account SDK's alerts, title buttons, loading overlay and navigation bars and compares
 * what they show with exact sizes, colours and texts. Widgets are built through the SDK's own init
 * functions, then read back from the view objects, from the alerts recorded by m_screen, or, for
 * bar colours, from a pixel drawn through OpenGL. Alert answers and timers are played by
 * AnswerAlert, RunTurn and Advance, so a test has to move the run loop or the time itself before
 * it checks a delayed effect. Screen size, bar look, settings and colour scheme are shared beyond
 * a single widget, so the order of set-up and checks matters.
 */
#include "port/core/Screen.h"
#include "port/core/Settings.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/TextMeasure.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/screens/CVFindEmailViewController.h"
#include "sdk/account/widgets/CVActivityIndicator.h"
#include "sdk/account/widgets/CVAlertView.h"
#include "sdk/account/widgets/CVButton.h"
#include "sdk/account/widgets/CVNavigationController.h"
#include "sdk/core/CVConfiguration.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/sdk/SdkBundleFixture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace port::ui;
using testsupport::SdkBundleFixture;

constexpr double kScreenWidth = 320;
constexpr double kScreenHeight = 480;

// The members are built before the constructor body, so the bundle folder exists when the
// resources are written. They are destroyed after the destructor body, so the window is reset
// while both are still alive.
class CVWidgets : public testing::Test {
  protected:
    CVWidgets()
    {
        // At scale 1 a point is a pixel. Expected positions rest on this size, such as the alert
        // top of 200 worked out from a height of 480.
        port::Screen::Set(kScreenWidth, kScreenHeight, 1);
        EXPECT_TRUE(SdkBundleFixture::WriteSignResources(m_roots.Bundle()));
    }
    ~CVWidgets() override
    {
        Window::Reset();
        // The look applies to bars of other controllers too, so it is cleared here or it would
        // carry over into the next test.
        NavigationBar::SetBarLook(nullptr);
    }

    // Makes later widgets take the companion application's scheme (for good).
    static void BecomeTheCompanionApplication()
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on. As the switch
        // lasts, each test that uses it checks the default colours first.
        ASSERT_NE(nullptr, CVSign::initWithDictionary_gameCode_authType(
                               testsupport::FakeAccountService::Configuration(), std::string("oxu"), "facebook"));
        ASSERT_TRUE(CVSign::isEveryCorvaneApp());
    }

    // Shows an alert whose event records the indexes it receives.
    static std::shared_ptr<CVAlertView> Show(std::vector<int>& events)
    {
        // Two other titles are passed on purpose: the alert is expected to show the first and
        // leave "Second" out.
        std::shared_ptr<CVAlertView> alert = CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(
            std::string("Title"), "Message", "Cancel", {"First", "Second"});
        // The event holds a reference to the caller's vector, so the vector must outlive every
        // press or close of this alert.
        alert->setEvent([&events](int index) { events.push_back(index); });
        alert->show();
        return alert;
    }

    testsupport::TestRoots m_roots;
    testsupport::ScreenScript m_screen;
};

// Records the presses a button target receives.
class PressedButtons : public CVButton::Target {
  public:
    // Keeps the tag of the button, not its type: a close button is recorded as 16 and a reload
    // button as 17.
    void buttonPressed(CVButton& button) override { tags.push_back(button.Tag()); }
    std::vector<int> tags;
};

// Index 0 is the cancel button and 1 the other button. The events gather over three alerts:
// answering 0 and then 1 gives {0, 1}, and closing the third adds another 0.
TEST_F(CVWidgets, AlertsShowTheCancelAndOneOtherButtonAndReportThePressedIndex)
{
    std::vector<int> events;
    // The returned pointer is dropped, yet the alert must stay on screen and still report its
    // press, so its life may not depend on the caller.
    Show(events);
    ASSERT_EQ(1u, m_screen.Alerts().size());
    EXPECT_EQ((std::vector<std::string>{"Cancel", "First"}), m_screen.Alerts().back().buttons);
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    Show(events);
    ASSERT_TRUE(m_screen.AnswerAlert(1));
    m_screen.RunTurn();
    EXPECT_EQ((std::vector<int>{0, 1}), events);
    EXPECT_TRUE(m_screen.Alerts().empty());

    // close: dismisses as the other button but reports 0.
    std::shared_ptr<CVAlertView> closed = Show(events);
    EXPECT_EQ(CVAlertView::kWithButtons, closed->viewType());
    // No turn is run after this call: both the removal and the report must have happened by the
    // time close returns.
    closed->close();
    EXPECT_TRUE(m_screen.Alerts().empty());
    EXPECT_EQ((std::vector<int>{0, 1, 0}), events);

    // Without an event the buttons only close the alert.
    std::shared_ptr<CVAlertView> silent =
        CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(std::nullopt, "Message", "OK", {});
    silent->show();
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    EXPECT_TRUE(m_screen.Alerts().empty());
}

// Alignment follows the number of lines: a single line stays centred even when right alignment is
// asked for, while a wrapped text starts left and accepts the change.
TEST_F(CVWidgets, LabelsTallerThanOneLineTurnLeftAligned)
{
    const std::string longText =
        "This message is far too long to stand on one line of the alert, so it wraps onto several lines.";
    const struct {
        const char* name;
        std::string message;
        TextAlignment shown;
        TextAlignment afterRightAlignment;
    } cases[] = {
        {"one line", "Saved.", TextAlignment::Center, TextAlignment::Center},
        {"several lines", longText, TextAlignment::Left, TextAlignment::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<CVAlertView> alert = CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(
            std::string("Title"), c.message, "OK", {});
        alert->show();
        const std::shared_ptr<Label>& label = alert->MessageLabel();
        EXPECT_EQ(c.shown, label->Alignment());
        // Each label takes its measured size, centred across the alert.
        const Size measured =
            TextMeasure::WrappedSize(c.message, label->GetFont(), alert->Frame().width - 35, alert->Frame().height);
        EXPECT_DOUBLE_EQ(measured.width, label->Frame().width);
        EXPECT_DOUBLE_EQ(measured.height, label->Frame().height);
        EXPECT_DOUBLE_EQ((alert->Frame().width - measured.width) / 2, label->Frame().x);

        alert->setAlignment_atIndex(TextAlignment::Right, 1); // the message label
        EXPECT_EQ(c.afterRightAlignment, label->Alignment());
        // An index with no label behind it must be ignored, leaving the message label as the call
        // before left it.
        alert->setAlignment_atIndex(TextAlignment::Right, 99);
        EXPECT_EQ(c.afterRightAlignment, label->Alignment());
        // Takes the alert down so that the next row starts without one showing.
        alert->close();
    }
}

// With neither title nor buttons the user has nothing to press, so the alert has to go away by
// timer.
TEST_F(CVWidgets, AMessageOnlyAlertFitsItsMessageAndClosesItselfAfterASecond)
{
    std::shared_ptr<CVAlertView> alert = CVAlertView::initWithMessage("Saved");
    const Font tall = Font::System(34);
    // The heights below hold only for a 40-point line. Checking it first makes a change in text
    // measuring fail here, with a clear reason, instead of in the layout figures.
    ASSERT_EQ(40, TextMeasure::WrappedSize("Saved", tall, 200, 400).height) << "a label 40 points high";
    // The font is set before show, so that the layout is made with the tall line.
    alert->MessageLabel()->SetFont(tall);
    alert->show();
    EXPECT_EQ(CVAlertView::kMessageOnly, alert->viewType());
    EXPECT_FALSE(alert->TitleLabel());
    EXPECT_EQ(0, alert->NumberOfButtons());
    // The 40-point label plus 43 points around it. The top then follows: 480 - 47 - 83 = 350, half
    // of it is 175, and 25 more gives 200.
    EXPECT_DOUBLE_EQ(83, alert->Frame().height);
    EXPECT_DOUBLE_EQ(200, alert->Frame().y); // (480 - 47 - 83) / 2 + 25

    // The two steps enclose the one-second limit: still showing at 0.99, gone at 1.01.
    m_screen.Advance(0.99);
    EXPECT_EQ(1u, m_screen.Alerts().size());
    m_screen.Advance(0.02);
    EXPECT_TRUE(m_screen.Alerts().empty());
}

TEST_F(CVWidgets, NavigationButtonsAreSizedToTheirTitlesAndCallTheirTarget)
{
    // The strings are written before any button is made, since a button already has its title when
    // initWithType_target returns.
    ASSERT_TRUE(SdkBundleFixture(m_roots.Bundle(), SdkBundleFixture::kSignResources)
                    .WriteStrings({{"CVStringClose", "Shut"}, {"CVStringReload", "Again"}}));
    ASSERT_EQ(40, TextMeasure::LineSize("Shut", Font::System(17)).width) << "a title 40 points wide";
    PressedButtons target;
    // Type 5 stands for a type the button does not know: it gets an empty title and tag 0, and the
    // loop skips its size, colours and press.
    const struct {
        int type;
        std::string title;
        int tag;
    } cases[] = {
        {CVButton::kClose, "Shut", 16},
        {CVButton::kReload, "Again", 17},
        {5, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::shared_ptr<CVButton> button = CVButton::initWithType_target(c.type, &target);
        EXPECT_EQ(c.title, button->Title(Button::State::Normal));
        EXPECT_EQ(c.tag, button->Tag());
        if (c.tag == 0)
            continue;
        const Size title = TextMeasure::LineSize(c.title, Font::System(17));
        EXPECT_DOUBLE_EQ(title.width + 10, button->Frame().width);
        EXPECT_DOUBLE_EQ(title.height, button->Frame().height);
        EXPECT_EQ(Font::System(17), button->TitleFont());
        EXPECT_EQ(Color::DarkText(), button->TitleColor(Button::State::Normal));
        EXPECT_EQ(Color::Rgb255(85, 79, 67), button->TitleColor(Button::State::Highlighted));
        // A touch that begins and ends inside the button counts as one press, which must reach the
        // target once.
        button->TouchesBegan({1, 1});
        button->TouchesEnded({1, 1});
    }
    // 40 points of title plus 10 of padding. This button is never touched, so the target still
    // holds just the two presses from the loop.
    EXPECT_DOUBLE_EQ(50, CVButton::initWithType_target(CVButton::kClose, &target)->Frame().width);
    EXPECT_EQ((std::vector<int>{16, 17}), target.tags);

    BecomeTheCompanionApplication();
    // A new button is made because the scheme is looked up for widgets created after the switch.
    std::shared_ptr<CVButton> companion = CVButton::initWithType_target(CVButton::kClose, &target);
    EXPECT_EQ(Color::White(), companion->TitleColor(Button::State::Normal));
    EXPECT_EQ(Color::Rgb255(224, 75, 82), companion->TitleColor(Button::State::Highlighted));
}

TEST_F(CVWidgets, WithoutTheResourceBundleButtonsHaveNoTitleAndTheMissingBundleIsLogged)
{
    // The fixture's constructor has already written this bundle, so it must be removed before the
    // button is created.
    std::filesystem::remove_all(m_roots.Bundle() + "/CVSignResources.bundle");
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    // The capture starts, and logging is turned on, before the button is made, because the message
    // is expected from its creation.
    testsupport::LogCapture log;
    std::shared_ptr<CVButton> button = CVButton::initWithType_target(CVButton::kClose, nullptr);
    EXPECT_EQ("", button->Title(Button::State::Normal));
    // An empty title measures nothing, so only the 10 points of padding remain and the height is
    // 0.
    EXPECT_DOUBLE_EQ(10, button->Frame().width);
    EXPECT_DOUBLE_EQ(0, button->Frame().height);
    // The message is checked in two pieces, so the text between the brackets may vary.
    EXPECT_TRUE(log.Contains("[CVButton:("));
    EXPECT_TRUE(log.Contains(")] CVSignResources.bundle File is not found."));
    button->TouchesBegan({0, 0});
    button->TouchesEnded({0, 0}); // no target: nothing happens
}

TEST_F(CVWidgets, AccountScreensTitleTheirBarInTheScheme)
{
    auto screen = CVFindEmailViewController::initWithDictionary(testsupport::FakeAccountService::Configuration());
    auto navigation = CVNavigationController::initWithRootViewController(screen);
    Window::GameViewController()->Present(navigation, true, nullptr);
    m_screen.RunTurn();
    // The expected title is the string key itself, not a translated text.
    EXPECT_EQ(std::vector<std::string>{"CVStringFindEmail"}, testsupport::ScreenScript::StackTitles(*navigation));
    NavigationBar::TitleAttributes title = navigation->Bar()->TitleTextAttributes();
    EXPECT_EQ(Font::BoldSystem(16), title.font);
    EXPECT_EQ(Color::DarkText(), title.color);
    EXPECT_FALSE(title.shadowColor.IsVisible());

    BecomeTheCompanionApplication();
    // The title look is set again whenever the screen is about to appear. Calling this by hand
    // picks up the new scheme without presenting the screen anew.
    screen->ViewWillAppear(false);
    EXPECT_EQ(Color::White(), navigation->Bar()->TitleTextAttributes().color);
}

TEST_F(CVWidgets, TheLoadingOverlayDimsTheScreenAndSpinsEightFrames)
{
    std::shared_ptr<CVActivityIndicator> overlay = CVActivityIndicator::initWithSize(320, 400);
    EXPECT_TRUE(overlay->IsHidden());
    EXPECT_TRUE(SameRect(Rect::Make(0, 0, 320, 400), overlay->Frame()));
    EXPECT_TRUE(SameRect(Rect::Make(0, 0, 320, 400), overlay->activityBackground()->Frame()));
    EXPECT_EQ(Color::Black(), overlay->activityBackground()->BackgroundColor());
    EXPECT_DOUBLE_EQ(0.5, overlay->activityBackground()->Alpha());
    const std::shared_ptr<ImageView>& spinner = overlay->activityImageView();
    ASSERT_NE(nullptr, spinner);
    // (320 - 24) / 2 = 148 and (400 - 24) / 2 = 188.
    EXPECT_TRUE(SameRect(Rect::Make(148, 188, 24, 24), spinner->Frame())); // 24-point frames, centred
    EXPECT_EQ(8u, spinner->AnimationImages().size());
    EXPECT_DOUBLE_EQ(1.0, spinner->AnimationDuration());

    // Moves the middle and keeps the size: 100 - 12 = 88 and 50 - 12 = 38.
    overlay->setActivityIndicatorCenter({100, 50});
    EXPECT_TRUE(SameRect(Rect::Make(88, 38, 24, 24), spinner->Frame()));
    overlay->setActivityBackgroundFrame(Rect::Make(0, 0, 480, 320));
    EXPECT_TRUE(SameRect(Rect::Make(0, 0, 480, 320), overlay->activityBackground()->Frame()));

    overlay->startAnimating();
    EXPECT_FALSE(overlay->IsHidden());
    EXPECT_TRUE(spinner->IsAnimating());
    // Eight frames in one second last 0.125 seconds each, so three steps lead from frame 0 to
    // frame 3.
    m_screen.Advance(0.125 * 3);
    EXPECT_EQ(spinner->AnimationImages()[3], spinner->ShownImage());
    overlay->stopAnimating();
    EXPECT_TRUE(overlay->IsHidden());
    EXPECT_FALSE(spinner->IsAnimating());

    // The styled form has no image spinner: its indicator is the single subview, and the overlay
    // as a whole is half transparent instead of a separate background.
    std::shared_ptr<CVActivityIndicator> styled =
        CVActivityIndicator::initWithStyle_size(ActivityIndicatorView::Style::WhiteLarge, 320, 400);
    EXPECT_EQ(nullptr, styled->activityImageView());
    EXPECT_DOUBLE_EQ(0.5, styled->Alpha());
    ASSERT_EQ(1u, styled->Subviews().size());
    EXPECT_DOUBLE_EQ(160, styled->Subviews()[0]->Center().x);
    styled->startAnimating();
    EXPECT_FALSE(styled->Subviews()[0]->IsHidden());
}

TEST_F(CVWidgets, APageScriptAlertShowsAsAnAlertWithOneConfirmButton)
{
    auto screen = CVFindEmailViewController::initWithDictionary(testsupport::FakeAccountService::Configuration());
    // The page is a plain WebView that the account screen neither owns nor shows, and its script
    // alert must still come out as an alert of the SDK.
    auto page = std::make_shared<WebView>(Rect::Make(0, 0, 100, 100));
    testsupport::WebScript().RaiseScriptAlert(*page, "Your code was sent.");
    ASSERT_EQ(1u, m_screen.Alerts().size());
    const port::AlertOverlay alert = m_screen.Alerts().back();
    EXPECT_FALSE(alert.hasTitle);
    EXPECT_EQ("Your code was sent.", alert.message);
    EXPECT_EQ(std::vector<std::string>{"CVStringConfirm"}, alert.buttons);
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    EXPECT_TRUE(m_screen.Alerts().empty());
}

TEST_F(CVWidgets, EveryNavigationBarDrawnTakesTheBarColourOfTheScheme)
{
    constexpr int kWidth = 800;
    constexpr int kHeight = 480;
    testsupport::GlTestContext gl(kWidth, kHeight);
    // Stops before the backend is switched, so leaving early here needs no restoring.
    ASSERT_TRUE(gl.IsValid());
    // Matches the drawing surface, so a view position is also a pixel position in the picture read
    // back.
    port::Screen::Set(kWidth, kHeight, 1);
    port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);

    // An account screen's controller sets the look; a bar of the game's own takes it too.
    CVNavigationController::initWithRootViewController(std::make_shared<ViewController>());
    auto page = std::make_shared<ViewController>();
    page->RootView()->SetBackgroundColor(Color::White());
    auto gameNavigation = std::make_shared<NavigationController>(page);
    Window::GameViewController()->Present(gameNavigation, false, nullptr);

    // Clears to black before drawing, so a bar that fails to draw cannot pass on an earlier
    // picture. The sample lies in the middle column, 400 of 800, and each channel may be off by 2
    // for rounding.
    auto barPixelIs = [&](int r, int g, int b) {
        m_screen.RunTurn();
        View::Changed();
        m_screen.RunTurn();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        port::DialogLayer::DrawOverlays();
        const testsupport::Rgba pixel = gl.PixelAt(400, 5);
        return std::abs(pixel.r - r) <= 2 && std::abs(pixel.g - g) <= 2 && std::abs(pixel.b - b) <= 2;
    };
    // The bar must have the same colour under both system versions.
    for (const char* version : {"7.0", "6.1"}) {
        SCOPED_TRACE(version);
        port::Settings::Set("system_version", version);
        EXPECT_TRUE(barPixelIs(255, 217, 13));
    }
    // No bar or controller is rebuilt after this, so the existing bar has to change colour with
    // the scheme.
    BecomeTheCompanionApplication();
    for (const char* version : {"7.0", "6.1"}) {
        SCOPED_TRACE(version);
        port::Settings::Set("system_version", version);
        EXPECT_TRUE(barPixelIs(216, 30, 39));
    }
    // The backend is shared, and the other tests read their alerts from the recorded one.
    port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded);
}

} // namespace
