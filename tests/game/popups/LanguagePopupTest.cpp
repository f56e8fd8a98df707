#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/popups/PopupLanguage.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::PopupSheet;
using testsupport::PopupTestEnvironment;

PopupListing OpenLanguagePopup()
{
    const PopupHandle handle = PopupManager::GetInstance()->OpenPopup(kPopupLanguage, 24, "");
    return *PopupInspector::Find(handle);
}

// The four languages stand in one row, each 1.2 button widths after the previous one, in
// the order English, Italian, French, German; the close button comes only once a language
// has been chosen.
TEST(LanguagePopup, FourButtonsInARowAndCloseOnlyAfterAChoice)
{
    PopupTestEnvironment env{PopupTestEnvironment::Pixels::Unread};
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "first launch");
        UserDataManager::GetInstance()->SetLanguageChosen(chosen);
        const PopupListing popup = OpenLanguagePopup();
        const std::vector<int> languages = {52, 127, 129, 131};
        const std::vector<int> ascending =
            chosen ? std::vector<int>{52, 104, 127, 129, 131} : std::vector<int>{52, 127, 129, 131};
        EXPECT_EQ(ascending, popup.ButtonIds());
        const VtRect first = popup.ButtonRect(52);
        EXPECT_DOUBLE_EQ(800.0 / 5, first.x);
        EXPECT_DOUBLE_EQ(PopupSheet::kLanguageButtonWidth, first.width);
        for (size_t i = 1; i < languages.size(); ++i) {
            const VtRect rect = popup.ButtonRect(languages[i]);
            EXPECT_DOUBLE_EQ(first.x + 1.2 * PopupSheet::kLanguageButtonWidth * i, rect.x) << languages[i];
            EXPECT_DOUBLE_EQ(first.y, rect.y);
        }
        PopupManager::GetInstance()->CloseAll();
    }
}

// The row of languages stands inside the popup's frame, about the screen's centre, as a
// new player first sees it.
TEST(LanguagePopup, TheRowStandsInsideTheFrameAboutTheScreensCentre)
{
    PopupTestEnvironment env{PopupTestEnvironment::Pixels::Unread};
    UserDataManager::GetInstance()->SetLanguageChosen(false);
    const PopupHandle handle = PopupManager::GetInstance()->OpenPopup(kPopupLanguage, 24, "");
    // The frame is drawn about the popup's point.
    const VtRect at = PopupManager::GetInstance()->FindPopup(handle)->GetFrameRect();
    const VtRect frame = VtRect::Make(at.x - at.width / 2, at.y - at.height / 2, at.width, at.height);
    const PopupListing popup = *PopupInspector::Find(handle);
    const VtRect first = popup.ButtonRect(52);
    const VtRect last = popup.ButtonRect(131);
    for (int id : popup.ButtonIds()) {
        const VtRect button = popup.ButtonRect(id);
        EXPECT_GE(button.x, frame.x) << id;
        EXPECT_LE(button.x + button.width, frame.x + frame.width) << id;
        EXPECT_GE(button.y, frame.y) << id;
        EXPECT_LE(button.y + button.height, frame.y + frame.height) << id;
    }
    EXPECT_NEAR(800.0 / 2, (first.x + last.x + last.width) / 2, 0.02 * 800);
}

} // namespace
