/*
 * Drives a banner the way a user meets it and checks what shows from outside. Show puts one up for
 * a type, a position and, where given, a skin; Elapse then moves time on, and Press and
 * PressImageAt touch the tab, the exit button or the image. Results are read from view frames,
 * tracking records, alerts and the lists of links passed on. The records add up within a test, so
 * a later count includes the earlier ones.
 */
#include "sdk/notices/banner/CorvaneBanner.h"

#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/ViewController.h"
#include "tests/sdk/notices/BannerTest.h"
#include "tests/support/sdk/SampleBannerResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using noticetest::BannerTest;
using port::ui::Application;
using port::ui::Button;
using port::ui::Rect;

using CorvaneBannerTest = BannerTest;

std::string FrameText(const Rect& frame)
{
    return "(" + std::to_string(frame.x) + ", " + std::to_string(frame.y) + ", " + std::to_string(frame.width) + ", " +
           std::to_string(frame.height) + ")";
}

// A failure is reported at the line in this helper and not at the caller's, so what has to name
// the case. EXPECT lets the other frames of a row be checked after one differs.
void ExpectFrame(const Rect& expected, const Rect& actual, const std::string& what)
{
    EXPECT_TRUE(port::ui::SameRect(expected, actual))
        << what << ": " << FrameText(actual) << ", expected " << FrameText(expected);
}

// False when either image is missing, so a picture absent from the bundle can't pass as a match.
// The width is compared too because a 40 x 20 and a 20 x 40 image of one colour hold the same
// pixels.
bool SameImage(const std::shared_ptr<const port::ui::Image>& shown, const std::string& bundlePath)
{
    const std::shared_ptr<const port::ui::Image> expected = BannerTest::BundleImage(bundlePath);
    return shown && expected && shown->GetSize().width == expected->GetSize().width &&
           shown->Pixels() == expected->Pixels();
}

// Needs a banner with a tab: bookmarkButton() is null for the full-screen type 3 below and is not
// checked here.
std::shared_ptr<const port::ui::Image> TabImage(const ::CorvaneBanner& banner)
{
    return banner.bookmarkButton()->BackgroundImage(Button::State::Normal);
}

// A partial banner of type 0 on the 320 x 480 screen: a 290 x 105 image, tabs of 40 x 20
// points on the top and bottom edges and 20 x 40 on the sides, padding 5, placed at
// (15, 350) when it comes from the bottom and (15, 0) otherwise.
TEST_F(CorvaneBannerTest, LayoutPlacesTheTabAndFramesForEachPosition)
{
    // The parts' frames are relative to the banner, while slidOutX and slidOutY are the banner's
    // own origin before it slides in.
    struct Row {
        int position;
        Rect tab;
        std::optional<Rect> background;
        Rect image;
        double slidOutX, slidOutY;
    };
    // Only the side away from the tab has no padding: 290 - 2 x 5 = 280 wide and 105 - 5 = 100
    // high. With the tab on top the image starts at 20 + 5 = 25 and ends at 125, level with the
    // background.
    const Rect up{5, 25, 280, 100};
    const Rect down{5, 0, 280, 100};
    // Tabs sit 5 from the near end, 5 from the far end (290 - 5 - 40 = 245, 105 - 5 - 40 = 60) or
    // in the middle ((290 - 40) / 2 = 125). Slid out, the origin is the resting place moved by the
    // image size along one axis: 350 + 105 = 455, 0 - 105 = -105, 15 + 290 = 305, 15 - 290 = -275.
    const Row rows[] = {
        {0, {5, 0, 40, 20}, Rect{0, 20, 290, 105}, up, 15, 455},
        {1, {245, 0, 40, 20}, Rect{0, 20, 290, 105}, up, 15, 455},
        {2, {125, 0, 40, 20}, Rect{0, 20, 290, 105}, up, 15, 455},
        {3, {5, 105, 40, 20}, Rect{0, 0, 290, 105}, down, 15, -105},
        {4, {245, 105, 40, 20}, Rect{0, 0, 290, 105}, down, 15, -105},
        {5, {125, 105, 40, 20}, Rect{0, 0, 290, 105}, down, 15, -105},
        {6, {0, 5, 20, 40}, std::nullopt, {20, 0, 290, 105}, 305, 0},
        {7, {0, 60, 20, 40}, std::nullopt, {20, 0, 290, 105}, 305, 0},
        {8, {290, 5, 20, 40}, std::nullopt, {0, 0, 290, 105}, -275, 0},
        {9, {290, 60, 20, 40}, std::nullopt, {0, 0, 290, 105}, -275, 0},
    };
    for (const Row& row : rows) {
        const std::string name = "position " + std::to_string(row.position);
        std::shared_ptr<::CorvaneBanner> banner = Show(0, row.position);
        ASSERT_TRUE(banner) << name;
        ExpectFrame(row.tab, banner->bookmarkButton()->Frame(), name + " tab");
        ExpectFrame(row.background.value_or(Rect{}), banner->imageBgView()->Frame(), name + " background");
        ExpectFrame(row.image, banner->imageView()->Frame(), name + " image");
        // The tab's size is added in both directions: 330 x 125 with a top or bottom tab, 310 x
        // 145 with a side tab.
        const double width = 290 + row.tab.width;
        const double height = 105 + row.tab.height;
        ExpectFrame({row.slidOutX, row.slidOutY, width, height}, banner->Frame(), name + " slid out");
        EXPECT_FALSE(banner->IsHidden()) << name;
        banner->RemoveFromSuperview();
    }
}

TEST_F(CorvaneBannerTest, LayoutOfPositionFourSlidOutShowsOnlyTheTabUnderTheTopEdge)
{
    std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
    ASSERT_TRUE(banner);
    // The tab's own frame has y 105 inside a banner at y -105, which gives 0 in the window.
    const Rect tab = banner->bookmarkButton()->FrameInWindow();
    EXPECT_EQ(0, tab.y);
    EXPECT_EQ(20, tab.height);
    EXPECT_EQ(0, banner->Frame().y + banner->Frame().height - tab.height);
    // 5 points from the banner's right edge.
    EXPECT_EQ(banner->imageBgView()->FrameInWindow().x + 290 - 5, tab.x + tab.width);
    EXPECT_TRUE(SameImage(TabImage(*banner), "BannerResource.bundle/images/b_bookmark_down.png"));
    Elapse(0.5);
    EXPECT_EQ(0, banner->Frame().y);
    EXPECT_TRUE(SameImage(TabImage(*banner), "BannerResource.bundle/images/b_bookmark_down_show.png"));
}

TEST_F(CorvaneBannerTest, LayoutTakesTabImagesBySkinAndState)
{
    struct Row {
        int position;
        int skin;
        const char* slidOut;
        const char* slidIn;
    };
    // Skin 0 takes the b_ pictures and skin 1 the w_ ones. Positions 6 and 7 keep the same picture
    // in both states, while 1 and 9 change to a _show picture once slid in.
    const Row rows[] = {
        {6, 0, "b_bookmark_left.png", "b_bookmark_left.png"},
        {7, 1, "w_bookmark_left.png", "w_bookmark_left.png"},
        {1, 1, "w_bookmark_up.png", "w_bookmark_up_show.png"},
        {9, 0, "b_bookmark_right.png", "b_bookmark_right_show.png"},
    };
    for (const Row& row : rows) {
        const std::string name = "position " + std::to_string(row.position) + ", skin " + std::to_string(row.skin);
        std::shared_ptr<::CorvaneBanner> banner = Show(0, row.position, row.skin);
        ASSERT_TRUE(banner) << name;
        const std::string folder = "BannerResource.bundle/images/";
        EXPECT_TRUE(SameImage(TabImage(*banner), folder + row.slidOut)) << name;
        Elapse(0.5);
        EXPECT_TRUE(SameImage(TabImage(*banner), folder + row.slidIn)) << name;
        banner->RemoveFromSuperview();
    }
}

TEST_F(CorvaneBannerTest, LayoutOfAFullScreenBannerWithItsExitButton)
{
    std::shared_ptr<::CorvaneBanner> banner = Show(3, 4);
    ASSERT_TRUE(banner);
    EXPECT_EQ(440, banner->size().width);
    EXPECT_EQ(280, banner->size().height);
    // In place at once, at the same origin where a partial banner of position 4 comes to rest. The
    // exit button is flush with the top right corner: 440 - 30 = 410.
    ExpectFrame({15, 0, 440, 280}, banner->Frame(), "view");
    ExpectFrame({0, 0, 440, 280}, banner->imageView()->Frame(), "image");
    ExpectFrame({410, 0, 30, 30}, banner->exitButton()->Frame(), "exit button");
    EXPECT_EQ(nullptr, banner->bookmarkButton());
    EXPECT_TRUE(
        SameImage(banner->exitButton()->BackgroundImage(Button::State::Normal), "BannerResource.bundle/exit.png"));
}

TEST_F(CorvaneBannerTest, MotionOfAPartialBannerSlidesInReportsOnceAndSlidesOutAfterTenSeconds)
{
    std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
    ASSERT_TRUE(banner);
    EXPECT_EQ(-105, banner->Frame().y);
    EXPECT_TRUE(TrackingLogs(0).empty());

    // Halfway through the 0.5 s slide the banner has covered half of the 105 points: -105 / 2 =
    // -52.5.
    Elapse(0.25);
    EXPECT_EQ(-52.5, banner->Frame().y);
    Elapse(0.25);
    EXPECT_EQ(0, banner->Frame().y);
    EXPECT_FALSE(banner->isSlidOut());
    const std::vector<testsupport::FakeTrackingLog> logs = TrackingLogs(1);
    ASSERT_EQ(1u, logs.size());
    EXPECT_EQ("cms", logs[0].logType);
    EXPECT_EQ("0", logs[0].Field("bt"));
    EXPECT_EQ("2", logs[0].Field("tc"));
    EXPECT_EQ("1", logs[0].Field("dc"));
    EXPECT_EQ(ImageUrl(kPartImage), logs[0].Field("td"));

    // The stay of 10 s counts from the end of the slide-in, so 9.9 s is just short of it and 10.1
    // s just past it. The step of 0.6 s then leaves the slide out time to finish.
    Elapse(9.9);
    EXPECT_EQ(0, banner->Frame().y);
    Elapse(0.2);
    Elapse(0.6);
    EXPECT_EQ(-105, banner->Frame().y);
    EXPECT_TRUE(banner->isSlidOut());
    EXPECT_EQ(1u, TrackingLogs(1).size());
}

TEST_F(CorvaneBannerTest, MotionOfTheTabSlidesOutAndBackInRestartingTheTimer)
{
    std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
    ASSERT_TRUE(banner);
    Elapse(0.5);
    // Times from the showing: in at 0.5, tab pressed at 4.5, out by 5.0, pressed again and back in
    // at 5.5. The first timer would end at 10.5, the new one ends at 15.5.
    Elapse(4);
    ASSERT_TRUE(Press(*banner->bookmarkButton()));
    Elapse(0.5);
    EXPECT_TRUE(banner->isSlidOut());
    EXPECT_EQ(-105, banner->Frame().y);

    ASSERT_TRUE(Press(*banner->bookmarkButton()));
    Elapse(0.5);
    EXPECT_FALSE(banner->isSlidOut());
    EXPECT_EQ(0, banner->Frame().y);
    const std::vector<testsupport::FakeTrackingLog> logs = TrackingLogs(2);
    ASSERT_EQ(2u, logs.size());
    EXPECT_EQ("0", logs[1].Field("bt"));

    // The first timer would have fired 10 s after the first slide-in; the new one runs on.
    Elapse(6);
    // This is at 11.5, past the end of the first timer; 15.3 is still within the new one and 15.7
    // is past it.
    EXPECT_FALSE(banner->isSlidOut());
    Elapse(3.8);
    EXPECT_FALSE(banner->isSlidOut());
    Elapse(0.4);
    Elapse(0.6);
    EXPECT_TRUE(banner->isSlidOut());
}

TEST_F(CorvaneBannerTest, MotionOfAFullScreenBannerShowsAtOnceAndItsExitHidesItWithoutARecord)
{
    std::shared_ptr<::CorvaneBanner> banner = Show(2, 4);
    ASSERT_TRUE(banner);
    // Hidden at first although its frame is already final; it appears within 0.02 s instead of
    // sliding in over 0.5 s.
    EXPECT_TRUE(banner->IsHidden());
    ExpectFrame({15, 0, 280, 440}, banner->Frame(), "vertical full screen");
    Elapse(0.02);
    EXPECT_FALSE(banner->IsHidden());
    EXPECT_TRUE(banner->isDownLoaded());
    ASSERT_EQ(1u, TrackingLogs(1).size());
    EXPECT_EQ(ImageUrl(kVerticalImage), TrackingLogs(1)[0].Field("td"));

    ASSERT_TRUE(Press(*banner->exitButton()));
    EXPECT_TRUE(banner->IsHidden());
    // The exit button hides the banner but leaves it a child of the root view, and the record
    // count stays at one.
    EXPECT_EQ(m_root->RootView().get(), banner->Superview());
    EXPECT_EQ(1u, TrackingLogs(1).size());
}

TEST_F(CorvaneBannerTest, TouchOnTheImageEdgeIsIgnoredAndInsideOpensTheLink)
{
    std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
    ASSERT_TRUE(banner);
    Elapse(0.5);
    const double width = banner->imageView()->Frame().width;
    const double height = banner->imageView()->Frame().height;
    // Points on the left, right and top edge, with x at 0 or the full 280 and y at 0. A point
    // exactly on an edge counts as outside, so the one record is that of the showing.
    for (const auto& point : {std::make_pair(0.0, 50.0), std::make_pair(width, 50.0), std::make_pair(100.0, 0.0)})
        PressImageAt(*banner, point.first, point.second);
    EXPECT_EQ(1u, TrackingLogs(1).size());
    EXPECT_TRUE(port::DialogLayer::HandOffs().empty());

    PressImageAt(*banner, width - 1, height - 1);
    const std::vector<testsupport::FakeTrackingLog> logs = TrackingLogs(2);
    ASSERT_EQ(2u, logs.size());
    EXPECT_EQ("1", logs[1].Field("bt"));
    EXPECT_EQ(ImageUrl(kPartImage), logs[1].Field("td"));
    ASSERT_EQ(1u, port::DialogLayer::HandOffs().size());
    EXPECT_EQ(kLink, port::DialogLayer::HandOffs().back().url);
}

TEST_F(CorvaneBannerTest, TouchOpensTheLinkOutsideUnlessItStartsWithTheRunMarker)
{
    struct Row {
        std::string link;
        // Records after the touch (the showing's included) and where the link went.
        size_t records;
        std::string handedOff;
        std::string otherScheme;
    };
    // The marker in the first link is not at its start, so the link goes out unchanged. A custom
    // scheme goes to the application's list instead, and about:blank goes nowhere and leaves no
    // record of the touch.
    const Row rows[] = {
        {"https://store.test/p?next=http://[run]G9", 2, "https://store.test/p?next=http://[run]G9", ""},
        {"othergame://promo", 2, "", "othergame://promo"},
        {"about:blank", 1, "", ""},
    };
    // Running total over the rows, 2, 4 and 5, since the records of earlier banners stay.
    size_t logs = 0;
    for (const Row& row : rows) {
        m_publisher.Banners().SetBanners({Banner(row.link)});
        std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
        ASSERT_TRUE(banner) << row.link;
        Elapse(0.5);
        const size_t handOffs = port::DialogLayer::HandOffs().size();
        const size_t others = Application::OtherSchemeURLs().size();
        PressImageAt(*banner, 100, 50);
        logs += row.records;
        EXPECT_EQ(logs, TrackingLogs(logs).size()) << row.link;
        if (row.handedOff.empty()) {
            EXPECT_EQ(handOffs, port::DialogLayer::HandOffs().size()) << row.link;
        } else {
            ASSERT_EQ(handOffs + 1, port::DialogLayer::HandOffs().size()) << row.link;
            EXPECT_EQ(row.handedOff, port::DialogLayer::HandOffs().back().url) << row.link;
        }
        if (row.otherScheme.empty()) {
            EXPECT_EQ(others, Application::OtherSchemeURLs().size()) << row.link;
        } else {
            ASSERT_EQ(others + 1, Application::OtherSchemeURLs().size()) << row.link;
            EXPECT_EQ(row.otherScheme, Application::OtherSchemeURLs().back()) << row.link;
        }
        banner->RemoveFromSuperview();
    }
    EXPECT_TRUE(m_publisher.Popups().GameInfoRequests().empty());
}

TEST_F(CorvaneBannerTest, TouchOnARunLinkOffersToStartOrInstallTheOtherGame)
{
    // Decides between the two alerts: othergame is listed, so GAME is offered for starting, while
    // missinggame is not and GAME2 is offered for installing.
    port::Settings::Set("openable_url_schemes", "othergame");
    m_publisher.Popups().SetGame("GAME", "https://store.test/game", "othergame");
    m_publisher.Popups().SetGame("GAME2", "https://store.test/game2", "missinggame");
    m_publisher.Banners().SetBanners({Banner("http://[run]GAME")});
    std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
    ASSERT_TRUE(banner);
    Elapse(0.5);

    PressImageAt(*banner, 100, 50);
    ASSERT_TRUE(AwaitAlert());
    EXPECT_EQ("Start this game?", m_screen.Alerts().back().message);
    EXPECT_EQ((std::vector<std::string>{"Later", "Start"}), m_screen.Alerts().back().buttons);
    EXPECT_EQ(std::vector<std::string>{"GAME"}, m_publisher.Popups().GameInfoRequests());
    // Button 0, Later, opens nothing but sends the banner out, so the tab must bring it back
    // afterwards.
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    Elapse(0.5);
    EXPECT_TRUE(banner->isSlidOut());
    EXPECT_TRUE(Application::OtherSchemeURLs().empty());

    ASSERT_TRUE(Press(*banner->bookmarkButton()));
    Elapse(0.5);
    PressImageAt(*banner, 100, 50);
    ASSERT_TRUE(AwaitAlert());
    ASSERT_TRUE(m_screen.AnswerAlert(1));
    m_screen.RunTurn();
    EXPECT_EQ(std::vector<std::string>{"othergame://"}, Application::OtherSchemeURLs());
    EXPECT_FALSE(banner->isSlidOut());
    banner->RemoveFromSuperview();

    m_publisher.Banners().SetBanners({Banner("http://[run]GAME2")});
    banner = Show(0, 4);
    ASSERT_TRUE(banner);
    Elapse(0.5);
    PressImageAt(*banner, 100, 50);
    ASSERT_TRUE(AwaitAlert());
    EXPECT_EQ("Install this game?", m_screen.Alerts().back().message);
    EXPECT_EQ((std::vector<std::string>{"Later", "Install"}), m_screen.Alerts().back().buttons);
    ASSERT_TRUE(m_screen.AnswerAlert(1));
    m_screen.RunTurn();
    EXPECT_EQ("https://store.test/game2", port::DialogLayer::HandOffs().back().url);
}

TEST_F(CorvaneBannerTest, TouchOnARunLinkWithoutAUsableReplyShowsTheErrorForASecond)
{
    m_publisher.Popups().SetGame("NOSCHEME", "https://store.test/noscheme", "");
    struct Row {
        const char* link;
        // A scripted game-info reply; none: the fake's own.
        const char* reply;
    };
    // Three replies of no use: a game with an empty scheme, valid JSON without a game in it, and
    // text that is not JSON. They end in the same alert.
    const Row rows[] = {
        {"http://[run]NOSCHEME", nullptr},
        {"http://[run]NOGAMES", "{\"result\":1}"},
        {"http://[run]NOTJSON", "<html>busy</html>"},
    };
    for (const Row& row : rows) {
        if (row.reply)
            m_publisher.QueueReply("GET", "/gameinfo/extend", row.reply);
        m_publisher.Banners().SetBanners({Banner(row.link)});
        std::shared_ptr<::CorvaneBanner> banner = Show(0, 4);
        ASSERT_TRUE(banner) << row.link;
        Elapse(0.6);
        PressImageAt(*banner, 100, 50);
        ASSERT_TRUE(AwaitAlert()) << row.link;
        EXPECT_EQ("The network is not available.", m_screen.Alerts().back().message) << row.link;
        EXPECT_TRUE(m_screen.Alerts().back().buttons.empty()) << row.link;
        // With no buttons, the alert has to go away by itself: it is still there after 0.9 s and
        // gone after 1.1 s.
        Elapse(0.9);
        EXPECT_EQ(1u, m_screen.Alerts().size()) << row.link;
        Elapse(0.2);
        EXPECT_TRUE(m_screen.Alerts().empty()) << row.link;
        // The banner stays where it was.
        EXPECT_FALSE(banner->isSlidOut()) << row.link;
        banner->RemoveFromSuperview();
    }
}

TEST_F(CorvaneBannerTest, TouchOnARunLinkWithoutTheResourceBundleWritesTheLineAndShowsNothing)
{
    std::filesystem::remove_all(port::Paths::Bundle() + "/" + testsupport::SampleBannerResources::kBundle);
    m_publisher.Popups().SetGame("GAME2", "https://store.test/game2", "missinggame");
    m_publisher.Banners().SetBanners({Banner("http://[run]GAME2")});
    std::shared_ptr<::CorvaneBanner> banner = Show(1, 4);
    ASSERT_TRUE(banner);
    Elapse(0.5);
    ASSERT_FALSE(banner->isSlidOut());
    PressImageAt(*banner, 100, 50);
    // With the bundle in place GAME2 brings up the install offer. Here the request still goes out,
    // but this line is written instead; waiting for it first gives the check for no alerts its
    // meaning.
    EXPECT_TRUE(Pump([this] { return m_log.Contains("[BANNER] BannerResource.bundle File Not Found"); }));
    EXPECT_EQ(std::vector<std::string>{"GAME2"}, m_publisher.Popups().GameInfoRequests());
    EXPECT_TRUE(m_screen.Alerts().empty());
}

} // namespace
