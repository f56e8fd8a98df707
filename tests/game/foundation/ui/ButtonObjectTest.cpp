/*
 * Checks the button's touch handling, click sound, drawing and text. ButtonTouchScript feeds touch
 * steps to a button and returns its answer to each step, after which the tests read the state,
 * press and click. Presses and clicks are kept until they are asked for, and asking clears them.
 * Draw also matters for touches: it records the translation and clip in force, which later touch
 * tests use.
 */
#include "game/foundation/ui/ButtonObject.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "tests/support/app/TestAppHost.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/app/standins/ButtonTouchScript.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <gtest/gtest.h>

// A named namespace, so the fixture can carry the class's name as its suite name.
namespace buttonobjecttest {

using testsupport::ButtonTouchScript;
using testsupport::GlTestContext;
using testsupport::SoundListWriter;
using testsupport::SoundRow;
using testsupport::SoundStateReader;
using testsupport::TestAppHost;
using testsupport::TestRoots;
using testsupport::TouchStep;
using testsupport::WavFixture;
using testsupport::WavFixtureWriter;

constexpr int kBegan = 0, kMoved = 1, kEnded = 3;
// The main touch tests use a button at (100, 100) of 50 by 40, covering x 100 to 150 and y 100 to
// 140. Both inside points lie in it, so a move between them never leaves the button.
const VtPoint kInside = VtPoint::Make(120, 120);
const VtPoint kInside2 = VtPoint::Make(125, 130);
const VtPoint kOutside = VtPoint::Make(300, 300);
const VtPoint kElsewhere = VtPoint::Make(500, 400);

// Within this namespace the plain name means the fixture, so the tests write ::ButtonObject for
// the button itself.
class ButtonObject : public testing::Test {
  protected:
    void SetUp() override
    {
        UserDataManager::Initialize();
        WavFixture click;
        // The sound has to be still playing when ClicksHeard counts it, so it must outlast the
        // touch steps of a case.
        click.seconds = 1.0;
        WavFixtureWriter::Write(m_roots.Bundle() + "/click.wav", click);
        // The 87 unnamed rows put click.wav at index 87, counted from 0, the row whose sound a
        // button's click plays. Adding or removing a filler row would make the button silent here.
        std::vector<SoundRow> rows(87, SoundListWriter::Row("", 1));
        rows.push_back(SoundListWriter::Row("click.wav", 1, 4));
        SoundListWriter::WriteToBundle(m_roots.Bundle(), {{"ALL_SOUND", rows}});
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    }

    static int ClicksHeard() { return SoundStateReader::PlayingCount("click.wav"); }

    TestRoots m_roots;
    // Members are built in this order, and m_script takes m_host, so the host has to stay above
    // it.
    TestAppHost m_host{800, 480};
    GlTestContext m_gl;
    ButtonTouchScript m_script{m_host};
};

TEST_F(ButtonObject, TouchScriptsGiveTheirStateClickAndSound)
{
    // Each answer belongs to the step at the same position. State 4 follows a release that clicks,
    // and 8 a touch that ends without one. With two fingers down, moves and the lifting of the
    // second finger are answered false; once one finger is left, it can come back in and click.
    const struct {
        const char* name;
        bool clickSound;
        std::vector<TouchStep> steps;
        std::vector<bool> answers;
        int state;
        bool clicked;
        int heard;
    } cases[] = {
        {"tap inside", true, {{kBegan, 0, kInside}, {kEnded, 0, kInside}}, {true, true}, 4, true, 1},
        {"out and ending outside",
         true,
         {{kBegan, 0, kInside}, {kMoved, 0, kOutside}, {kEnded, 0, kOutside}},
         {true, true, false},
         8,
         false,
         0},
        {"out and back in",
         true,
         {{kBegan, 0, kInside}, {kMoved, 0, kOutside}, {kMoved, 0, kInside2}, {kEnded, 0, kInside2}},
         {true, true, true, true},
         4,
         true,
         1},
        {"two fingers until the last lifts",
         true,
         {{kBegan, 0, kInside},
          {kBegan, 1, kElsewhere},
          {kMoved, 0, kOutside},
          {kEnded, 1, kElsewhere},
          {kMoved, 0, kInside2},
          {kEnded, 0, kInside2}},
         {true, false, false, false, true, true},
         4,
         true,
         1},
        {"began outside", true, {{kBegan, 0, kOutside}, {kEnded, 0, kInside}}, {false, false}, 8, false, 0},
        {"silent button", false, {{kBegan, 0, kInside}, {kEnded, 0, kInside}}, {true, true}, 4, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A click from the case before may still be sounding and would be counted in this one.
        SoundManager::GetInstance()->StopAllSounds();
        ::ButtonObject button;
        button.Create(100, 100, 50, 40, c.clickSound);
        EXPECT_EQ(c.answers, m_script.Run(button, c.steps));
        EXPECT_EQ(c.state, button.GetState());
        EXPECT_EQ(c.heard, ClicksHeard());
        EXPECT_EQ(c.clicked, button.IsClicked());
        EXPECT_FALSE(button.IsClicked()) << "a click is reported once";
    }
}

TEST_F(ButtonObject, PressesAndForcedClicksAreReportedOnce)
{
    ::ButtonObject button;
    button.Create(100, 100, 50, 40);
    m_script.Run(button, {{kBegan, 0, kInside}});
    EXPECT_TRUE(button.IsDown());
    // Asking IsPressed uses the press up, while IsDown keeps answering for as long as the finger
    // is held inside. State 2 is the held state.
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(2, button.GetState());
    m_script.Run(button, {{kMoved, 0, kOutside}});
    EXPECT_FALSE(button.IsDown()) << "dragged out";
    m_script.Run(button, {{kMoved, 0, kInside2}, {kEnded, 0, kInside2}});
    EXPECT_TRUE(button.IsClicked()) << "held, then released inside";

    // A forced click needs no touch, yet it is used up by the first question like a real one.
    button.ForceClick();
    EXPECT_TRUE(button.IsClicked());
    EXPECT_FALSE(button.IsClicked());
}

TEST_F(ButtonObject, APressEndedBeforeItWasAskedIsStillReportedOnce)
{
    // The press outlives the touch that made it, so a tap between two questions is not lost. A new
    // touch that begins outside drops both the press and the click still waiting, as the last case
    // shows.
    const struct {
        const char* name;
        std::vector<TouchStep> steps;
        bool pressed;
        bool clicked;
    } cases[] = {
        {"tap inside", {{kBegan, 0, kInside}, {kEnded, 0, kInside}}, true, true},
        {"down inside, up outside", {{kBegan, 0, kInside}, {kMoved, 0, kOutside}, {kEnded, 0, kOutside}}, true, false},
        {"down outside, up inside", {{kBegan, 0, kOutside}, {kEnded, 0, kInside}}, false, false},
        {"tap inside, then down outside",
         {{kBegan, 0, kInside}, {kEnded, 0, kInside}, {kBegan, 0, kOutside}},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::ButtonObject button;
        button.Create(100, 100, 50, 40);
        m_script.Run(button, c.steps);
        EXPECT_EQ(c.pressed, button.IsPressed());
        EXPECT_FALSE(button.IsPressed()) << "a press is reported once";
        EXPECT_FALSE(button.IsDown());
        EXPECT_EQ(c.clicked, button.IsClicked()) << "reporting the press keeps the click";
    }
    ::ButtonObject cleared;
    cleared.Create(100, 100, 50, 40);
    m_script.Run(cleared, {{kBegan, 0, kInside}, {kEnded, 0, kInside}});
    // ClearState drops a press that nobody has asked for yet.
    cleared.ClearState();
    EXPECT_FALSE(cleared.IsPressed());
}

TEST_F(ButtonObject, DrawRecordsTheTranslationForLaterTouches)
{
    // Drawn under (10, 20), the rectangle from (200, 200) to (230, 220) moves to (210, 220) to
    // (240, 240). So (212, 222) now hits, and (202, 202), inside the unmoved rectangle, misses.
    // Without a draw the plain rectangle counts.
    const struct {
        const char* name;
        bool drawn;
        VtPoint hit;
        VtPoint miss;
    } cases[] = {
        {"drawn at (10, 20)", true, VtPoint::Make(212, 222), VtPoint::Make(202, 202)},
        {"never drawn", false, VtPoint::Make(202, 202), VtPoint::Make(235, 245)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::ButtonObject button;
        button.Create(200, 200, 30, 20);
        if (c.drawn) {
            Vtgraphic_State_Push();
            Vtgraphic_Translate_Set(10, 20);
            button.Draw();
            // The translation is gone from the graphics state before the touches run, so a hit
            // depends on what the button itself recorded.
            Vtgraphic_State_Pop();
        }
        EXPECT_EQ((std::vector<bool>{true, true}), m_script.Run(button, {{kBegan, 0, c.hit}, {kEnded, 0, c.hit}}));
        EXPECT_EQ((std::vector<bool>{false, false}), m_script.Run(button, {{kBegan, 0, c.miss}, {kEnded, 0, c.miss}}));
    }
}

TEST_F(ButtonObject, AButtonOutsideTheClipGetsNoFillButKeepsItsTranslation)
{
    Vtgraphic_Clear(0, 0, 0);
    ::ButtonObject inside;
    inside.CreateWithText(20, 20, 30, 30, "OK");
    ::ButtonObject outside;
    outside.CreateWithText(300, 300, 30, 30, "OK");
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(0, 0, 200, 200);
    Vtgraphic_Translate_Set(10, 20);
    inside.Draw();
    outside.Draw();
    Vtgraphic_State_Pop();
    // The translation moves the first button to (30, 40), so its middle is (45, 55). The second
    // moves to (310, 320), beyond the 200 by 200 clip; its middle there, (325, 335), and the
    // middle of its unmoved place, (315, 315), both have to stay black.
    EXPECT_EQ(255, m_gl.LogicalPixelAt(45, 55).r) << "the text fill of the button inside the clip";
    EXPECT_EQ(0, m_gl.LogicalPixelAt(325, 335).r);
    EXPECT_EQ(0, m_gl.LogicalPixelAt(315, 315).r);

    const VtPoint drawnAt = VtPoint::Make(315, 325);
    EXPECT_EQ((std::vector<bool>{true, true}), m_script.Run(outside, {{kBegan, 0, drawnAt}, {kEnded, 0, drawnAt}}));
}

TEST_F(ButtonObject, TouchDragFollowsTheFingerWithoutASound)
{
    ::ButtonObject button;
    button.Create(100, 100, 50, 40);
    const std::vector<TouchStep> drag = {{kBegan, 0, kInside}, {kMoved, 0, kInside2}, {kEnded, 0, kInside2}};
    // All three steps are refused because the clip is recorded by Draw, which has not run yet.
    EXPECT_EQ((std::vector<bool>{false, false, false}), m_script.Run(button, drag, ButtonTouchScript::Test::TouchDrag))
        << "a button never drawn has an empty clip";

    button.Draw();
    // The release is held back so that the movement can be read in mid-drag: (120, 120) to (125,
    // 130) gives (5, 10). Taking the delta resets it, so the next call returns 0.
    m_script.Run(button, {drag[0], drag[1]}, ButtonTouchScript::Test::TouchDrag);
    const VtPoint delta = button.TakeDragDelta();
    EXPECT_EQ(5.0, delta.x);
    EXPECT_EQ(10.0, delta.y);
    EXPECT_EQ(0.0, button.TakeDragDelta().x);
    EXPECT_EQ((std::vector<bool>{true}), m_script.Run(button, {drag[2]}, ButtonTouchScript::Test::TouchDrag));
    EXPECT_EQ(0, ClicksHeard());
    // A drag that ends inside still counts as a click, though it plays nothing.
    EXPECT_TRUE(button.IsClicked());
}

TEST_F(ButtonObject, CreateWithTextKeepsTheLastNonEmptyText)
{
    Vtgraphic_Clear(0, 0, 0);
    ::ButtonObject button;
    button.CreateWithText(10, 10, 20, 20, "Buy");
    // A null text moves the button but keeps the old text and its length. An empty text sets the
    // length to 0 and leaves the old characters readable, so GetText alone does not tell whether
    // the button has a text.
    button.CreateWithText(40, 40, 20, 20, nullptr);
    EXPECT_EQ(40, button.GetRect().x);
    EXPECT_STREQ("Buy", button.GetText());
    EXPECT_EQ(3, button.GetTextLength());
    button.CreateWithText(60, 60, 20, 20, "");
    EXPECT_EQ(0, button.GetTextLength());
    EXPECT_STREQ("Buy", button.GetText());
    button.Draw();
    // The button covers (60, 60) to (80, 80), so a fill would have coloured this point even though
    // GetText still returns "Buy".
    EXPECT_EQ(0, m_gl.LogicalPixelAt(65, 65).r) << "no fill without text";
    button.Release();
    EXPECT_EQ(nullptr, button.GetText());
    EXPECT_EQ(0, button.GetRect().width);
}

} // namespace buttonobjecttest
