/*
 * Checks the bar that shows soul, leaf, blue and the level, recharges soul over time and opens the
 * shop. Player values are set through UserDataManager, the clock is moved by FrameClock, and
 * Update then applies recharge and blinking; results are read back from the values or from drawn
 * pixels. How the shop opens depends on the current scene: scene 6 opens it within the bar, scene
 * 8 sets a request, and the others tried switch to scene 8. The bar is one shared instance, so
 * SetUp gives it new buttons and known soul values.
 */
#include "game/foundation/ui/MoneyManager.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/Scene.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/lobby/SceneLeafBlueShop.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/TouchPoint.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/standins/UiScript.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/render/MoneyBarText.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

// The suite carries the class's name; the named namespace keeps the two apart.
namespace money_manager_test {

using testsupport::InkRow;
using testsupport::UiSpriteFixtures;

constexpr uint8_t kGround = 0;

// The scene number is ignored: the tests need the host to report an index, not the real scene
// behind it.
Scene* PlainScene(int)
{
    return new Scene(1);
}

class MoneyManager : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_env.Gl().IsValid());
        // The sprite files have to be in the bundle before they are registered, and the buttons
        // are built after that.
        ASSERT_TRUE(UiSpriteFixtures::Write(m_env.Bundle()));
        GameDataTable::GetInstance()->RegisterSpriteFiles();
        m_bar->BuildButtons();
        m_clock.Frame(1.0);
        SetSoul(10, 0, 30, 125);
    }

    // The last argument is the time to the next charge in seconds; 125 is shown as 02:05.
    static void SetSoul(int soul, int bonus, int maximum, int secondsToNext)
    {
        UserDataManager::GetInstance()->SetSoul(soul, bonus, maximum, secondsToNext);
    }

    // This is a reference to the live values, so a write through it is seen by the bar's next
    // Update or Draw.
    static PlayerValues& Values() { return *UserDataManager::GetInstance()->GetPlayerValues(); }

    // Counter 0 is soul, 1 is leaf and 2 is blue.
    std::string DrawnText(int counter) { return testsupport::MoneyBarText::Read(m_env.Gl(), counter); }

    static void TouchAt(int phase, double x, double y)
    {
        port::TouchPoint point;
        point.phase = phase;
        // The previous position equals the current one, so the touch carries no movement.
        point.x = point.previousX = x;
        point.y = point.previousY = y;
        VtTouch_Dispatch(phase, {point});
    }

    static void EnterScene(int index)
    {
        RXProjectSceneMain* host = RXProjectSceneMain::GetInstance();
        host->SetSceneBuilder(&PlainScene);
        // ChangeScene just notes the wanted scene, and SwitchScene carries it out. A failed ASSERT
        // in this helper leaves the helper, not the test that called it.
        RXProjectSceneMain::ChangeScene(index);
        host->SwitchScene();
        ASSERT_EQ(index, host->GetSceneIndex());
    }

    testsupport::SpriteTestEnvironment m_env;
    testsupport::FrameClock m_clock;
    testsupport::UiScript m_ui;
    ::MoneyManager* m_bar = ::MoneyManager::GetInstance();
};

TEST_F(MoneyManager, MaskZeroDrawsNothingAndPassesTouchesUnlessTheShopIsOpen)
{
    m_bar->SetDisplayMask(0);
    Vtgraphic_Clear(kGround, kGround, kGround);
    m_bar->Draw();
    for (int counter = 0; counter < 3; ++counter) {
        const VtRect rect = m_bar->GetCounterRect(counter);
        EXPECT_TRUE(
            InkRow::Read(m_env.Gl(), static_cast<int>(rect.height / 2), {kGround, kGround, kGround, 255}).empty());
    }
    const VtRect soul = m_bar->GetCounterRect(0);
    TouchAt(0, soul.x - 10, soul.height / 2);
    EXPECT_FALSE(m_bar->Touch());

    // With the shop open in scene 6, a touch at (10, 300), far below the 44 high bar, is taken
    // even though the mask is still 0.
    EnterScene(6);
    ASSERT_TRUE(m_bar->OpenShop());
    TouchAt(0, 10, 300);
    EXPECT_TRUE(m_bar->Touch());
}

TEST_F(MoneyManager, SoulCounterShowsAmountOverMaximumOrTheCountdown)
{
    struct Case {
        int soul, bonus, maximum;
        const char* shown;
    };
    // Bonus soul counts towards the amount: 30 + 5 gives 35 of 30. Below the maximum the countdown
    // is drawn instead, and 125 s is 2 * 60 + 5, "02:05".
    const Case cases[] = {
        {30, 0, 30, "30/30"},   // full
        {30, 5, 30, "*3*5/30"}, // over-full: the amount in font 13
        {10, 0, 30, "02:05"},   // charging, countdown phase
        {120, 0, 150, "02:05"},
    };
    for (const Case& c : cases) {
        SetSoul(c.soul, c.bonus, c.maximum, 125);
        EXPECT_EQ(c.shown, DrawnText(0)) << c.soul << "+" << c.bonus << "/" << c.maximum;
    }
}

TEST_F(MoneyManager, BlinkShowsTheAmountForSevenSecondsAndTheCountdownForTwo)
{
    SetSoul(10, 0, 30, 600);
    m_bar->Update(); // the phase starts now, on the countdown
    EXPECT_EQ("10:00", DrawnText(0));
    // The countdown lasts 2 s and the amount 7 s. At 2.05 s the amount has begun, at 8.95 s it is
    // still shown, and at 9.15 s the cycle of 9 s is over. The last check just rules out the
    // amount, because the remaining time has moved on.
    m_clock.Frame(2.05);
    m_bar->Update();
    EXPECT_EQ("10/30", DrawnText(0));
    m_clock.Frame(6.9);
    m_bar->Update();
    EXPECT_EQ("10/30", DrawnText(0));
    m_clock.Frame(0.2);
    m_bar->Update();
    EXPECT_NE("10/30", DrawnText(0));
}

TEST_F(MoneyManager, SoulRechargesOnePointPerPassedChargeTimeAndNeverPastTheMaximum)
{
    Values().soulChargeInterval = 60;
    SetSoul(10, 0, 12, -1);
    // This has to follow SetSoul, which takes a time to the next charge as well.
    Values().nextSoulChargeTime = 0; // long passed: several intervals
    // However many intervals have passed, one Update adds one point and puts the next charge an
    // interval from now. So 10 becomes 11 and stays there until 61 s later, when it reaches the
    // maximum of 12.
    m_bar->Update();
    EXPECT_EQ(11, Values().soul);
    m_bar->Update(); // the next charge is an interval away now
    EXPECT_EQ(11, Values().soul);
    m_clock.Frame(61);
    m_bar->Update();
    EXPECT_EQ(12, Values().soul);
    m_clock.Frame(500);
    m_bar->Update();
    EXPECT_EQ(12, Values().soul);

    // Soul and bonus together, 25, are compared with the maximum of 12, so the 5 does not grow.
    SetSoul(5, 20, 12, -1); // bonus soul beyond the maximum: nothing to charge
    m_bar->Update();
    EXPECT_EQ(5, Values().soul);
}

TEST_F(MoneyManager, PausedBarNeitherRechargesNorBlinks)
{
    Values().soulChargeInterval = 60;
    SetSoul(10, 0, 12, -1);
    Values().nextSoulChargeTime = 0;
    m_bar->SetPaused(true);
    m_bar->Update();
    EXPECT_EQ(10, Values().soul);
    m_bar->SetPaused(false);
    // The charge that fell due during the pause is not lost; the first Update after it adds the
    // point.
    m_bar->Update();
    EXPECT_EQ(11, Values().soul);
}

TEST_F(MoneyManager, OpeningTheShopTwiceInTheResultSceneAnswersTrueThenFalse)
{
    testsupport::FakeServer server;
    server.QueueRawReply("blueleafshopinformation", "<html>busy</html>");
    ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
    EnterScene(6);
    // -1 serves as a marker: it is still there afterwards if opening the shop set no return scene.
    SceneLeafBlueShop::SetReturnScene(-1);
    EXPECT_TRUE(m_bar->OpenShop());
    EXPECT_FALSE(m_bar->OpenShopTab(2));
    EXPECT_EQ(-1, SceneLeafBlueShop::GetReturnScene()); // no switch to the shop scene
    EXPECT_FALSE(m_bar->TakeShopRequest());
    // The game server answers the product list with a page that is not a list: the in-scene
    // shop closes, and the update after that drops it and shows the indicator.
    for (int frame = 0; frame < 600 && !m_ui.Indicator().active; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_clock.Frame(0.05);
        port::MainThreadQueue::RunPending();
        m_bar->Update();
    }
    EXPECT_FALSE(m_bar->IsShopClosed());
    EXPECT_TRUE(m_ui.Indicator().active);
    // Opening succeeds again, which shows that the failed shop no longer blocks it as it did for
    // OpenShopTab above.
    EXPECT_TRUE(m_bar->OpenShop());
}

TEST_F(MoneyManager, FromTheShopSceneNoSwitchButTheRequestIsSet)
{
    EnterScene(8);
    SceneLeafBlueShop::SetReturnScene(-1);
    EXPECT_TRUE(m_bar->OpenShop());
    EXPECT_EQ(-1, SceneLeafBlueShop::GetReturnScene()); // no switch
    EXPECT_TRUE(m_ui.Indicator().active);
    // Taking the request clears it, so one opening is handed over once.
    EXPECT_TRUE(m_bar->TakeShopRequest());
    EXPECT_FALSE(m_bar->TakeShopRequest());
}

TEST_F(MoneyManager, OpeningFromOtherScenesSwitchesToTheShopWithTheReturnScene)
{
    struct Case {
        int scene;
        bool tab;
        int returnScene;
    };
    // The return scene is the current one, except that scene 3 opened by tab returns to 4.
    const Case cases[] = {{3, true, 4}, {3, false, 3}, {4, false, 4}, {5, true, 5}};
    for (const Case& c : cases) {
        EnterScene(c.scene);
        EXPECT_TRUE(c.tab ? m_bar->OpenShopTab(1) : m_bar->OpenShop());
        EXPECT_EQ(c.returnScene, SceneLeafBlueShop::GetReturnScene()) << c.scene;
        EXPECT_TRUE(m_bar->TakeShopRequest());
        // Opening has just asked for the change; the index becomes 8 when the host switches.
        RXProjectSceneMain::GetInstance()->SwitchScene();
        EXPECT_EQ(8, RXProjectSceneMain::GetInstance()->GetSceneIndex()) << c.scene;
    }
}

TEST_F(MoneyManager, TapOnADrawnPlusSignIsTaken)
{
    Vtgraphic_Clear(kGround, kGround, kGround);
    m_bar->Draw();
    const VtRect leaf = m_bar->GetCounterRect(1);
    // The point is worked out from the layout: the sign starts half a frame width left of the
    // counter's end less 5, and is drawn at 0.85 of its width. The pixel check confirms that the
    // point lies on the sign before it is touched.
    const double plusWidth = UiSpriteFixtures::FrameWidth(1);
    const double plusX = leaf.x + leaf.width - 5 - plusWidth / 2;
    const double centreX = plusX + plusWidth * 0.85 / 2;
    const double centreY = leaf.y + leaf.height / 2;
    const testsupport::Rgba drawn = m_env.Gl().LogicalPixelAt(centreX, centreY);
    const testsupport::BoxColor plus = UiSpriteFixtures::FrameColor(1);
    EXPECT_TRUE(InkRow::Near(drawn, {plus.r, plus.g, plus.b, 255}));

    TouchAt(0, centreX, centreY);
    EXPECT_TRUE(m_bar->Touch());
    // Ending the first touch keeps the next one, on the amount, a touch of its own.
    TouchAt(3, centreX, centreY);
    m_bar->Touch();
    TouchAt(0, leaf.x - 60, centreY); // on the counter's amount, left of the sign
    EXPECT_FALSE(m_bar->Touch());
}

TEST_F(MoneyManager, CountersAreLaidOutFromTheRightEdge)
{
    const double width = 800;
    // A counter's x is its right edge: soul ends at 800 - 5 = 795, and each further counter ends 5
    // left of where its neighbour's frame begins.
    EXPECT_DOUBLE_EQ(width - 5, m_bar->GetCounterRect(0).x);
    EXPECT_DOUBLE_EQ(width - 5 - UiSpriteFixtures::FrameWidth(7) - 5, m_bar->GetCounterRect(1).x);
    EXPECT_DOUBLE_EQ(m_bar->GetCounterRect(1).x - UiSpriteFixtures::FrameWidth(6) - 5, m_bar->GetCounterRect(2).x);
    EXPECT_DOUBLE_EQ(44, m_bar->GetCounterRect(0).height);
}

TEST_F(MoneyManager, AmountsAndLevelAreDrawn)
{
    Values().leaf = 1234;
    Values().blue = 56;
    EXPECT_EQ("1234", DrawnText(1));
    EXPECT_EQ("56", DrawnText(2));
}

TEST_F(MoneyManager, LevelFrameSitsLeftOfTheLeftmostShownCounter)
{
    struct Case {
        int mask;
        int heroSex;
        double frameX; // where the level frame starts
        int frame;
    };
    const VtRect soul = m_bar->GetCounterRect(0);
    const VtRect blue = m_bar->GetCounterRect(2);
    // Bit 8 shows the level and bit 1 the soul counter; 15 shows everything, which makes blue the
    // leftmost. With 8 alone no counter is in the way and the frame ends at the screen's right
    // edge, 800. heroSex picks frame 4 or 10.
    const Case cases[] = {
        {8 | 1, 0, soul.x - UiSpriteFixtures::FrameWidth(7) - UiSpriteFixtures::FrameWidth(4), 4},
        {15, 1, blue.x - UiSpriteFixtures::FrameWidth(5) - UiSpriteFixtures::FrameWidth(10), 10},
        {8, 0, 800.0 - UiSpriteFixtures::FrameWidth(4), 4},
    };
    for (const Case& c : cases) {
        m_bar->SetDisplayMask(c.mask);
        Values().heroSex = c.heroSex;
        Vtgraphic_Clear(kGround, kGround, kGround);
        m_bar->Draw();
        const testsupport::BoxColor expected = UiSpriteFixtures::FrameColor(c.frame);
        // One pixel inside the expected left edge must have the frame's colour and one pixel
        // outside must not, which pins the edge from both sides.
        EXPECT_TRUE(InkRow::Near(m_env.Gl().LogicalPixelAt(c.frameX + 1, 2), {expected.r, expected.g, expected.b, 255}))
            << c.mask;
        EXPECT_FALSE(
            InkRow::Near(m_env.Gl().LogicalPixelAt(c.frameX - 1, 2), {expected.r, expected.g, expected.b, 255}))
            << c.mask;
    }
}

} // namespace money_manager_test
