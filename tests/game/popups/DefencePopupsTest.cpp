// The defence-mode popups: the step-skip list and its confirmation, the ranking board's
// closing (with last week's congratulation), its data hand-over, and the ranked player's
// detail card.

#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/popups/defence/PopupDefenceLevelSkip.h"
#include "game/popups/defence/PopupDefenceModeInfo.h"
#include "game/popups/defence/PopupDefenceRankUserDetail.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"
#include "tests/support/sprites/SocialCardSpriteFixtures.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::PopupTestEnvironment;

// Opens each popup through the popup manager, lets its opening pass, then hands it data and plays
// taps at screen positions, followed by frames in which the popup reacts. Results are read from
// the popup itself while it exists, or through its handle where the popup may already be gone.
// Sprites and texts have to be written and loaded before a popup is opened, which SetUp does. The
// formatting and price rules are static functions and are tested without opening anything.
class DefencePopups : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::PopupSpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::SocialCardSpriteFixtures::Write(env.Bundle()));
        testsupport::TextTableWriter()
            .Add("popupsocial_05", "You finished %d%% last week")
            .Add("ranking", "Rank %d")
            .Add("ranking_grade", "Rank %d, grade %d")
            .Add("person", "%d players")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
    }

    // Returns the popup as its concrete type for direct calls. The handle is optional and serves
    // tests that must ask later whether the popup still exists, when the pointer may no longer be
    // used.
    template <class T> T* Open(int type, int param, PopupHandle* handle = nullptr)
    {
        const PopupHandle opened = PopupManager::GetInstance()->OpenPopup(type, param, "");
        if (handle)
            *handle = opened;
        T* popup = PopupManager::GetInstance()->FindPopupAs<T>(opened, type);
        env.PassOpening();
        return popup;
    }

    PopupDefenceLevelSkip* OpenSkipList()
    {
        PopupDefenceLevelSkip* list = Open<PopupDefenceLevelSkip>(kPopupDefenceLevelSkip, 24);
        if (!list)
            return nullptr;
        DefenceSkipOption options[DefenceSkipOption::kCount];
        // The third record is off and the fourth is on, so the number of enabled records, three,
        // differs from the position of the last enabled one.
        const bool enabled[] = {true, true, false, true, false};
        // The last two values are the blue and the leaf price. Option 1 has no leaf price and so
        // costs 101 blue, while option 0 costs 5 leaf and option 2 costs 7.
        for (int i = 0; i < DefenceSkipOption::kCount; ++i)
            options[i] = DefenceSkipOption{enabled[i], 10 * (i + 1), 100 + i, i == 1 ? 0 : 5 + i};
        list->CreateButtons(options);
        return list;
    }

    // Current rank and grade stay fixed. The arguments are the two values that decide on the
    // congratulation when the board closes.
    static DefenceRankInfo Board(bool lastWeek, int previousRank)
    {
        DefenceRankInfo info;
        info.lastWeek = lastWeek;
        info.participants = 120;
        info.rank = 7;
        info.grade = 4;
        info.previousRank = previousRank;
        info.previousGrade = 1;
        std::strcpy(info.notice, "Double rewards this week");
        // Gives the first row a pet, so that the board has a pet sprite to prepare.
        info.rows[0].pet = 3;
        info.rows[0].petLevel = 2;
        return info;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            env.Frame();
    }

    PopupTestEnvironment env{PopupTestEnvironment::Pixels::Unread};
};

TEST_F(DefencePopups, EnabledOptionsAreCountedAndButtonsMadeFromTheFirstOn)
{
    PopupDefenceLevelSkip* list = OpenSkipList();
    ASSERT_NE(nullptr, list);
    // Counts the enabled records, but the buttons are then made for the indexes below that count.
    // Options 0, 1 and 2 get one, whatever their own flags say.
    EXPECT_EQ(3, list->GetOptionCount());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("option " + std::to_string(i));
        ASSERT_NE(nullptr, list->GetOptionButton(i));
        const VtRect rect = list->GetOptionButton(i)->GetRect();
        EXPECT_DOUBLE_EQ(400 + 63, rect.x);
        // Rows are 58 high and the block is centred in the space of five rows: each missing row
        // moves it down by 29. With three rows the offset is 145 - 87 = 58, so the buttons start
        // at 158, 216 and 274.
        EXPECT_DOUBLE_EQ(240 - 140 + 58 * i + (145 - 29 * 3), rect.y);
    }
    EXPECT_EQ(nullptr, list->GetOptionButton(3)) << "the fourth record is enabled but past the count";
    EXPECT_EQ(nullptr, list->GetOptionButton(4));
}

TEST_F(DefencePopups, AnOptionShowsItsLeafPriceOrElseItsBluePrice)
{
    struct Case {
        int bluePrice, leafPrice, amount, icon;
    };
    // A leaf price other than zero wins even if a blue price is set, so 300 and 25 give 25 leaf.
    // With both at zero the option shows 0 with the blue icon.
    const Case cases[] = {
        {300, 0, 300, PopupDefenceLevelSkip::kBlueIcon},
        {300, 25, 25, PopupDefenceLevelSkip::kLeafIcon},
        {0, 0, 0, PopupDefenceLevelSkip::kBlueIcon},
    };
    for (const Case& c : cases) {
        const PopupDefenceLevelSkip::Price price = PopupDefenceLevelSkip::PriceOf({true, 1, c.bluePrice, c.leafPrice});
        EXPECT_EQ(c.amount, price.amount) << "blue " << c.bluePrice << ", leaf " << c.leafPrice;
        EXPECT_EQ(c.icon, price.icon);
    }
}

// The close area leaves the confirmation for the list without a result, and closes the
// list with 100, reported once.
TEST_F(DefencePopups, TheCloseAreaBacksOutOfTheConfirmationAndClosesTheList)
{
    PopupDefenceLevelSkip* list = OpenSkipList();
    ASSERT_NE(nullptr, list);
    // Taken once, because the same spot serves both steps: the first tap leaves the confirmation
    // and the second closes the list.
    const VtPoint close = Centre(list->GetCloseRect());
    env.Tap(Centre(list->GetOptionButton(1)->GetRect()));
    env.Frame();
    EXPECT_TRUE(list->IsConfirming());
    EXPECT_EQ(-1, list->TakeResult()) << "nothing while confirming";
    env.Tap(close);
    env.Frame();
    EXPECT_FALSE(list->IsConfirming());
    EXPECT_TRUE(list->IsRunning());
    // Minus one means there is no result yet. A caller that polls each frame must not take the
    // return to the list for a choice.
    EXPECT_EQ(-1, list->TakeResult()) << "backing out chooses nothing";

    env.Tap(close);
    env.Frame();
    EXPECT_FALSE(list->IsRunning());
    EXPECT_EQ(PopupDefenceLevelSkip::kClosedResult, list->TakeResult());
    EXPECT_EQ(-1, list->TakeResult()) << "reported once";
}

// The result is the index of the option, not its step or price, and it appears only after the
// second tap, on the confirm button.
TEST_F(DefencePopups, TheConfirmButtonReportsTheChosenOption)
{
    PopupDefenceLevelSkip* list = OpenSkipList();
    ASSERT_NE(nullptr, list);
    env.Tap(Centre(list->GetOptionButton(2)->GetRect()));
    env.Frame();
    ASSERT_TRUE(list->IsConfirming());
    env.Tap(Centre(list->GetConfirmButton()->GetRect()));
    env.Frame();
    EXPECT_FALSE(list->IsRunning());
    EXPECT_EQ(2, list->TakeResult());
}

// Only last week's board after a top three finish congratulates before it finishes.
TEST_F(DefencePopups, ClosingTheBoardCongratulatesOnlyLastWeeksTopThree)
{
    struct Case {
        bool lastWeek;
        int previousRank;
        bool congratulated;
    };
    // Ranks 1 to 3 on last week's board qualify. Rank 4 just misses, 0 must not pass as better
    // than 1, and rank 2 does not count on this week's board.
    const Case cases[] = {{true, 2, true}, {true, 4, false}, {true, 0, false}, {false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lastWeek ? "last week" : "this week") + ", previous rank " +
                     std::to_string(c.previousRank));
        PopupHandle handle = -1;
        auto* board = Open<PopupDefenceModeInfo>(kPopupDefenceModeInfo, 0, &handle);
        ASSERT_NE(nullptr, board);
        board->SetInfo(Board(c.lastWeek, c.previousRank));
        // A point in the close button at the board's upper right, at 767, 82.
        env.Tap(VtPoint::Make(400 + 337 + 30, 260 - 208 + 30));
        env.Frame();
        if (!c.congratulated) {
            // Looked up by handle, since the board may no longer be there to be asked.
            EXPECT_EQ(nullptr, PopupManager::GetInstance()->FindPopup(handle)) << "closed at once";
            EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
            continue;
        }
        ASSERT_NE(nullptr, PopupManager::GetInstance()->FindPopup(handle));
        // The board hides but stays open behind the message, because it still has to finish once
        // the message is answered.
        EXPECT_FALSE(board->IsDrawing());
        const std::optional<PopupListing> message = PopupInspector::Find(board->GetMessageHandle());
        ASSERT_TRUE(message);
        EXPECT_EQ(kPopupTextField, message->type);
        EXPECT_EQ("You finished 2% last week", message->text);
        // Sixty frames without input show that the message does not run out by itself.
        Frames(60);
        EXPECT_NE(nullptr, PopupManager::GetInstance()->FindPopup(handle)) << "waits for the button";
        ASSERT_TRUE(PopupInspector::ClickButton(message->handle, 11));
        // The message and the board do not need to go in the same frame, so two are given before
        // the count is checked. The next case then starts with no popup open.
        env.Frame();
        env.Frame();
        EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    }
}

TEST_F(DefencePopups, ASecondHandOverReplacesTheDataButKeepsThePreparedParts)
{
    auto* board = Open<PopupDefenceModeInfo>(kPopupDefenceModeInfo, 0);
    ASSERT_NE(nullptr, board);
    board->SetInfo(Board(false, 1));
    // The addresses are kept to compare later: equal pointers mean that the parts were not made a
    // second time.
    StringUnit* notice = board->GetNoticeUnit();
    SpriteDataManager* pet = board->GetPetSprite();
    ASSERT_NE(nullptr, notice);
    // Differs from the first data in week, previous rank, notice and pet, so both the replaced
    // values and the parts that might have been rebuilt are covered.
    DefenceRankInfo second = Board(true, 5);
    std::strcpy(second.notice, "Another notice");
    second.rows[0].pet = 9;
    board->SetInfo(second);
    EXPECT_TRUE(board->GetInfo().lastWeek);
    EXPECT_EQ(5, board->GetInfo().previousRank);
    EXPECT_EQ(notice, board->GetNoticeUnit());
    EXPECT_EQ(pet, board->GetPetSprite());
}

// Ranks 1 to 3 stand alone and rank 4 onwards adds the grade. Rank 0 is outside the top three as
// well and takes the longer form.
TEST_F(DefencePopups, RankingLinesNameTheGradeBelowTheTopThree)
{
    EXPECT_EQ("Rank 3", PopupDefenceModeInfo::RankingLine(3, 9));
    EXPECT_EQ("Rank 4, grade 9", PopupDefenceModeInfo::RankingLine(4, 9));
    EXPECT_EQ("Rank 0, grade 0", PopupDefenceModeInfo::RankingLine(0, 0));
}

TEST_F(DefencePopups, NumbersAreGroupedByThousandsWithTheSignAfter)
{
    struct Case {
        int value;
        const char* text;
    };
    // Covers the change from three to four digits and the smallest int. That one is written as a
    // subtraction because 2147483648 does not fit an int, and for the same reason its magnitude
    // cannot be had by negating it as an int.
    const Case cases[] = {{0, "0"},          {999, "999"},
                          {1000, "1,000"},   {1234567, "1,234,567"},
                          {-1234, "1,234-"}, {-2147483647 - 1, "2,147,483,648-"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.text, PopupDefenceRankUserDetail::FormatNumber(c.value)) << c.value;
}

TEST_F(DefencePopups, TheDetailCardKeepsItsFirstRowAndEndsAQuarterSecondAfterOk)
{
    auto* card = Open<PopupDefenceRankUserDetail>(kPopupDefenceRankUserDetail, 24);
    ASSERT_NE(nullptr, card);
    SocialRow first, second;
    // A null row is accepted and leaves the card without a user, so the next row still counts as
    // the first.
    card->SetUser(nullptr);
    EXPECT_EQ(nullptr, card->GetUser());
    card->SetUser(&first);
    card->SetUser(&second);
    // Compared by address: the card refers to the caller's row, and the later call does not
    // replace it.
    EXPECT_EQ(&first, card->GetUser());

    env.Tap(VtPoint::Make(400, 240 + 130 + 35));
    // The quarter second ends between the tenth and the twentieth frame after the tap, so the card
    // is checked on both sides of it.
    Frames(10);
    EXPECT_TRUE(card->IsRunning());
    Frames(10);
    EXPECT_FALSE(card->IsRunning());
}

} // namespace
