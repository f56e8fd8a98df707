#include "game/foundation/ui/ActivityIndicator.h"

#include "game/foundation/ui/TimeManager.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/standins/UiScript.h"

#include <gtest/gtest.h>

// The suite carries the class's name; the named namespace keeps the two apart.
namespace activity_indicator_test {

class ActivityIndicator : public testing::Test {
  protected:
    // The indicator counts as shown when it is active and of type 1; either alone is not enough.
    bool ShownOnScreen() const { return m_ui.Indicator().active && m_ui.Indicator().type == 1; }

    // One frame of the game-scene host: the clocks, then the indicator's update.
    void Frame(double seconds)
    {
        m_clock.Frame(seconds);
        m_indicator->Update();
    }

    testsupport::UiScript m_ui;
    testsupport::FrameClock m_clock;
    ::ActivityIndicator* m_indicator = ::ActivityIndicator::GetInstance();
};

TEST_F(ActivityIndicator, ShowThenHideStaysOnForTheFadeThenGoesOff)
{
    m_indicator->Show();
    EXPECT_TRUE(ShownOnScreen());
    Frame(0.05);
    m_indicator->Hide();
    // Steps of 0.01 s measure how long the fade lasts. The limit of 1 s ends the loop if the
    // indicator never goes off, and the 1e-9 margins absorb rounding from the repeated additions.
    double onFor = 0;
    while (ShownOnScreen() && onFor < 1) {
        Frame(0.01);
        onFor += 0.01;
    }
    EXPECT_GE(onFor, 0.12 - 1e-9);
    EXPECT_LE(onFor, 0.14 + 1e-9);
    EXPECT_FALSE(ShownOnScreen());
    EXPECT_FALSE(m_indicator->IsShown());
}

TEST_F(ActivityIndicator, PausedGameClockKeepsAHidingIndicatorOn)
{
    m_indicator->Show();
    Frame(0.2);
    m_indicator->Hide();
    TimeManager::GetInstance()->Pause();
    // These frames add up to 1.5 s, far longer than the fade, so the pause alone keeps it on.
    for (int i = 0; i < 30; ++i)
        Frame(0.05);
    EXPECT_TRUE(ShownOnScreen());
    TimeManager::GetInstance()->Resume();
    for (int i = 0; i < 4; ++i)
        Frame(0.05);
    EXPECT_FALSE(ShownOnScreen());
}

TEST_F(ActivityIndicator, ShowTwiceThenOneHideEndsIt)
{
    m_indicator->Show();
    Frame(0.05);
    m_indicator->Show();
    Frame(0.2);
    EXPECT_TRUE(ShownOnScreen());
    m_indicator->Hide();
    for (int i = 0; i < 5; ++i)
        Frame(0.05);
    EXPECT_FALSE(ShownOnScreen());
}

TEST_F(ActivityIndicator, ShowDuringTheFadeOutSwitchesItOnAgain)
{
    m_indicator->Show();
    Frame(0.2);
    m_indicator->Hide();
    Frame(0.05);
    m_indicator->Show();
    // Half a second outlasts the fade, so a Hide still pending after the second Show would be seen
    // here.
    for (int i = 0; i < 10; ++i)
        Frame(0.05);
    EXPECT_TRUE(ShownOnScreen());
}

TEST_F(ActivityIndicator, UpdateWithoutClockAdvanceSwitchesItOffAgain)
{
    m_indicator->Show();
    m_indicator->Update();
    EXPECT_FALSE(ShownOnScreen());
}

TEST_F(ActivityIndicator, HideWithoutShowChangesNothing)
{
    m_indicator->Hide();
    Frame(0.5);
    EXPECT_FALSE(ShownOnScreen());
    EXPECT_FALSE(m_indicator->IsShown());
}

} // namespace activity_indicator_test
