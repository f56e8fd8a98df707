/*
 * Opens banners and waiting indicators through the popup manager and checks when a banner is
 * refused, how each popup is drawn and which popup receives a tap. Drawing tests let the opening
 * animation pass, draw once and compare single pixels with colours worked out from the sprite
 * sheet. Where a layer is translucent, the expected colour is blended here in the same
 * proportions. The constants build on one another from top to bottom, so their order in the file
 * matters.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/popups/PopupAutoText.h"
#include "game/popups/PopupIndicator.h"
#include "game/popups/PopupNetworkIndicator.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/render/TextInk.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::PopupSheet;
using testsupport::PopupTestEnvironment;
using testsupport::Rgba;

// Channels are kept as doubles so that blending twice does not round in between.
struct Colour {
    double r, g, b;
};

Colour Of(PopupSheet::Colour c)
{
    return {double(c.r), double(c.g), double(c.b)};
}

// Ordinary alpha blending, channel by channel. Black at 0.3 over white gives 0 * 0.3 + 255 * 0.7 =
// 178.5.
Colour Mix(Colour over, double alpha, Colour under)
{
    return {over.r * alpha + under.r * (1 - alpha), over.g * alpha + under.g * (1 - alpha),
            over.b * alpha + under.b * (1 - alpha)};
}

// This must stay above kDimmedWhite, which is computed from it during start-up in the order of
// definition.
const Colour kWhitePixel{255, 255, 255};
// White under the 0.3 black dimming layer.
const Colour kDimmedWhite = Mix({0, 0, 0}, 0.3, kWhitePixel);

::testing::AssertionResult Near(Rgba actual, Colour expected)
{
    // Rounding in the blended layers can shift a channel slightly, so a small difference is
    // accepted on each one.
    const int tolerance = 6;
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ")";
}

class BusyIndicators : public ::testing::Test {
  protected:
    Rgba At(double x, double y) { return env.Gl().LogicalPixelAt(x, y); }

    PopupTestEnvironment env;
};

TEST_F(BusyIndicators, TheSameBannerTextIsRefusedUntilTheFirstHasClosed)
{
    // OpenPopup answers -1 when it refuses, so the handle tells whether a banner was accepted.
    const PopupHandle first = Popups()->OpenPopup(kPopupAutoText, 24, "Saved");
    ASSERT_NE(-1, first);
    EXPECT_EQ(-1, Popups()->OpenPopup(kPopupAutoText, 24, "Saved"));
    // The whole text is compared: a longer text that merely starts the same is accepted.
    EXPECT_NE(-1, Popups()->OpenPopup(kPopupAutoText, 24, "Saved twice"));

    // At 60 frames a second two seconds are 120 frames. The banner must still be there after 115
    // and be gone by 125, which leaves a few frames of room on both sides.
    for (int frame = 0; frame < 115; ++frame)
        env.Frame();
    EXPECT_NE(nullptr, Popups()->FindPopup(first)) << "shown for its two seconds";
    for (int frame = 0; frame < 10 && Popups()->FindPopup(first); ++frame)
        env.Frame();
    EXPECT_EQ(nullptr, Popups()->FindPopup(first));
    EXPECT_NE(-1, Popups()->OpenPopup(kPopupAutoText, 24, "Saved"));
}

// The banner's white text on its dark frame: the height of the ink grows with the text
// size, which the manager caps at 19.
TEST_F(BusyIndicators, BannerTextIsDrawnAtTheCappedSize)
{
    // The sample text has tall letters and letters that reach below the line, so its ink covers
    // the full height of the font.
    auto inkHeight = [this](int size) {
        const PopupHandle handle = Popups()->OpenPopup(kPopupAutoText, size, "Hgjk");
        env.PassOpening();
        env.Draw();
        // The banner is centred on (400, 160), so half its size is taken off to reach the upper
        // left corner.
        const int left = 400 - PopupSheet::kBannerWidth / 2, top = 160 - PopupSheet::kBannerHeight / 2;
        const testsupport::InkPicture banner =
            testsupport::ReadRegion(env.Gl(), left, top, PopupSheet::kBannerWidth, PopupSheet::kBannerHeight);
        // The same text is opened three times, and a repeat is refused while the earlier banner is
        // open, so each one is closed before the next measurement.
        Popups()->ClosePopup(handle);
        return testsupport::FindInk(banner, 100).Height();
    };
    const int at19 = inkHeight(19);
    // Without this check, two banners with no ink at all would count as equal in height.
    EXPECT_GT(at19, 8);
    EXPECT_EQ(at19, inkHeight(30)) << "size 30 is drawn at 19";
    EXPECT_LT(inkHeight(12), at19);
}

// One popup to draw and the points to look at. The compact flag belongs only with the network
// indicator, because the test looks the popup up as that type when the flag is set.
struct DrawCase {
    const char* name;
    int type;
    const char* text;
    bool compact;
    // The colour expected at each point.
    std::vector<std::pair<VtPoint, Colour>> points;
};

// Names the case in test output.
void PrintTo(const DrawCase& value, std::ostream* out)
{
    *out << value.name;
}

class BusyIndicatorDrawing : public BusyIndicators, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(BusyIndicatorDrawing, DrawsOnlyItsOwnParts)
{
    const DrawCase& drawn = GetParam();
    const PopupHandle handle = Popups()->OpenPopup(drawn.type, 24, drawn.text);
    if (drawn.compact)
        Popups()->FindPopupAs<PopupNetworkIndicator>(handle, kPopupNetworkIndicator)->SetCompact();
    // The opening animation has to be over, or the colours at the fixed points would depend on how
    // far it had got.
    env.PassOpening();
    env.Draw();
    for (const auto& point : drawn.points)
        EXPECT_TRUE(Near(At(point.first.x, point.first.y), point.second))
            << "at (" << point.first.x << ", " << point.first.y << ")";
}

const Colour kSpinner = Of(PopupSheet::kSpinnerColour);

// The plain indicator dims the screen and draws its spinner at 0.7, so 0.3 of what lies behind
// shows through: dimmed white without text, the frame with text. Both network cases expect an
// undimmed corner and an opaque spinner. In compact form the points where the panel and the lower
// spinner would be stay white.
const DrawCase kDrawCases[] = {
    {"IndicatorWithoutText",
     kPopupIndicator,
     "",
     false,
     {{VtPoint::Make(kCentreX, kCentreY), Mix(kSpinner, 0.7, kDimmedWhite)},
      {VtPoint::Make(kCentreX + 120, kCentreY), kDimmedWhite},
      {VtPoint::Make(5, 5), kDimmedWhite}}},
    {"IndicatorWithText",
     kPopupIndicator,
     "Wait",
     false,
     {{VtPoint::Make(kCentreX, kCentreY), Mix(kSpinner, 0.7, Of(PopupSheet::kFrameColour))},
      {VtPoint::Make(kCentreX + 180, kCentreY + 100), Of(PopupSheet::kFrameColour)}}},
    {"CompactNetworkIndicator",
     kPopupNetworkIndicator,
     "",
     true,
     {{VtPoint::Make(kCentreX, kCentreY), kSpinner},
      {VtPoint::Make(kCentreX + 60, kCentreY), kWhitePixel},
      {VtPoint::Make(kCentreX, kCentreY + 40), kWhitePixel},
      {VtPoint::Make(5, 5), kWhitePixel}}},
    {"NetworkIndicator",
     kPopupNetworkIndicator,
     "",
     false,
     {{VtPoint::Make(kCentreX + 60, kCentreY), Of(PopupSheet::kNetworkPanelColour)},
      {VtPoint::Make(kCentreX, kCentreY - 30), Of(PopupSheet::kNetworkCaptionColour)},
      {VtPoint::Make(kCentreX, kCentreY + 40), kSpinner},
      {VtPoint::Make(5, 5), kWhitePixel}}},
};

// The case names become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BusyIndicatorDrawing, ::testing::ValuesIn(kDrawCases),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

// The newest popup that is not a banner takes every touch; a banner on top changes nothing.
TEST_F(BusyIndicators, ABannerOverAnIndicatorDoesNotChangeWhoTakesTouches)
{
    const PopupHandle box = Popups()->OpenPopup(kPopupMessageBox, 24, "Continue?");
    Popups()->AddButton(box, 11);
    // The rectangle can only be read once the button has been added. The popups opened later do
    // not move it.
    const VtRect ok = testsupport::PopupInspector::Find(box)->ButtonRect(11);
    const VtPoint okCentre = VtPoint::Make(ok.x + ok.width / 2, ok.y + ok.height / 2);
    const PopupHandle indicator = Popups()->OpenPopup(kPopupNetworkIndicator, 24, "");
    Popups()->OpenPopup(kPopupAutoText, 24, "Saved");
    env.PassOpening();

    // The tap counts as taken in both halves of the test, so only the button's clicked state tells
    // which popup received it.
    EXPECT_TRUE(env.Tap(okCentre));
    env.Frame();
    EXPECT_FALSE(Popups()->IsButtonClicked(box, 11)) << "the indicator took the tap";

    // With the indicator gone, the box is the newest popup that is not a banner, although the
    // banner still lies above it.
    Popups()->ClosePopup(indicator);
    EXPECT_TRUE(env.Tap(okCentre));
    env.Frame();
    EXPECT_TRUE(Popups()->IsButtonClicked(box, 11)) << "the box under the banner took the tap";
}

} // namespace
