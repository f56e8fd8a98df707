/*
 * Opens popups through the PopupManager singleton and checks where their frame, buttons, text box
 * and check box land, when taps count, and what is drawn. The usual path is to open a popup, add
 * buttons by id, then read the result from a PopupInspector listing or from the window itself. The
 * test environment runs frames, sends taps and draws. Layout can be read straight after the popup
 * is set up, but clicks and pixels are checked after PassOpening. Expected rectangles are in the
 * 800 x 480 logical screen.
 */
#include "game/foundation/popups/PopupWindow.h"

#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "port/graphics/PngWriter.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// A named namespace, so the fixture can carry the class's name as its suite name.
namespace popupwindowtest {

using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::PopupSheet;
using testsupport::PopupTestEnvironment;
using testsupport::Rgba;

// The sheet's frame, 400 x 240 about the centre of the 800 x 480 screen.
constexpr double kFrameLeft = 200, kFrameTop = 120, kFrameRight = 600, kFrameBottom = 360;

// Rectangles are compared as strings so that a failed check prints all four numbers at once. The
// stream's default precision applies, so a fractional difference beyond six significant digits
// does not show.
std::string Text(const VtRect& r)
{
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
    return out.str();
}

VtPoint CentreOf(const VtRect& r)
{
    return VtPoint::Make(r.x + r.width / 2, r.y + r.height / 2);
}

class PopupWindow : public testing::Test {
  protected:
    // Buttons are added one by one in the order given, and that order is part of the input: {11,
    // 37} and {104, 37} put different buttons in the left place.
    PopupHandle OpenWith(int type, const std::vector<int>& buttons, const char* text = "")
    {
        const PopupHandle handle = Popups()->OpenPopup(type, 20, text);
        for (int id : buttons)
            Popups()->AddButton(handle, id);
        return handle;
    }
    static PopupManager* Popups() { return PopupManager::GetInstance(); }
    // The leading :: is needed, as inside the fixture the plain name means the fixture class. The
    // cast gives null when the popup is not a PopupWindow, and the tests use the result unchecked,
    // so pass handles of window popups.
    static ::PopupWindow* Window(PopupHandle handle)
    {
        return dynamic_cast<::PopupWindow*>(Popups()->FindPopup(handle));
    }

    // A fixture member, so each test starts with an environment of its own.
    PopupTestEnvironment m_env;
};

// The expected rectangles are touch areas. For button 11 alone, 335 + 15 = 350 and 130 - 30 = 100
// give a drawn width of 350 to 450, centred on 400. Its drawn bottom is 275 + 70 - 15 = 330, which
// is 30 above the frame's lower edge. In a pair, a quarter of the 400 wide frame is 100, so the
// centres are at 300 and 500: 235 + 65 and 450 + 50. Both areas of a pair end at y 330.
TEST_F(PopupWindow, ButtonsTakeTheirPlacesInTheFrame)
{
    const struct {
        int type;
        std::vector<int> added;
        int id;
        VtRect rect;
    } cases[] = {
        // Centred at the bottom, its touch area 15 wider on every side.
        {1, {11}, 11, VtRect::Make(335, 275, 130, 70)},
        {1, {11, 104}, 104, VtRect::Make(560, 95, 70, 70)},
        {22, {11, 104}, 104, VtRect::Make(560, 105, 70, 70)},
        // A second button: the pair sits a quarter of the frame width left and right of the centre.
        {1, {11, 37}, 11, VtRect::Make(235, 260, 130, 70)},
        {1, {11, 37}, 37, VtRect::Make(450, 290, 100, 40)},
        // The close button counts, so it is the one moved aside.
        {1, {104, 37}, 104, VtRect::Make(265, 260, 70, 70)},
        // No third button; the close button still fits.
        {1, {11, 37, 19}, 19, VtRect()},
        {1, {11, 37, 104}, 104, VtRect::Make(560, 95, 70, 70)},
    };
    for (const auto& c : cases) {
        const PopupHandle handle = OpenWith(c.type, c.added);
        // A button that found no room is expected to report the same rectangle as a default
        // VtRect, which is how the case for id 19 passes.
        EXPECT_EQ(Text(c.rect), Text(PopupInspector::Find(handle)->ButtonRect(c.id)))
            << "type " << c.type << ", id " << c.id;
        Popups()->ClosePopup(handle);
    }
    // Checked after the loop, as the log still holds the message from the case that added button
    // 19.
    EXPECT_TRUE(m_env.Log().Contains("PopupWindow : no room for button 19"));
}

// The box starts at y 185. Without buttons it is 170 high and ends at 355, just above the frame's
// edge at 360. With button 11 it may reach down to 275, the top of that button's touch area, which
// leaves a height of 90.
TEST_F(PopupWindow, TheTextBoxEndsAboveTheButtonRow)
{
    const PopupHandle handle = OpenWith(1, {}, "A short message");
    EXPECT_EQ(Text(VtRect::Make(220, 185, 360, 170)), Text(Window(handle)->GetTextBox()));
    Popups()->AddButton(handle, 11);
    const VtRect box = Window(handle)->GetTextBox();
    EXPECT_EQ(220, box.x);
    EXPECT_EQ(275 - 185, box.height);
    // Moved down by a quarter of the room the short text leaves.
    EXPECT_GT(box.y, 185);
    // A quarter of the full 90 is 22.5, so the box must start between 185 and 207.5. The message
    // itself takes some of the height, hence the strict upper bound.
    EXPECT_LT(box.y, 185 + 90 / 4.0);
}

// The taller frame runs from y 90 to 390, 30 further up and down than the short one. Parts tied to
// the top move with it: the close button goes from 95 to 65 and the text box from 185 to 155.
// Button 11 leaves the bottom centre for the right, its touch area ending on the frame's edge at
// 320 + 70 = 390. The box is added after the buttons, so they have to be placed anew.
TEST_F(PopupWindow, CheckBoxSwitchesToTheTallFrame)
{
    const PopupHandle handle = OpenWith(1, {11, 104}, "Do not show again");
    Popups()->AddCheckBox(handle);
    const ::PopupWindow* window = Window(handle);
    // A copy taken after the check box was added; an earlier listing would still hold the places
    // in the short frame.
    const PopupListing listing = *PopupInspector::Find(handle);
    EXPECT_EQ(PopupSheet::kTallFrameHeight, window->GetFrameRect().height);
    // Bottom right of the 400 x 300 frame about (400, 240); the close button at its top right.
    EXPECT_EQ(Text(VtRect::Make(450, 320, 130, 70)), Text(listing.ButtonRect(11)));
    EXPECT_EQ(Text(VtRect::Make(560, 65, 70, 70)), Text(listing.ButtonRect(104)));
    EXPECT_EQ(Text(VtRect::Make(215, 345, 30, 30)), Text(listing.checkBox));
    EXPECT_EQ(Text(VtRect::Make(220, 155, 360, 150)), Text(window->GetTextBox()));
    EXPECT_FALSE(Popups()->IsChecked(handle));

    m_env.PassOpening();
    m_env.Tap(CentreOf(listing.checkBox));
    m_env.Frame();
    EXPECT_TRUE(Popups()->IsChecked(handle));
}

// The caller gives no ids for text buttons: they count up from 0, so the third caption is button
// 2. A step of 136 between buttons 126 wide leaves a gap of 10.
TEST_F(PopupWindow, TextButtonsAreKeyedInTheOrderAdded)
{
    const PopupHandle handle = OpenWith(1, {});
    ::PopupWindow* window = Window(handle);
    for (const char* caption : {"Yes", "No", "Later"})
        window->AddTextButton(500, caption);
    const PopupListing listing = *PopupInspector::Find(handle);
    ASSERT_EQ((std::vector<int>{0, 1, 2}), listing.ButtonIds());
    for (const PopupListing::Button& button : listing.buttons) {
        EXPECT_EQ(126, button.rect.width) << button.id;
        EXPECT_EQ(50, button.rect.height) << button.id;
    }
    EXPECT_EQ(136, listing.ButtonRect(1).x - listing.ButtonRect(0).x);
    EXPECT_STREQ("Later", window->GetButton(2)->GetText());
}

// A tap's return value tells that the popup took it, which is separate from the button counting as
// clicked. Both taps made during the opening return true and leave no click behind, neither at
// once nor later.
TEST_F(PopupWindow, ClicksCountOnlyAfterTheOpeningAndOnce)
{
    const PopupHandle handle = OpenWith(1, {11, 104});
    const VtPoint button = CentreOf(PopupInspector::Find(handle)->ButtonRect(11));
    // Taken while the opening runs, but not acted on.
    EXPECT_TRUE(m_env.Tap(button));
    m_env.Frame();
    m_env.Frame(0.15);
    EXPECT_TRUE(m_env.Tap(button));
    EXPECT_FALSE(Popups()->IsButtonClicked(handle, 11));

    m_env.PassOpening();
    EXPECT_TRUE(m_env.Tap(button));
    // Asked first on purpose: a query for another button must not use up the click on 11. The
    // first query for 11 then consumes it, and the second finds nothing. Button 37 was never added
    // and simply answers false.
    EXPECT_FALSE(Popups()->IsButtonClicked(handle, 104));
    EXPECT_TRUE(Popups()->IsButtonClicked(handle, 11));
    EXPECT_FALSE(Popups()->IsButtonClicked(handle, 11));
    EXPECT_FALSE(Popups()->IsButtonClicked(handle, 37));
}

Rgba Dimmed()
{
    return Rgba{178, 178, 178, 255};
}

::testing::AssertionResult Near(const Rgba& expected, const Rgba& actual, int x, int y)
{
    // Each colour channel may differ by up to 3. Alpha is not compared.
    const int tolerance = 3;
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // The casts make the channels print as numbers even if their type is a character type.
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") expected " << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << " got " << int(actual.r) << ","
                                         << int(actual.g) << "," << int(actual.b);
}

TEST_F(PopupWindow, MessageBoxDimsTheSceneAroundACentredFrame)
{
    OpenWith(1, {11, 104});
    m_env.PassOpening();
    m_env.Draw();
    testsupport::GlTestContext& gl = m_env.Gl();

    const Rgba frame{PopupSheet::kFrameColour.r, PopupSheet::kFrameColour.g, PopupSheet::kFrameColour.b, 255};
    // Just inside and just outside each edge of the frame.
    const struct {
        // The frame covers x 200 to 599, so 202 and 597 lie inside while 197 and 602 lie outside.
        // The two pixels on either side of each edge are skipped, which leaves room for blending
        // there.
        int insideX, insideY, outsideX, outsideY;
    } edges[] = {
        {int(kFrameLeft) + 2, 200, int(kFrameLeft) - 3, 200},
        {int(kFrameRight) - 3, 200, int(kFrameRight) + 2, 200},
        {300, int(kFrameTop) + 2, 300, int(kFrameTop) - 3},
        {300, int(kFrameBottom) - 3, 300, int(kFrameBottom) + 2},
    };
    for (const auto& e : edges) {
        EXPECT_TRUE(Near(frame, gl.LogicalPixelAt(e.insideX, e.insideY), e.insideX, e.insideY));
        EXPECT_TRUE(Near(Dimmed(), gl.LogicalPixelAt(e.outsideX, e.outsideY), e.outsideX, e.outsideY));
    }
    for (const auto& corner : {std::pair{10, 10}, {790, 470}, {10, 470}})
        EXPECT_TRUE(Near(Dimmed(), gl.LogicalPixelAt(corner.first, corner.second), corner.first, corner.second));
    // The message button, drawn 15 inside its touch area at the bottom centre.
    const Rgba message{PopupSheet::kMessageButtonColour.r, PopupSheet::kMessageButtonColour.g,
                       PopupSheet::kMessageButtonColour.b, 255};
    // Taking 15 off the touch area (335, 275, 130, 70) leaves 350 to 450 by 290 to 330, and (400,
    // 310) is its centre.
    EXPECT_TRUE(Near(message, gl.LogicalPixelAt(400, 310), 400, 310));

    // For a reviewer: the test-output folder, else beside the test program (both in the build folder).
    const char* output = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    // An empty variable counts as unset. Creating a folder that already exists is no error.
    const std::string folder = output && *output ? output : "test-output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(port::PngWriter::Write(folder + "/PopupWindow.MessageBox.png", gl.PixelWidth(), gl.PixelHeight(),
                                       gl.ReadPixels()));
}

} // namespace popupwindowtest
