/*
 * Sends left-button mouse events through an overlay pointer and checks who keeps each one: the
 * views drawn over the game, or the game itself. The fixture puts the dialog layer on its window
 * backend, installs a root view controller and holds one button that counts its firings; each test
 * decides where that button sits. Takes answers true when the views keep the event and false when
 * it is left to the game. A press, its moves and its release have to go through the same pointer
 * in that order.
 */
#include "port/ui/DialogLayer.h"
#include "port/ui/OverlayPointer.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/BarButtonItem.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "tests/port/ui/ScreenSize.h"
#include "tests/support/app/standins/ScreenScript.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace port::ui;

// SDL_Event is a union, so only the member that belongs to the type is filled. A motion event
// carries no button state here, so a drag is known only from the press sent before it.
SDL_Event Mouse(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

class UiInput : public testing::Test {
  protected:
    void SetUp() override
    {
        port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);
        m_root = std::make_shared<ViewController>();
        Window::SetRootViewController(m_root);
        m_root->RootView();
        // Covers x 100 to 220 and y 100 to 140: (110, 110) and (200, 130) hit it, (230, 110) is
        // ten past its right edge.
        m_button = std::make_shared<Button>(Rect::Make(100, 100, 120, 40));
        m_button->SetTitle("Close", Button::State::Normal);
        m_button->AddAction([this](Button& sender) {
            EXPECT_EQ(m_button.get(), &sender);
            ++m_fired;
        });
    }
    // The backend is set through a static call and would otherwise stay on Window for the tests
    // that follow.
    void TearDown() override { port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded); }

    // A screen over the game with the button on it.
    void PresentScreenWithButton()
    {
        auto screen = std::make_shared<ViewController>();
        screen->RootView()->AddSubview(m_button);
        m_root->Present(screen, false, nullptr);
    }
    bool Takes(Uint32 type, int x, int y) { return m_pointer.Takes(Mouse(type, x, y), kWidth, kHeight); }

    // Members are built in declaration order, so this one has to stay above the others.
    testsupport::ScreenScript m_screen; // resets the layer first
    port::OverlayPointer m_pointer;
    std::shared_ptr<ViewController> m_root;
    std::shared_ptr<Button> m_button;
    int m_fired = 0;
};

TEST_F(UiInput, PressAndReleaseOnAButtonOfAPresentedScreenFireOnceAndMakeNoGameTouch)
{
    PresentScreenWithButton();
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONDOWN, 110, 110));
    EXPECT_TRUE(m_button->IsHighlighted());
    EXPECT_TRUE(Takes(SDL_MOUSEMOTION, 400, 300)); // dragged off: not highlighted
    EXPECT_FALSE(m_button->IsHighlighted());
    EXPECT_TRUE(Takes(SDL_MOUSEMOTION, 200, 130)); // and back on
    EXPECT_TRUE(m_button->IsHighlighted());
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONUP, 200, 130));
    EXPECT_EQ(1, m_fired);
    EXPECT_FALSE(m_button->IsHighlighted());
    // The action already ran within the release; a turn of the main loop shows that no second
    // firing was queued.
    m_screen.RunTurn();
    EXPECT_EQ(1, m_fired);

    // A press elsewhere on the presented screen is still the screen's, never the game's.
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONDOWN, 700, 400));
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONUP, 700, 400));
    EXPECT_EQ(1, m_fired);
}

TEST_F(UiInput, AReleaseOutsideTheButtonFiresNothing)
{
    PresentScreenWithButton();
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONDOWN, 110, 110));
    EXPECT_TRUE(Takes(SDL_MOUSEMOTION, 230, 110));
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONUP, 230, 110));
    m_screen.RunTurn();
    EXPECT_EQ(0, m_fired);
    EXPECT_FALSE(m_button->IsHighlighted());
}

TEST_F(UiInput, WithAnAlertUpPressesElsewhereAreSwallowed)
{
    PresentScreenWithButton();
    auto alert = std::make_shared<AlertView>(std::nullopt, "Wait", std::string("OK"), std::vector<std::string>{});
    alert->Show();
    // If the alert covered this point, the press would be the alert's own and would prove nothing
    // about swallowing.
    ASSERT_FALSE(alert->Frame().Contains(110, 110));
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONDOWN, 110, 110));
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONUP, 110, 110));
    EXPECT_EQ(0, m_fired);
    EXPECT_TRUE(alert->IsVisible());

    // The alert's own button still works, then the screen below takes presses again.
    ASSERT_TRUE(m_screen.PressButton("OK"));
    EXPECT_FALSE(alert->IsVisible());
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONDOWN, 110, 110));
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONUP, 110, 110));
    // One and not two: the press swallowed under the alert is not replayed once it closes.
    EXPECT_EQ(1, m_fired);
}

TEST_F(UiInput, OverTheGameOnlyAddedViewsTakePresses)
{
    EXPECT_FALSE(Takes(SDL_MOUSEBUTTONDOWN, 110, 110)); // the bare game surface: a game touch
    EXPECT_FALSE(Takes(SDL_MOUSEBUTTONUP, 110, 110));
    m_root->RootView()->AddSubview(m_button); // a banner-like view over the game
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONDOWN, 110, 110));
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONUP, 110, 110));
    EXPECT_EQ(1, m_fired);
    // The root view itself takes nothing, unlike a presented screen, which keeps presses beside
    // its button too.
    EXPECT_FALSE(Takes(SDL_MOUSEBUTTONDOWN, 500, 300));
}

TEST_F(UiInput, ABarTapReachesItsRecognizerAndItsItemsKeepTheirOwnPresses)
{
    auto page = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(page);
    // Only the size lasts: the bar moves the item to (8, 4), as checked below.
    m_button->SetFrame(Rect::Make(0, 0, 60, 24));
    page->GetNavigationItem()->SetLeftBarButtonItem(std::make_shared<BarButtonItem>(m_button));
    int taps = 0;
    navigation->Bar()->AddTapRecognizer([&] { ++taps; });
    m_root->Present(navigation, false, nullptr);
    m_screen.RunTurn();

    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONDOWN, 400, 16));
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONUP, 400, 16));
    EXPECT_EQ(1, taps);
    const Rect item = m_button->FrameInWindow();
    EXPECT_DOUBLE_EQ(8, item.x); // at the bar's left edge, centred in its height
    EXPECT_DOUBLE_EQ(4, item.y);
    // The item spans x 8 to 68 and y 4 to 28, so this press is the button's and the tap count
    // stays at 1.
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONDOWN, 20, 16));
    EXPECT_TRUE(Takes(SDL_MOUSEBUTTONUP, 20, 16));
    EXPECT_EQ(1, taps);
    EXPECT_EQ(1, m_fired);
    EXPECT_TRUE(m_screen.TapBar());
    EXPECT_EQ(2, taps);
}

} // namespace
