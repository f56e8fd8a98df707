#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/popups/PopupService.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

namespace {

using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::PopupSheet;
using testsupport::PopupTestEnvironment;

// The frame is centred on the 800 x 480 screen.
constexpr double kFrameLeft = 400.0 - PopupSheet::kServiceWidth / 2;
constexpr double kFrameTop = 240.0 - PopupSheet::kServiceHeight / 2;

// The six page buttons form one column, 10 points apart, three above and three below the
// frame's centre line, in the order billing, second inquiries, game inquiries, one-to-one,
// terms, privacy; the close button sits over the frame's top-right corner.
TEST(ServicePopup, SixButtonsInAColumnAroundTheCentreLine)
{
    PopupTestEnvironment env{PopupTestEnvironment::Pixels::Unread};
    const PopupHandle handle = PopupManager::GetInstance()->OpenPopup(kPopupService, 24, "");
    const PopupListing popup = *PopupInspector::Find(handle);
    const int order[] = {62, 114, 116, 68, 66, 111};
    for (int i = 0; i < 6; ++i) {
        const VtRect rect = popup.ButtonRect(order[i]);
        SCOPED_TRACE(order[i]);
        EXPECT_DOUBLE_EQ(400.0 - PopupSheet::kServiceButtonWidth / 2, rect.x);
        EXPECT_DOUBLE_EQ(PopupSheet::kServiceButtonWidth, rect.width);
        EXPECT_DOUBLE_EQ(PopupSheet::kServiceButtonHeight, rect.height);
        if (i > 0) {
            EXPECT_DOUBLE_EQ(10.0, rect.y - (popup.ButtonRect(order[i - 1]).y + rect.height));
        }
        EXPECT_EQ(i < 3, rect.y + rect.height <= 240.0);
        EXPECT_EQ(i >= 3, rect.y >= 240.0);
    }
    EXPECT_DOUBLE_EQ(240.0 - 10.0, popup.ButtonRect(116).y + PopupSheet::kServiceButtonHeight);
    EXPECT_DOUBLE_EQ(240.0, popup.ButtonRect(68).y);
    const VtRect close = popup.ButtonRect(104);
    EXPECT_DOUBLE_EQ(kFrameLeft + PopupSheet::kServiceWidth - PopupSheet::kCloseSize + 5, close.x);
    EXPECT_DOUBLE_EQ(kFrameTop - 25, close.y);
}

// The frame is drawn where its rectangle is: its colour fills the margin beside the column.
TEST(ServicePopup, FrameIsDrawnOnItsRectangle)
{
    PopupTestEnvironment env;
    PopupManager::GetInstance()->OpenPopup(kPopupService, 24, "");
    env.PassOpening();
    env.Draw();
    const testsupport::Rgba frame{PopupSheet::kServiceColour.r, PopupSheet::kServiceColour.g,
                                  PopupSheet::kServiceColour.b, 255};
    EXPECT_TRUE(testsupport::InkRow::Near(frame, env.Gl().LogicalPixelAt(kFrameLeft + 5, 240)));
    EXPECT_TRUE(testsupport::InkRow::Near(frame, env.Gl().LogicalPixelAt(kFrameLeft + PopupSheet::kServiceWidth - 5,
                                                                         kFrameTop + PopupSheet::kServiceHeight - 5)));
    EXPECT_FALSE(testsupport::InkRow::Near(frame, env.Gl().LogicalPixelAt(kFrameLeft - 5, 240)));
}

// A click is reported by id and consumed by its reader.
TEST(ServicePopup, ClicksAreReportedById)
{
    PopupTestEnvironment env{PopupTestEnvironment::Pixels::Unread};
    const PopupHandle handle = PopupManager::GetInstance()->OpenPopup(kPopupService, 24, "");
    env.PassOpening();
    const VtRect terms = PopupInspector::Find(handle)->ButtonRect(66);
    env.Tap(VtPoint::Make(terms.x + 10, terms.y + 10));
    EXPECT_FALSE(PopupManager::GetInstance()->IsButtonClicked(handle, 62));
    EXPECT_TRUE(PopupManager::GetInstance()->IsButtonClicked(handle, 66));
    EXPECT_FALSE(PopupManager::GetInstance()->IsButtonClicked(handle, 66));
}

} // namespace
