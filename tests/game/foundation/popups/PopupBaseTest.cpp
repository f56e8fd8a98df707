/*
 * Opens popups in a test environment, scrolls them with simulated touches and counts their
 * lifecycle calls in a recorded log. The scroll tests measure a text through the string manager,
 * drag inside the popup's text box and compare the resting offset with the part of the text that
 * doesn't fit. Offsets start at 0 for the first line and go negative towards the last. A popup has
 * to pass its opening and be drawn once before it is dragged, and one more frame has to run after
 * a drag before the final offset is read.
 */
#include "game/foundation/popups/PopupBase.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "game/foundation/popups/PopupManager.h"
#include "tests/support/app/recorders/RecordingPopup.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// A named namespace, so the fixture can carry the class's name as its suite name.
namespace popupbasetest {

using testsupport::PopupTestEnvironment;
using testsupport::RecordingPopup;

constexpr int kPlainType = 0;
constexpr int kParam = 20;
// The text box of the plain frame: (220, 185, 360, 170).
constexpr double kBoxWidth = 360, kBoxHeight = 170, kBoxTop = 185, kBoxBottom = 354;
constexpr double kStroke = 10;

std::string LongText()
{
    std::string text;
    for (int line = 1; line <= 40; ++line)
        text += "Line " + std::to_string(line) + " of a long notice.\n";
    return text;
}

class PopupBase : public testing::Test {
  protected:
    // The height of the text as the popup lays it out in its box.
    static double LaidOutHeight(const std::string& text)
    {
        StringManager* strings = StringManager::GetInstance();
        // Measured at kParam - 1 = 19, one less than the number given to OpenPopup, because the
        // height has to match the popup's own layout for the overflow to come out right.
        StringUnit* unit = strings->CreateString(VtRect::Make(0, 0, kBoxWidth, 1024), text.c_str(), 1,
                                                 VtGraphic_Color::Make(0, 0, 0), kParam - 1, 0.0f, true);
        const double height = unit->GetSize().y;
        strings->ReleaseString(unit);
        return height;
    }

    // One drag through the text box, upwards (-1) or downwards (1), a frame after each
    // move; returns the lowest scroll offset seen.
    double Drag(PopupHandle handle, int direction)
    {
        // Both directions start 5 inside the edge and travel 14 * 10 = 140, so the touch stays
        // within the box: from 349 to 209 upwards, from 190 to 330 downwards.
        const double start = direction < 0 ? kBoxBottom - 5 : kBoxTop + 5;
        double lowest = 0;
        VtPoint at = VtPoint::Make(400, start);
        m_env.Touch(PopupTestEnvironment::kBegan, at);
        for (int step = 1; step <= 14; ++step) {
            at = VtPoint::Make(400, start + direction * kStroke * step);
            m_env.Touch(PopupTestEnvironment::kMoved, at);
            m_env.Frame();
            lowest = std::min(lowest, Scroll(handle));
        }
        m_env.Touch(PopupTestEnvironment::kEnded, at);
        return lowest;
    }

    static double Scroll(PopupHandle handle)
    {
        return PopupManager::GetInstance()->FindPopup(handle)->GetScrollOffset().y;
    }

    PopupHandle OpenAndShow(const std::string& text)
    {
        const PopupHandle handle = PopupManager::GetInstance()->OpenPopup(kPlainType, kParam, text.c_str());
        m_env.PassOpening();
        // Drawing records where the text box is, which its drags need.
        m_env.Draw();
        return handle;
    }

    PopupTestEnvironment m_env;
};

TEST_F(PopupBase, ShortTextDoesNotScroll)
{
    const PopupHandle handle = OpenAndShow("A short notice.");
    ASSERT_LT(LaidOutHeight("A short notice."), kBoxHeight);
    Drag(handle, -1);
    m_env.Frame();
    EXPECT_EQ(0, Scroll(handle));
}

TEST_F(PopupBase, TallTextScrollsToItsLastLineWithAtMostOneFrameOfOvershoot)
{
    const std::string text = LongText();
    const PopupHandle handle = OpenAndShow(text);
    // The cast drops the fraction: a height of 900.5 would give 730, and the offset has to come to
    // rest on that whole number.
    const int overflow = static_cast<int>(LaidOutHeight(text) - kBoxHeight);
    ASSERT_GT(overflow, 3 * kStroke * 14) << "the text should need several strokes";

    // One stroke moves 140 and more than 130 of it has to show up as scrolling, so less than one
    // step may be lost.
    EXPECT_LT(Drag(handle, -1), -kStroke * 13);
    double lowest = 0;
    for (int stroke = 0; stroke < 20; ++stroke)
        lowest = std::min(lowest, Drag(handle, -1));
    // During the drags the offset may pass the end by one step of 10; the touch-free frame that
    // follows has to pull it back exactly.
    EXPECT_GE(lowest, -overflow - kStroke);
    m_env.Frame();
    EXPECT_EQ(-overflow, Scroll(handle));

    // Dragged back down past the top it returns to the first line.
    for (int stroke = 0; stroke < 21; ++stroke)
        Drag(handle, 1);
    m_env.Frame();
    EXPECT_EQ(0, Scroll(handle));
}

TEST_F(PopupBase, CloseRunsOnCloseOnceAlsoWhenTheDestructorFollows)
{
    auto log = std::make_shared<RecordingPopup::Log>();
    const PopupHandle handle = (new RecordingPopup("managed", log))->Open();
    // No frame runs before the counts below, so the manager has to close and destroy the popup
    // within this call.
    PopupManager::GetInstance()->ClosePopup(handle);

    auto* direct = new RecordingPopup("direct", log);
    ASSERT_TRUE(direct->Create(1, kParam, "text"));
    // This popup never goes through the manager, so the test owns it. The second Close and the
    // destructor must both leave the count at 1.
    direct->Close();
    direct->Close();
    delete direct;

    for (const char* name : {"managed", "direct"}) {
        EXPECT_EQ(1, RecordingPopup::Count(*log, name, RecordingPopup::kClose)) << name;
        EXPECT_EQ(1, RecordingPopup::Count(*log, name, RecordingPopup::kDestroyed)) << name;
    }
    EXPECT_EQ(RecordingPopup::kDestroyed, log->back().call);
}

TEST_F(PopupBase, NullTextCreatesNothing)
{
    auto log = std::make_shared<RecordingPopup::Log>();
    RecordingPopup popup("null", log);
    EXPECT_FALSE(popup.Create(1, kParam, nullptr));
    // The type stays at -1 and no init call is logged, so the null check has to come before any
    // setup.
    EXPECT_EQ(-1, popup.GetType());
    EXPECT_EQ(0, RecordingPopup::Count(*log, "null", RecordingPopup::kInit));
    EXPECT_TRUE(m_env.Log().Contains("PopupBase : null text for popup type 1"));
}

} // namespace popupbasetest
