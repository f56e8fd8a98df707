/*
 * Checks how view controllers come and go, and the application services around them: orientation,
 * opening addresses, the pasteboard, delayed posts and timers. Recording controllers write their
 * steps into one log owned by the fixture, so a test can compare the order across several screens.
 * Much of the work is posted rather than done inside the call, and the scripted screen's RunTurn
 * or Advance delivers it. Tests therefore check once before the turn and again after it, and clear
 * the log between stages so that each comparison covers one stage.
 */
#include "port/app/MainThreadQueue.h"
#include "port/core/Settings.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/NotificationCenter.h"
#include "port/ui/views/Pasteboard.h"
#include "port/ui/views/Timer.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/ScreenScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace port::ui;

// Writes every appearance and rotation step it gets into a shared log.
class RecordingController : public ViewController {
  public:
    RecordingController(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log)
    {
        // The name doubles as the title, which lets the stack and the screen be checked by the
        // same word as the log.
        GetNavigationItem()->SetTitle(m_name);
    }

    void ViewDidLoad() override { Note("load"); }
    void ViewWillAppear(bool) override { Note("will-appear"); }
    void ViewDidAppear(bool) override { Note("did-appear"); }
    void ViewWillDisappear(bool) override { Note("will-disappear"); }
    void ViewDidDisappear(bool) override { Note("did-disappear"); }
    void WillRotate(int to, double) override
    {
        // Reads the orientation during the step, so the entry shows whether the status bar had
        // already turned when the controller was told.
        Note("will-rotate " + std::to_string(to) + " from " + std::to_string(Application::StatusBarOrientation()));
    }

  private:
    void Note(const std::string& step) { m_log->push_back(m_name + ":" + step); }

    std::string m_name;
    // Not owned: it points at the fixture's log, which the controllers share so that their steps
    // interleave in true order.
    std::vector<std::string>* m_log;
};

class UiController : public testing::Test {
  protected:
    std::shared_ptr<RecordingController> Make(const std::string& name)
    {
        return std::make_shared<RecordingController>(name, &m_log);
    }
    // Installs a root controller as the game's would be.
    std::shared_ptr<RecordingController> InstallRoot()
    {
        auto root = Make("root");
        Window::SetRootViewController(root);
        // Asking for the view loads it now, and the clear below drops that step; expected logs can
        // then begin with what the test itself does.
        root->RootView();
        m_log.clear();
        return root;
    }

    testsupport::ScreenScript m_screen;
    std::vector<std::string> m_log;
};

TEST_F(UiController, PresentingFromTheTopMostControllerStacksScreensAndCompletesOnTheNextTurn)
{
    auto root = InstallRoot();
    auto first = Make("first");
    auto second = Make("second");
    int completions = 0;
    Window::TopMostController()->Present(first, true, [&] { ++completions; });
    EXPECT_EQ(0, completions); // never inside the call
    // The top-most controller is looked up again and is now the first screen, so the second one
    // stacks on it and not on the root.
    Window::TopMostController()->Present(second, true, [&] { ++completions; });
    EXPECT_EQ((std::vector<ViewController*>{root.get(), first.get(), second.get()}), m_screen.PresentedChain());
    EXPECT_EQ(second.get(), m_screen.TopController());
    EXPECT_EQ(first.get(), second->PresentingViewController());
    const Rect full = second->RootView()->Frame();
    EXPECT_DOUBLE_EQ(800, full.width); // covers the landscape screen
    EXPECT_DOUBLE_EQ(480, full.height);

    m_screen.RunTurn();
    EXPECT_EQ(2, completions);
    // The load and will steps of both presentations come before any did step, because the did
    // steps wait for the turn. They then follow in the order in which the screens were presented.
    EXPECT_EQ((std::vector<std::string>{"first:load", "root:will-disappear", "first:will-appear", "second:load",
                                        "first:will-disappear", "second:will-appear", "root:did-disappear",
                                        "first:did-appear", "first:did-disappear", "second:did-appear"}),
              m_log);

    // A presenter that already presents refuses a second screen.
    auto third = Make("third");
    first->Present(third, false, [&] { ++completions; });
    m_screen.RunTurn();
    // The count stays at 2: a refused presentation drops its completion as well as its screen.
    EXPECT_EQ(2, completions);
    EXPECT_EQ(nullptr, third->PresentingViewController());
}

TEST_F(UiController, DismissingAPresenterTakesItsChainAndCompletesLaterSoItMayPresentAgain)
{
    auto root = InstallRoot();
    // Weak references watch the two screens. The strong ones end with the block below, so from
    // then on only the presentation itself keeps the screens alive.
    std::weak_ptr<ViewController> firstGone;
    std::weak_ptr<ViewController> secondGone;
    {
        auto first = Make("first");
        auto second = Make("second");
        root->Present(first, false, nullptr);
        first->Present(second, false, nullptr);
        firstGone = first;
        secondGone = second;
    }
    m_screen.RunTurn();
    m_log.clear();

    auto again = Make("again");
    bool completed = false;
    // Called on the first screen, which presents the second, so only the second is taken down. The
    // completion is held back and must find the root on top when it runs, although the first
    // screen is still up at this moment.
    secondGone.lock()->PresentingViewController()->Dismiss(false, [&] {
        completed = true;
        // Once the dismissal has finished, a new screen can go up from the root.
        Window::TopMostController()->Present(again, false, nullptr);
    });
    ASSERT_EQ(2u, m_screen.PresentedChain().size()); // first dismissed the second only
    root->Dismiss(false, nullptr);                   // the root dismisses first
    EXPECT_EQ((std::vector<ViewController*>{root.get()}), m_screen.PresentedChain());
    // Both dismissals have changed the chain already, but the completion has not run inside either
    // call.
    EXPECT_FALSE(completed);

    m_screen.RunTurn();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(firstGone.expired());
    EXPECT_TRUE(secondGone.expired());
    // The new screen was presented from within the last turn, so it gets a turn of its own before
    // the chain is checked.
    m_screen.RunTurn();
    EXPECT_EQ((std::vector<ViewController*>{root.get(), again.get()}), m_screen.PresentedChain());

    // With a whole chain up, the root's dismissal tells every screen of it.
    auto top = Make("top");
    again->Present(top, false, nullptr);
    m_screen.RunTurn();
    m_log.clear();
    root->Dismiss(false, nullptr);
    m_screen.RunTurn();
    // Will steps run from the top screen downwards and end with the root coming back; the did
    // steps then repeat that order.
    EXPECT_EQ((std::vector<std::string>{"top:will-disappear", "again:will-disappear", "root:will-appear",
                                        "top:did-disappear", "again:did-disappear", "root:did-appear"}),
              m_log);

    // A screen that is not presented still completes its dismissal.
    bool lone = false;
    // Only this temporary holds the controller on the caller's side, so the completion has to
    // arrive without the caller keeping it.
    Make("lone")->Dismiss(true, [&] { lone = true; });
    m_screen.RunTurn();
    EXPECT_TRUE(lone);
}

// A view over a screen that keeps that screen's controller, as a notice keeps its parent.
class ViewKeepingItsController : public View {
  public:
    explicit ViewKeepingItsController(std::shared_ptr<ViewController> controller) : m_controller(std::move(controller))
    {
    }

  private:
    std::shared_ptr<ViewController> m_controller;
};

// Each view added here closes a ring: the controller holds its root view, that holds the subview,
// and the subview holds the controller. Letting go of the window's references alone would leave
// both rings alive, so the reset also has to break them.
TEST_F(UiController, AResetFreesScreensWhoseViewsKeepTheirControllers)
{
    std::weak_ptr<ViewController> rootGone;
    std::weak_ptr<ViewController> presentedGone;
    {
        auto root = InstallRoot();
        auto presented = Make("presented");
        root->Present(presented, false, nullptr);
        m_screen.RunTurn();
        root->RootView()->AddSubview(std::make_shared<ViewKeepingItsController>(root));
        presented->RootView()->AddSubview(std::make_shared<ViewKeepingItsController>(presented));
        rootGone = root;
        presentedGone = presented;
    }
    Window::Reset();
    EXPECT_TRUE(rootGone.expired());
    EXPECT_TRUE(presentedGone.expired());
}

// The page itself was not presented; the navigation controller around it was. Its dismissal is
// passed up to that controller, and the root is free again before the call returns. The log names
// the page because the navigation controller hands its own appearance steps on to the screen it
// shows.
TEST_F(UiController, AScreenOfAPresentedNavigationControllerDismissesItsController)
{
    auto root = InstallRoot();
    auto page = Make("page");
    auto navigation = std::make_shared<NavigationController>(page);
    root->Present(navigation, true, nullptr);
    m_screen.RunTurn();
    m_log.clear();
    bool dismissed = false;
    page->Dismiss(true, [&] { dismissed = root->PresentedViewController() == nullptr; });
    EXPECT_EQ(nullptr, root->PresentedViewController());
    m_screen.RunTurn();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(
        (std::vector<std::string>{"page:will-disappear", "root:will-appear", "page:did-disappear", "root:did-appear"}),
        m_log);
}

TEST_F(UiController, PushPopAndPopToRootRunTheAppearanceStepsInOrder)
{
    auto root = InstallRoot();
    auto home = Make("home");
    auto navigation = std::make_shared<NavigationController>(home);
    root->Present(navigation, true, nullptr);
    m_screen.RunTurn();
    // The content screen gets the appearance steps of the navigation controller's presentation,
    // ahead of any push.
    EXPECT_EQ((std::vector<std::string>{"home:load", "root:will-disappear", "home:will-appear", "root:did-disappear",
                                        "home:did-appear"}),
              m_log);
    EXPECT_EQ(navigation.get(), home->GetNavigationController());

    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> log;
        std::vector<std::string> stack;
    };
    auto page = Make("page");
    auto detail = Make("detail");
    // The steps build on each other and must stay in this order. The second push of the detail
    // screen has no load entry because its view is loaded already. Popping to the root removes two
    // screens, but only the visible one hears of it: the page was hidden and logs nothing. Popping
    // the root itself returns null and leaves the stack alone.
    const Step steps[] = {
        {"push page",
         [&] { navigation->Push(page, true); },
         {"page:load", "home:will-disappear", "page:will-appear", "home:did-disappear", "page:did-appear"},
         {"home", "page"}},
        {"push detail",
         [&] { navigation->Push(detail, true); },
         {"detail:load", "page:will-disappear", "detail:will-appear", "page:did-disappear", "detail:did-appear"},
         {"home", "page", "detail"}},
        {"pop",
         [&] { EXPECT_EQ(detail, navigation->Pop(true)); },
         {"detail:will-disappear", "page:will-appear", "detail:did-disappear", "page:did-appear"},
         {"home", "page"}},
        {"push detail again",
         [&] { navigation->Push(detail, false); },
         {"page:will-disappear", "detail:will-appear", "page:did-disappear", "detail:did-appear"},
         {"home", "page", "detail"}},
        {"pop to root",
         [&] { EXPECT_EQ(2u, navigation->PopToRoot(true).size()); },
         {"detail:will-disappear", "home:will-appear", "detail:did-disappear", "home:did-appear"},
         {"home"}},
        {"pop the root", [&] { EXPECT_EQ(nullptr, navigation->Pop(true)); }, {}, {"home"}},
    };
    for (const Step& step : steps) {
        m_log.clear();
        step.run();
        // Compared without running a turn: push and pop finish their did steps inside the call,
        // unlike presenting a screen.
        EXPECT_EQ(step.log, m_log) << step.name;
        EXPECT_EQ(step.stack, testsupport::ScreenScript::StackTitles(*navigation)) << step.name;
        EXPECT_TRUE(m_screen.Shows(navigation->TopViewController()->GetNavigationItem()->Title())) << step.name;
    }
    // A popped screen loses its link to the navigation controller even while the test still holds
    // the screen.
    EXPECT_EQ(nullptr, detail->GetNavigationController());

    // The top screen's view fills the screen below the 32-point landscape bar.
    const Rect content = home->RootView()->FrameInWindow();
    EXPECT_DOUBLE_EQ(32, content.y);
    // The screen is 480 high, less the bar's 32.
    EXPECT_DOUBLE_EQ(448, content.height);
    EXPECT_DOUBLE_EQ(32, navigation->Bar()->Frame().height);
}

TEST_F(UiController, AScreenTurnTellsTheVisibleScreensBeforeTheStatusBarTurnsAndPostsTheNotification)
{
    // Lists the orientations that the screen may turn to; it has to be set before the first turn
    // is tried.
    port::Settings::Set("supported_orientations",
                        "UIInterfaceOrientationPortrait,UIInterfaceOrientationLandscapeRight");
    auto root = InstallRoot();
    auto home = Make("home");
    auto navigation = std::make_shared<NavigationController>(home);
    root->Present(navigation, false, nullptr);
    m_screen.RunTurn();
    m_log.clear();
    int statusBarNotes = 0;
    int deviceNotes = 0;
    NotificationCenter::AddObserver(NotificationCenter::kStatusBarOrientationDidChange, [&] { ++statusBarNotes; });
    // This observer's number is kept so that it can be removed before the second turn.
    const int device =
        NotificationCenter::AddObserver(NotificationCenter::kDeviceOrientationDidChange, [&] { ++deviceNotes; });

    ASSERT_TRUE(m_screen.TurnScreen(Application::kPortrait));
    // Orientation 1 is portrait and 3 is the landscape form the screen starts in. "From 3" shows
    // that the status bar had not turned yet, and the covered root is told as well as the screen
    // on top.
    EXPECT_EQ((std::vector<std::string>{"root:will-rotate 1 from 3", "home:will-rotate 1 from 3"}), m_log);
    EXPECT_EQ(Application::kPortrait, Application::StatusBarOrientation());
    EXPECT_EQ(0, statusBarNotes); // posted, delivered on the main loop
    m_screen.RunTurn();
    EXPECT_EQ(1, statusBarNotes);
    EXPECT_EQ(1, deviceNotes);
    // The bar grows from 32 to 44 in portrait, and the content below it is laid out again: 800
    // less 44 leaves 756.
    EXPECT_DOUBLE_EQ(44, navigation->Bar()->Frame().height);
    EXPECT_DOUBLE_EQ(480, navigation->RootView()->Frame().width);
    EXPECT_DOUBLE_EQ(800 - 44, home->RootView()->Frame().height);

    // Turns to orientations the application does not support are refused.
    m_log.clear();
    NotificationCenter::RemoveObserver(device);
    EXPECT_FALSE(m_screen.TurnScreen(Application::kLandscapeLeft));
    EXPECT_TRUE(m_screen.TurnScreen(Application::kLandscapeRight));
    m_screen.RunTurn();
    // One more than before: the refused turn posted nothing and only the accepted one counts. The
    // log likewise holds just the root's and the content screen's entries from that turn.
    EXPECT_EQ(2, statusBarNotes);
    EXPECT_EQ(1, deviceNotes); // removed before the turn
    EXPECT_EQ(2u, m_log.size());
}

TEST_F(UiController, StatusBarFrameAndScreenBoundsFollowTheOrientation)
{
    EXPECT_TRUE(Application::IsStatusBarHidden());
    // A hidden status bar has an empty frame, whatever the orientation.
    EXPECT_DOUBLE_EQ(0, Application::StatusBarFrame().width);
    const Size bounds = Application::MainScreenBounds();
    EXPECT_DOUBLE_EQ(480, bounds.width); // portrait form
    EXPECT_DOUBLE_EQ(800, bounds.height);
    m_screen.ShowStatusBar(true);
    EXPECT_DOUBLE_EQ(20, Application::StatusBarFrame().width); // landscape: the thickness is the width
    EXPECT_DOUBLE_EQ(800, Application::StatusBarFrame().height);
}

TEST_F(UiController, OnlyHttpHttpsAndListedSchemesCanBeOpenedAndThePasteboardKeepsItsText)
{
    // The space after the comma and the capitals are deliberate: "othergame" must still match, so
    // entries are trimmed and compared without regard to case.
    port::Settings::Set("openable_url_schemes", "glimmerfolk, OtherGame");
    struct Case {
        const char* url;
        bool openable;
    };
    // The schemes http and https need no listing, also in capitals. The last two cases have no
    // scheme before a colon at all and are refused like an unlisted one.
    const Case cases[] = {{"http://example.org", true},
                          {"HTTPS://example.org/a", true},
                          {"othergame://", true},
                          {"glimmerfolk://start", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"no scheme at all", false},
                          {"://", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.openable, Application::CanOpenURL(c.url)) << c.url;

    m_screen.RunTurn();
    Pasteboard::SetString("COUPON-1234");
    EXPECT_EQ("COUPON-1234", m_screen.PasteboardText());
}

TEST_F(UiController, DelayedPostsFireByTheInjectedClockInDueOrderAndCanBeCancelled)
{
    std::vector<std::string> ran;
    // Posted out of due order on purpose: 0.5, 0.2 and 0.3 seconds, then one without delay.
    port::MainThreadQueue::PostDelayed(0.5, [&] { ran.push_back("half"); });
    const int cancelled = port::MainThreadQueue::PostDelayed(0.2, [&] { ran.push_back("cancelled"); });
    port::MainThreadQueue::PostDelayed(0.3, [&] { ran.push_back("third"); });
    port::MainThreadQueue::Post([&] { ran.push_back("now"); });
    EXPECT_TRUE(port::MainThreadQueue::Cancel(cancelled));
    // A post can be cancelled once; the second try finds nothing and says so.
    EXPECT_FALSE(port::MainThreadQueue::Cancel(cancelled));

    m_screen.RunTurn();
    EXPECT_EQ(std::vector<std::string>{"now"}, ran);
    m_screen.Advance(0.29);
    // Two delayed posts are still waiting, but neither is due, and pending means due. The
    // cancelled one would have run by now at 0.2.
    EXPECT_FALSE(port::MainThreadQueue::HasPending());
    EXPECT_EQ(std::vector<std::string>{"now"}, ran);
    // The clock stands at 0.59 after this, so both remaining posts are due in one step and run by
    // due time, not by the order of posting.
    m_screen.Advance(0.3);
    EXPECT_EQ((std::vector<std::string>{"now", "third", "half"}), ran);
    EXPECT_FALSE(port::MainThreadQueue::HasPending());
}

TEST_F(UiController, OpeningAnotherSchemeRecordsItAndLogsNoAddressWhileWebAddressesAreHandedOff)
{
    testsupport::LogCapture log;
    EXPECT_FALSE(Application::OpenURL("othergame://start?token=secret"));
    EXPECT_TRUE(Application::OpenURL("https://store.example/app/42"));
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));

    // Addresses that are neither http nor https are kept here in full, in the order they were
    // asked for, although opening them returned false.
    EXPECT_EQ((std::vector<std::string>{"othergame://start?token=secret", "javascript:alert(1)"}),
              Application::OtherSchemeURLs());
    const std::vector<port::UrlHandOff> handOffs = port::DialogLayer::HandOffs();
    ASSERT_EQ(1u, handOffs.size());
    EXPECT_EQ("https://store.example/app/42", handOffs[0].url);
    // The log may name the scheme but not the query: "secret" stands only in the address that was
    // recorded above.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(std::string::npos, line.find("secret")) << line;
    EXPECT_TRUE(log.Contains("othergame"));
}

TEST_F(UiController, ATimerFiresOnceUnlessInvalidatedAndHoldsItsTargetUntilThen)
{
    // Its destructor posts, as a view's does when it stops observing: a cancelled post that
    // drops the last reference must not hold the queue's lock then.
    struct Target {
        int fired = 0;
        ~Target()
        {
            port::MainThreadQueue::Post([] {});
        }
    };
    auto kept = std::make_shared<Target>();
    auto dropped = std::make_shared<Target>();
    std::weak_ptr<Target> keptWeak = kept;
    std::weak_ptr<Target> droppedWeak = dropped;
    // Captured by value, so the closure owns a reference to its target; once the local pointers
    // are reset, the timer's closure is what keeps the target alive.
    std::shared_ptr<Timer> fires = Timer::ScheduledTimer(1.0, [kept] { ++kept->fired; });
    std::shared_ptr<Timer> invalidated = Timer::ScheduledTimer(1.0, [dropped] { ++dropped->fired; });
    kept.reset();
    dropped.reset();
    EXPECT_FALSE(keptWeak.expired()); // the pending post holds it
    EXPECT_TRUE(fires->IsValid());

    invalidated->Invalidate();
    EXPECT_FALSE(invalidated->IsValid());
    // Invalidating drops the closure at once, without waiting for the time it was due.
    EXPECT_TRUE(droppedWeak.expired());

    m_screen.Advance(0.99);
    ASSERT_FALSE(keptWeak.expired());
    EXPECT_EQ(0, keptWeak.lock()->fired);
    // A reference of the test's own: the timer lets go of the target when it fires, and the count
    // could not be read afterwards without it.
    std::shared_ptr<Target> watch = keptWeak.lock();
    // The clock goes from 0.99 to 1.01 and so passes the due time of 1.0.
    m_screen.Advance(0.02);
    EXPECT_EQ(1, watch->fired);
    EXPECT_FALSE(fires->IsValid());
    fires->Invalidate(); // after it fired: nothing
    m_screen.Advance(2);
    EXPECT_EQ(1, watch->fired);
    // With the test's reference gone the target must go too, although the timer object is still
    // held: a fired timer keeps no closure.
    watch.reset();
    EXPECT_TRUE(keptWeak.expired()); // released once it fired
}

} // namespace
