// The daily-mission board popup on the loopback game server: its claims one at a time,
// the bingo line overlays, the reveal of a new day, the error path and the minutes of
// kind 3, read back from the offscreen screen. The test takes the board's replies and
// offers them to the daily missions the way the popup's opener does.

#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/missions/PopupDailyMission.h"
#include "port/core/Settings.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/DailyMissionReplies.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/DailyMissionFiles.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::BoxColor;
using testsupport::DailyMissionFiles;
using testsupport::DailyMissionReplies;
using testsupport::DailyProgress;
using testsupport::PopupSpriteFixtures;
using testsupport::Rgba;
using testsupport::UiSpriteFixtures;

// Sheet colours can shift a little when drawn, so each channel may differ by up to 4.
bool Near(const Rgba& pixel, const BoxColor& colour)
{
    return std::abs(pixel.r - colour.r) <= 4 && std::abs(pixel.g - colour.g) <= 4 && std::abs(pixel.b - colour.b) <= 4;
}

// Tests prepare saved progress with LoadBoard, queue the server's replies, open the popup and then
// run frames. The popup, the daily missions and the request queue only meet in Frame, which plays
// the part of the opener.
class DailyMissionPopup : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Sprites, texts and mission tables are all files, so they are written before anything
        // that reads them is started.
        ASSERT_TRUE(PopupSpriteFixtures::Write(env.Bundle()));
        testsupport::TextTableWriter()
            .Add("odm_board_desc", "Today's board")
            .Add("odm_refused", "Not today.")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        DailyMissionFiles tables = DailyMissionFiles::StandardBoard();
        // Mission 301 is of kind 3 and is added for the test of minutes. LoadBoard does not use
        // it.
        tables.Add(testsupport::DailyMission{301, 3, 0, 1, 10, 600});
        std::string error;
        ASSERT_TRUE(tables.WriteInto(env.SaveFolder(), &error)) << error;
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
    }

    // The board of day 7 (missions 101-109, goal 5) with the given slots at their goal.
    void LoadBoard(const std::vector<int>& atGoal)
    {
        // Progress goes to the save folder first and is then read back by Initialize, so the
        // missions start as they would from a saved game.
        DailyProgress progress;
        progress.dayNumber = 7;
        progress.dayStamp = 5;
        // Slot i carries mission 101 + i, so slot 4 has mission 105. All slots start with no
        // progress.
        for (int i = 0; i < 9; ++i)
            progress.slots[i] = {0, 101 + i, 0};
        // A progress of 5 equals the goal, which makes the slot claimable once the board has been
        // confirmed.
        for (int slot : atGoal)
            progress.slots[slot].progress = 5;
        for (int j = 0; j < 4; ++j)
            progress.lines[j].rewardId = 1 + j;
        ASSERT_TRUE(DailyMissionFiles::WriteProgress(env.SaveFolder(), progress));
        // Initialize has to follow the write, since the daily missions would otherwise keep what
        // an earlier test loaded.
        Daily()->Initialize();
    }

    // Returns null when the popup could not be opened. A popup that was found must also know the
    // handle it was opened with.
    PopupDailyMission* Open()
    {
        const PopupHandle handle = PopupManager::GetInstance()->OpenPopup(kPopupDailyMission, 24, "");
        PopupDailyMission* popup =
            PopupManager::GetInstance()->FindPopupAs<PopupDailyMission>(handle, kPopupDailyMission);
        if (popup) {
            EXPECT_EQ(handle, popup->GetHandle());
        }
        return popup;
    }

    // One frame of the opener: popups update and draw, then the board's replies are offered.
    void Frame()
    {
        // Popups update before replies are handed over, so a popup reacts to a reply in the
        // following frame at the earliest.
        env.Frame();
        RXHttp* http = RXHttp::GetInstance();
        // At most one reply of each kind is taken in a frame. Taking it removes it from the queue,
        // so nobody else handles it again.
        for (int id : {HP_ONEDAY_INIT, HP_ONEDAY_SLOT_COMPLETE, HP_ONEDAY_REWARD}) {
            if (RXHttpRequest* reply = http->TakeResponseById(id)) {
                Daily()->HandleResponse(reply);
                // The hook runs after the missions have processed the reply, so it sees their new
                // state, but before the popup has had another update.
                if (onReply)
                    onReply(id);
            }
        }
    }

    // Replies arrive over a real socket, so tests wait for a condition and not for a number of
    // frames. The result must be asserted, because false means that the wait ran out.
    bool FramesUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] { Frame(); });
    }

    // Counts the requests the server has recorded for one script.
    int RequestsOf(const std::string& script) const
    {
        int count = 0;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            count += request.script == script;
        return count;
    }

    // The fixture sprites give each board frame a colour of its own, so one pixel is enough to
    // tell which frame is drawn there.
    bool ShowsBoardFrame(int frame, double x, double y)
    {
        return Near(env.PixelAt(x, y), PopupSpriteFixtures::BoardColor(frame));
    }

    // Whether the overlay of the frame showed in each of `frames` frames.
    std::vector<bool> OverlaySeen(int overlayFrame, int frames)
    {
        // The sample lies 6 pixels inside the overlay's corner, away from its blended edge.
        double left = 0, top = 0;
        PopupSpriteFixtures::OverlayCorner(overlayFrame, kCentreX, kCentreY, &left, &top);
        std::vector<bool> seen;
        // One entry is kept for each frame: a steady overlay gives only true, a hidden one only
        // false, and a blinking one a mixture.
        for (int i = 0; i < frames; ++i) {
            Frame();
            seen.push_back(ShowsBoardFrame(overlayFrame, left + 6, top + 6));
        }
        return seen;
    }

    testsupport::LobbyTestEnvironment env;
    testsupport::FakeServer server;
    // Empty unless a test sets it, and then called with the request id of each reply.
    std::function<void(int)> onReply;
};

TEST_F(DailyMissionPopup, ClaimsEachClaimableCellAfterThePreviousReply)
{
    // Two cells far apart are at their goal, so there are exactly two claims to put in order.
    LoadBoard({1, 4});
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply({}));
    // The mask in the reply lists all cells received so far. Cell 1 alone is 0x2, and cells 1 and
    // 4 together are 0x2 + 0x10 = 0x12. The mission numbers 102 and 105 follow from 101 plus the
    // slot.
    server.QueueReply("oneday_rewardslot", DailyMissionReplies::SlotReward(7, 0x2, 1, 102, 5, 5));
    server.QueueReply("oneday_rewardslot", DailyMissionReplies::SlotReward(7, 0x12, 4, 105, 5, 5));
    std::vector<int> claimsSentAtReply;
    onReply = [&](int id) {
        // Notes how many claims the server had received when each reply was handled. One at a time
        // gives 1 and then 2; sending both together would give 2 at the first reply.
        if (id == HP_ONEDAY_SLOT_COMPLETE)
            claimsSentAtReply.push_back(RequestsOf("oneday_rewardslot"));
    };
    PopupDailyMission* popup = Open();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(FramesUntil([&] { return claimsSentAtReply.size() == 2; }));
    EXPECT_EQ((std::vector<int>{1, 2}), claimsSentAtReply) << "the second claim went after the first reply";
    std::vector<std::string> claimed;
    for (const testsupport::FakeRequestRecord& request : server.Requests()) {
        if (request.script == "oneday_rewardslot")
            claimed.push_back(request.params.at("slotidx"));
    }
    // Claims go out in the order of the cells, lowest index first.
    EXPECT_EQ((std::vector<std::string>{"1", "4"}), claimed);
    EXPECT_EQ(OnedayMissionSlot::kReceived, Daily()->GetSlot(4)->state);

    // Both cells flip to the completed face with the stamp.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(PopupDailyMission::kIdle, popup->GetStep());
    // Cell 0 is centred 54 to the right of and 67 above the screen centre, and cells are 104
    // apart. Cell 1 is therefore one step to the right.
    const double cellX = kCentreX + 54 + 104, cellY = kCentreY - 67;
    // The face is sampled near its corner because the stamp covers the middle. Frame 43 is a
    // completed face, 42 one in progress and 100 the stamp.
    EXPECT_TRUE(ShowsBoardFrame(43, cellX - 35, cellY - 35)) << "cell 1 completed";
    EXPECT_TRUE(ShowsBoardFrame(100, cellX - 8, cellY - 8)) << "cell 1 stamped";
    EXPECT_TRUE(ShowsBoardFrame(42, cellX + 104 - 35, cellY - 35)) << "cell 2 in progress";
}

TEST_F(DailyMissionPopup, ALineCompletedByAClaimBlinksWhileEarlierLinesStaySteady)
{
    // Cell 5 is the last one missing from row 1, which consists of cells 3, 4 and 5.
    LoadBoard({5});
    DailyMissionReplies::Board board;
    // The bits 0x1F mark cells 0 to 4 as received, and line bit 0x1 marks row 0 as already
    // complete. The claim adds cell 5, so 0x1F + 0x20 = 0x3F.
    board.slotBits = 0x1F;
    board.lineBits = 0x1;
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply(board));
    server.QueueReply("oneday_rewardslot", DailyMissionReplies::SlotReward(7, 0x3F, 5, 106, 5, 5));
    PopupDailyMission* popup = Open();
    ASSERT_NE(nullptr, popup);
    // The slot changes as soon as the reply is handled, while the popup still has its own steps to
    // go through. Waiting for both makes sure the new line is on display.
    ASSERT_TRUE(FramesUntil([&] {
        return Daily()->GetSlot(5)->state == OnedayMissionSlot::kReceived &&
               popup->GetStep() == PopupDailyMission::kIdle;
    }));
    for (int i = 0; i < 30; ++i)
        Frame(); // past the opening bounce
    // Sixty frames are one second. The row overlays are frames 48, 49 and 50 from top to bottom.
    const std::vector<bool> rowZero = OverlaySeen(48, 60);
    EXPECT_EQ(std::vector<bool>(60, true), rowZero) << "row 0 was complete at opening";
    const std::vector<bool> rowOne = OverlaySeen(49, 60);
    // Two checks are needed: the first rules out an overlay that stays on, the second one that
    // never appears.
    EXPECT_NE(std::vector<bool>(60, true), rowOne) << "row 1 blinks";
    EXPECT_NE(std::vector<bool>(60, false), rowOne) << "row 1 blinks";
    EXPECT_EQ(std::vector<bool>(60, false), OverlaySeen(50, 60)) << "row 2 is not complete";
}

TEST_F(DailyMissionPopup, ANewDayIsRevealedAndTheSameDaySkipsTheReveal)
{
    LoadBoard({});
    DailyMissionReplies::Board board;
    // The saved board is from day 7, so a reply for day 8 counts as a new day and starts the
    // reveal.
    board.dayNumber = 8;
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply(board));
    PopupDailyMission* popup = Open();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(FramesUntil([&] { return popup->GetStep() != PopupDailyMission::kWaitingForBoard; }));
    EXPECT_EQ(PopupDailyMission::kRevealing, popup->GetStep());
    Frame();
    // Cell 8 is in the third column and third row, so it lies 2 * 104 = 208 from cell 0 in both
    // directions.
    const double lastCellX = kCentreX + 54 + 208, lastCellY = kCentreY - 67 + 208;
    EXPECT_TRUE(ShowsBoardFrame(44, lastCellX - 35, lastCellY - 35)) << "the last cell is still face down";
    // 2.5 s of game time: 150 frames.
    for (int i = 0; i < 200 && popup->GetStep() != PopupDailyMission::kIdle; ++i)
        Frame();
    EXPECT_EQ(PopupDailyMission::kIdle, popup->GetStep());
    Frame();
    EXPECT_TRUE(ShowsBoardFrame(42, lastCellX - 35, lastCellY - 35)) << "revealed";
    PopupManager::GetInstance()->CloseAll();

    // The missions took over day 8 from the first reply, so the same reply now describes a day
    // already known.
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply(board));
    popup = Open();
    ASSERT_NE(nullptr, popup);
    // Collects every step seen while waiting, so a reveal that had come and gone before the popup
    // became idle would still be noticed.
    std::set<int> steps;
    ASSERT_TRUE(FramesUntil([&] {
        steps.insert(popup->GetStep());
        return popup->GetStep() == PopupDailyMission::kIdle;
    }));
    EXPECT_EQ(0u, steps.count(PopupDailyMission::kRevealing));
}

// The reveal shows every cell and line up to the revealed count, the one at the count
// included: the first of each from the start, the last cell before the reveal ends.
TEST_F(DailyMissionPopup, TheRevealShowsTheCellAndTheLineAtTheRevealedCount)
{
    // Turns a cell index into a point near the upper left corner of its face. Index 5 is column 5
    // % 3 = 2 and row 5 / 3 = 1.
    const auto cellCorner = [](int index) {
        return VtPoint::Make(kCentreX + 54 + 104 * (index % 3) - 35, kCentreY - 67 + 104 * (index / 3) - 35);
    };
    // The four lines are stacked to the left of the board at uneven heights, so their positions
    // are listed and not calculated.
    const auto lineCorner = [](int index) {
        const double lineY[] = {-70, 3, 77, 151};
        return VtPoint::Make(kCentreX - 168 - 20, kCentreY + lineY[index] + 20);
    };
    const auto shows = [this](int frame, const VtPoint& at) { return ShowsBoardFrame(frame, at.x, at.y); };
    LoadBoard({});
    DailyMissionReplies::Board board;
    board.dayNumber = 8;
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply(board));
    PopupDailyMission* popup = Open();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(FramesUntil([&] { return popup->GetStep() != PopupDailyMission::kWaitingForBoard; }));
    ASSERT_EQ(PopupDailyMission::kRevealing, popup->GetStep());
    Frame();
    EXPECT_TRUE(shows(42, cellCorner(0))) << "the first cell is face up at once";
    EXPECT_TRUE(shows(44, cellCorner(1)));
    EXPECT_TRUE(shows(45, lineCorner(0))) << "the first line is shown at once";
    EXPECT_TRUE(shows(47, lineCorner(1)));

    bool lastCellUpWhileRevealing = false;
    for (int i = 0; i < 200 && popup->GetStep() == PopupDailyMission::kRevealing; ++i) {
        // The screen is read before the next frame runs, so the picture belongs to a moment when
        // the popup was still revealing. Seeing the last cell only after the step had changed
        // would not count.
        lastCellUpWhileRevealing = lastCellUpWhileRevealing || shows(42, cellCorner(8));
        Frame();
    }
    EXPECT_EQ(PopupDailyMission::kIdle, popup->GetStep());
    EXPECT_TRUE(lastCellUpWhileRevealing);
}

TEST_F(DailyMissionPopup, AnErrorBannerClosesThePopup)
{
    LoadBoard({});
    server.QueueReply("oneday_mission", DailyMissionReplies::Refusal(1, "odm_refused"));
    ASSERT_NE(nullptr, Open());
    // The popup has to leave by itself: nothing in this test closes it, and the wait ends when the
    // manager no longer finds one of its type.
    ASSERT_TRUE(
        FramesUntil([] { return PopupManager::GetInstance()->FindPopupByType(kPopupDailyMission) == nullptr; }));
    // The explanation outlives the popup in a banner of its own. The reply carries only a text
    // key, which the banner shows as the sentence from the table.
    const PopupBase* banner = PopupManager::GetInstance()->FindPopupByType(kPopupAutoText);
    ASSERT_NE(nullptr, banner);
    EXPECT_STREQ("Not today.", banner->GetText());
}

TEST_F(DailyMissionPopup, MinuteMissionsShowMinutes)
{
    DailyProgress progress;
    progress.dayNumber = 7;
    progress.dayStamp = 5;
    // Saved progress of 90 on a mission of kind 3 is one and a half minutes and is shown as 1,
    // because only whole minutes count.
    progress.slots[0] = {0, 301, 90};
    ASSERT_TRUE(DailyMissionFiles::WriteProgress(env.SaveFolder(), progress));
    Daily()->Initialize();
    DailyMissionReplies::Board board;
    // The board in the reply must name the same mission as the saved slot, so that the saved
    // progress belongs to what is shown.
    board.missionIds = {301};
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply(board));
    PopupDailyMission* popup = Open();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(FramesUntil([&] { return popup->GetStep() == PopupDailyMission::kIdle; }));
    Frame();
    // The glyphs of font 11 around the text line of cell 0.
    const double cellX = kCentreX + 54, textY = kCentreY - 67 + 15;
    // A glyph counts when it covers more than a few pixels (filtered edges blend neighbours).
    std::map<int, int> pixels;
    // Compares every pixel in a strip around the text line with the colours of the font's eleven
    // glyphs and counts the matches for each glyph.
    for (double y = textY - 12; y <= textY + 12; y += 1)
        for (double x = cellX - 45; x <= cellX + 45; x += 1)
            for (int glyph = 0; glyph <= 10; ++glyph)
                if (Near(env.PixelAt(x, y), UiSpriteFixtures::GlyphColor(11, glyph)))
                    ++pixels[glyph];
    // A blended edge can happen to look like another glyph's colour. Such chance matches stay
    // small, so a glyph needs more than 8 pixels to count as present.
    std::set<int> glyphs;
    for (const auto& glyph : pixels) {
        if (glyph.second > 8)
            glyphs.insert(glyph.first);
    }
    // Glyphs 0 and 1 are digits and glyph 10 is the slash. A progress shown as 90 would have added
    // glyph 9.
    EXPECT_EQ((std::set<int>{0, 1, 10}), glyphs) << "1/10";
}

} // namespace
