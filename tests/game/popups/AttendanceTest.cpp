/*
 * Opens the seven-day attendance card at chosen day counts, runs it to a given time and reads the
 * centre pixel of each day to tell which symbol is on top. The sprite fixtures give each card
 * symbol its own colour, so a pixel can be turned back into a symbol number. The tests share an
 * elapsed clock that has to be set to zero whenever another card is opened. Rewards and the OK
 * button are checked through the card's own state.
 */
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/popups/PopupAttendance.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

using testsupport::BoxColor;
using testsupport::PopupTestEnvironment;
using testsupport::UiSpriteFixtures;

// The faces of the seven days use symbols 1 to 14, two for each day, and the stamp is the next
// one.
constexpr int kStampSymbol = 15;
// Day positions around the screen centre.
constexpr double kDayX[] = {-154.5, -51.5, 51.5, 154.5, -103.0, 0.0, 103.0};
// Days 0 to 3 form the upper row and days 4 to 6 the lower one. The index matches kDayX.
constexpr double kDayY[] = {-61.0, -61.0, -61.0, -61.0, 22.0, 22.0, 22.0};

class Attendance : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(UiSpriteFixtures::Write(env.Bundle())); }

    // Sets the day count before any frame runs, so the card's first frame already uses it. Returns
    // null if the card did not open.
    PopupAttendance* Open(int dayCount)
    {
        const PopupHandle handle = PopupManager::GetInstance()->OpenPopup(kPopupAttendance, 24, "");
        auto* card = PopupManager::GetInstance()->FindPopupAs<PopupAttendance>(handle, kPopupAttendance);
        if (card)
            card->SetDay(dayCount);
        return card;
    }

    // Runs the card to `seconds` after it opened and draws it.
    void DrawAt(double seconds)
    {
        // The time is absolute, counted from opening. Calling with 1.2 and then 2.1 runs only the
        // 0.9 s between them, and a time already passed just draws again.
        while (elapsed < seconds) {
            env.Frame();
            elapsed += PopupTestEnvironment::kFrameSeconds;
        }
        env.Draw();
    }

    // Which symbol of the card sheet shows at the centre of a day.
    int SymbolAtDay(int day)
    {
        // Only the topmost symbol can be read: once a day is stamped, the stamp hides its face. A
        // colour within 4 of a symbol on each channel counts as a match, and -1 means that no
        // symbol matched.
        const testsupport::Rgba pixel = env.Gl().LogicalPixelAt(kCentreX + kDayX[day], kCentreY + kDayY[day]);
        for (int symbol = 0; symbol < UiSpriteFixtures::kCardSymbols; ++symbol) {
            const BoxColor colour = UiSpriteFixtures::CardColor(symbol);
            if (std::abs(pixel.r - colour.r) <= 4 && std::abs(pixel.g - colour.g) <= 4 &&
                std::abs(pixel.b - colour.b) <= 4)
                return symbol;
        }
        return -1;
    }

    // The days showing the stamp.
    std::set<int> StampedDays()
    {
        std::set<int> days;
        for (int day = 0; day < PopupAttendance::kDays; ++day)
            if (SymbolAtDay(day) == kStampSymbol)
                days.insert(day);
        return days;
    }

    PopupTestEnvironment env;
    double elapsed = 0.0;
};

// Attended days show face 2i + 2, the others 2i + 1; earlier days are stamped from the
// start and today's stamp comes at 1.5 s.
TEST_F(Attendance, DayCountsStampTheirDaysAndTodayLater)
{
    struct Case {
        int dayCount;
        std::set<int> before;
        std::set<int> after;
    };
    // The two ends of the week: on day 1 there are no earlier stamps, and on day 7 there is no
    // tomorrow.
    const Case cases[] = {
        {1, {}, {0}},
        {7, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day count " + std::to_string(c.dayCount));
        elapsed = 0.0;
        ASSERT_NE(nullptr, Open(c.dayCount));
        // The two draws lie on either side of the 1.5 s stamp.
        DrawAt(1.2);
        EXPECT_EQ(c.before, StampedDays());
        const int today = c.dayCount - 1;
        // Today's face has to be read before its stamp covers it. With a count of 1 today is index
        // 0 and shows face 2, while tomorrow is index 1 and shows face 3.
        EXPECT_EQ(2 * today + 2, SymbolAtDay(today)) << "today's face, attended";
        if (c.dayCount < PopupAttendance::kDays) {
            EXPECT_EQ(2 * c.dayCount + 1, SymbolAtDay(c.dayCount)) << "tomorrow's face";
        }
        DrawAt(2.1);
        EXPECT_EQ(c.after, StampedDays());
        // The next case needs a screen without this card, or its pixels could come from the wrong
        // one.
        PopupManager::GetInstance()->CloseAll();
    }
}

// Counts outside 1..7 never index past the seven days (the sanitizer run shows it).
TEST_F(Attendance, DayCountsOutsideTheWeekDrawWithinIt)
{
    PopupAttendance* none = Open(0);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->GetDayCount());
    DrawAt(2.1);
    EXPECT_TRUE(StampedDays().empty());
    // Day 0 shows face 2 * 0 + 1, the face for a day not attended.
    EXPECT_EQ(1, SymbolAtDay(0)) << "no day attended";
    PopupManager::GetInstance()->CloseAll();

    elapsed = 0.0;
    PopupAttendance* past = Open(9);
    ASSERT_NE(nullptr, past);
    // A count of 9 is cut to 7, so every day is stamped, just as for a full week.
    EXPECT_EQ(PopupAttendance::kDays, past->GetDayCount());
    DrawAt(2.1);
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6}), StampedDays());
}

TEST_F(Attendance, RewardsOutsideTheWeekOrOfUnknownTypeChangeNothing)
{
    PopupAttendance* card = Open(3);
    ASSERT_NE(nullptr, card);
    // The arguments are day index, amount and reward type. Types 0, 1 and 2 select the blue, gold
    // and berry icons.
    card->SetReward(0, 10, 0);
    card->SetReward(1, 20, 1);
    card->SetReward(2, 30, 2);
    card->SetReward(3, 40, 5);
    // Valid indexes are 0 to 6, so 7 and -1 fall just outside at either end.
    card->SetReward(7, 50, 0);
    card->SetReward(-1, 60, 0);
    EXPECT_EQ(PopupAttendance::kBlueIcon, card->GetRewardIcon(0));
    EXPECT_EQ(PopupAttendance::kGoldIcon, card->GetRewardIcon(1));
    EXPECT_EQ(PopupAttendance::kBerryIcon, card->GetRewardIcon(2));
    EXPECT_DOUBLE_EQ(30.0, card->GetRewardAmount(2));
    EXPECT_EQ(PopupAttendance::kGoldIcon, card->GetRewardIcon(3)) << "type 5 keeps the default icon";
    // The default icon is also gold, so the icon alone would not show that type 5 was ignored. The
    // amount staying at 0 does.
    EXPECT_DOUBLE_EQ(0.0, card->GetRewardAmount(3));
    EXPECT_DOUBLE_EQ(0.0, card->GetRewardAmount(6)) << "day 7 is past the week";
}

TEST_F(Attendance, OkEndsTheCardForItsOwner)
{
    PopupAttendance* card = Open(2);
    ASSERT_NE(nullptr, card);
    DrawAt(2.1);
    // The card does not end by itself after the last stamp; it waits for the tap.
    EXPECT_TRUE(card->IsActive());
    env.Tap(VtPoint::Make(kCentreX, kCentreY + 155));
    EXPECT_FALSE(card->IsActive());
    env.Draw();
    EXPECT_EQ(-1, SymbolAtDay(0)) << "an ended card draws nothing";
}

} // namespace
