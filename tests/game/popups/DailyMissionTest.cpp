// The daily missions: progress reports against the board, the bingo lines and their
// rewards, the progress file and its damage, and the three exchanges on a loopback game
// server, whose replies the test offers the way the board's opener does.

#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "port/core/Settings.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/DailyMissionReplies.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/tables/DailyMissionFiles.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::DailyMissionFiles;
using testsupport::DailyMissionReplies;
using testsupport::DailyProgress;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::XmlReply;

// Drives the manager behind Daily() through files on disk and queued server replies, then reads
// its slots, lines, flags and popups. The base fixture writes the text and definition tables and
// initializes the manager; a test then usually writes a progress file and initializes again, as a
// restart would. The derived fixture adds a fake server and a pump that hands finished replies to
// the manager. The manager is shared between tests and between the cases of a loop, so each case
// loads its board first, and banners left open have to be closed before the next banner check.
constexpr int kInProgress = OnedayMissionSlot::kInProgress;
constexpr int kCompleted = OnedayMissionSlot::kCompleted;
// A completed slot has reached its goal but still waits for its claim. A received slot has been
// paid out, and this is the state the bingo tests build their lines from.
constexpr int kReceived = OnedayMissionSlot::kReceived;

// Missions of the test board, slot by slot; slot 8 stays empty.
const int kBoardMissions[9] = {201, 202, 203, 204, 205, 206, 207, 207, -1};

// Collects the text of the auto-text popups alone, so a wait indicator or another popup type that
// happens to be open does not disturb a comparison of banners.
std::vector<std::string> BannerTexts()
{
    std::vector<std::string> texts;
    for (const PopupListing& popup : PopupInspector::List()) {
        if (popup.type == kPopupAutoText)
            texts.push_back(popup.text);
    }
    return texts;
}

// Its env member is built before SetUp runs, which lets SetUp write into the bundle and save
// folders. As a base class member it also outlives the fake server of the derived fixture.
class DailyMission : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Banner titles are looked up by mission kind: odm_02 gives "Fighter" for mission 206,
        // which is of kind 2. The last two entries are the messages for a failed transfer and for
        // a refusal by the server.
        testsupport::TextTableWriter()
            .Add("odm_00", "Hunter")
            .Add("odm_02", "Fighter")
            .Add("odm_07", "Gambler")
            .Add("odm_08", "Companion")
            .Add("odm_desc", "Claim it on the board.")
            .Add("serv_msg_101", "The server cannot be reached.")
            .Add("odm_refused", "Not today.")
            .Write(env.Bundle(), "string_en.xml");
        // Has to follow the write, since the banner and error texts compared below come from this
        // table.
        TextScript::GetInstance()->Load(0);
        // The standard board brings the missions numbered from 101, which the exchange tests use.
        // The ones numbered from 201 are added for the progress tests.
        DailyMissionFiles tables = DailyMissionFiles::StandardBoard();
        // The first three values are the id, kind and sub-kind, and the last is the goal. Mission
        // 201 is therefore of kind 0 and sub-kind 3, and completes at 2. The type name is
        // qualified because plain DailyMission means the fixture in this scope.
        tables.Add(::testsupport::DailyMission{201, 0, 3, 1, 10, 2})
            .Add(::testsupport::DailyMission{202, 0, 15, 1, 10, 2})
            .Add(::testsupport::DailyMission{203, 6, 4, 1, 10, 3})
            .Add(::testsupport::DailyMission{204, 6, 9, 1, 10, 3})
            .Add(::testsupport::DailyMission{205, 8, 0, 1, 10, 1})
            .Add(::testsupport::DailyMission{206, 2, 1, 2, 20, 2})
            .Add(::testsupport::DailyMission{207, 7, 0, 3, 30, 2});
        std::string error;
        ASSERT_TRUE(tables.WriteInto(env.SaveFolder(), &error)) << error;
        Daily()->Initialize(); // the tables just written
    }

    // The test board from a progress file of day 5, refreshed on the 5th.
    static DailyProgress TestBoard()
    {
        DailyProgress progress;
        // The day number identifies the board and is what the server's reply is compared with. The
        // day stamp is the day of the month of the last refresh and decides whether the board is
        // due.
        progress.dayNumber = 5;
        progress.dayStamp = 5;
        for (int i = 0; i < 9; ++i)
            progress.slots[i].missionId = kBoardMissions[i];
        return progress;
    }

    // Acts as a restart with the given progress. Initialize reads the definition tables as well as
    // the progress file, so a test that rewrites the tables can also use this to bring them into
    // effect.
    void Load(const DailyProgress& progress)
    {
        ASSERT_TRUE(DailyMissionFiles::WriteProgress(env.SaveFolder(), progress));
        Daily()->Initialize();
    }

    // Returns the raw bytes rather than parsed values, so that a test can show that the file was
    // not touched at all, or that it is gone.
    std::string StoredFile() const { return DailyMissionFiles::ReadProgressBytes(env.SaveFolder()); }

    testsupport::LobbyTestEnvironment env{testsupport::LobbyTestEnvironment::Pixels::Unread};
};

// ---------------------------------------------------------------------------------------
// Progress

struct Report {
    int kind;
    // Minus one matches any sub-kind. For kind 0 this holds a unit number, which is translated to
    // a sub-kind before the match: unit 15 counts for sub-kind 3.
    int subKind;
    int amount;
};

// What one slot must hold after all reports of a case. Cases also list slots that must stay at
// zero, to show that a report did not spread too far.
struct SlotExpectation {
    int slot;
    int progress;
    int state;
};

TEST_F(DailyMission, ReportsAdvanceTheMatchingOpenMissions)
{
    struct Case {
        const char* name;
        bool coop;
        std::vector<Report> reports;
        std::vector<SlotExpectation> slots;
    };
    // Goals come from the fixture's table. Slot 5 holds mission 206 with goal 2, so a report of 5
    // leaves its progress at 2 and completes it. Slots 2 and 3 are both of kind 6 with sub-kinds 4
    // and 9, so a report for 4 moves slot 2 alone while -1 moves both. Slots 6 and 7 hold the same
    // mission and both count one report.
    const Case cases[] = {
        {"a kind-0 report for unit 15 counts for sub-kind 3, not 15",
         false,
         {{0, 15, 1}},
         {{0, 1, kInProgress}, {1, 0, kInProgress}}},
        {"sub-kind -1 matches every mission of its kind",
         false,
         {{6, -1, 1}},
         {{2, 1, kInProgress}, {3, 1, kInProgress}}},
        {"a definition's sub-kind is no wildcard", false, {{6, 4, 1}}, {{2, 1, kInProgress}, {3, 0, kInProgress}}},
        {"an overshoot stops at the goal", false, {{2, 1, 5}}, {{5, 2, kCompleted}}},
        {"a completed slot does not move again", false, {{2, 1, 2}, {2, 1, 1}}, {{5, 2, kCompleted}}},
        {"two slots of one kind both advance", false, {{7, -1, 1}}, {{6, 1, kInProgress}, {7, 1, kInProgress}}},
        {"kind 8 counts nothing without the co-op flag", false, {{8, -1, 1}}, {{4, 0, kInProgress}}},
        {"kind 8 counts with the co-op flag", true, {{8, -1, 1}}, {{4, 1, kCompleted}}},
        {"a kind no slot has changes nothing",
         false,
         {{3, -1, 1}, {9, -1, 1}},
         {{0, 0, kInProgress}, {2, 0, kInProgress}, {8, 0, kInProgress}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh load puts all slots back to open with no progress, so the reports of the
        // previous case do not add up with this one's.
        Load(TestBoard());
        // Set in each case, also to false, because the manager lives on between cases.
        Daily()->SetCoopFlag(c.coop);
        for (const Report& report : c.reports)
            Daily()->AddProgress(report.kind, report.subKind, report.amount);
        for (const SlotExpectation& expected : c.slots) {
            const OnedayMissionSlot* slot = Daily()->GetSlot(expected.slot);
            EXPECT_EQ(expected.progress, slot->progress) << "slot " << expected.slot;
            EXPECT_EQ(expected.state, slot->state) << "slot " << expected.slot;
        }
    }
}

TEST_F(DailyMission, ACompletionShowsItsBannerOnce)
{
    Load(TestBoard());
    Daily()->AddProgress(2, 1, 1);
    EXPECT_TRUE(BannerTexts().empty()) << "not at the goal yet";
    Daily()->AddProgress(2, 1, 1);
    // The banner joins the title of the mission's kind and the common description with a space.
    // Comparing the whole list also proves that there is exactly one.
    EXPECT_EQ(std::vector<std::string>{"Fighter Claim it on the board."}, BannerTexts());
    // The first banner would otherwise still be listed, and the next check could not tell it from
    // a second one.
    PopupManager::GetInstance()->CloseAll();
    Daily()->AddProgress(2, 1, 1);
    EXPECT_TRUE(BannerTexts().empty()) << "the completed slot shows nothing again";
}

// After a restart a completed slot that was not claimed is open again until the board's
// reply checks it; a report in between completes it again.
TEST_F(DailyMission, AReloadedBoardHasEverySlotOpen)
{
    Load(TestBoard());
    // One report of 2 takes slot 5 from 0 straight to its goal, so the slot is completed when the
    // file is saved.
    Daily()->AddProgress(2, 1, 2);
    ASSERT_TRUE(Daily()->FileSave());
    Daily()->Initialize();
    // Progress and mission come back from the file but the completed state does not, which leaves
    // the slot open with its progress already at the goal.
    EXPECT_EQ(kInProgress, Daily()->GetSlot(5)->state);
    EXPECT_EQ(2, Daily()->GetSlot(5)->progress);
    EXPECT_EQ(206, Daily()->GetSlot(5)->missionId);
    PopupManager::GetInstance()->CloseAll();
    // The slot stands at 2 of 2, so this report cannot raise the progress. It still runs the goal
    // check, which completes the slot and shows a new banner.
    Daily()->AddProgress(2, 1, 1);
    EXPECT_EQ(kCompleted, Daily()->GetSlot(5)->state);
    EXPECT_EQ(2, Daily()->GetSlot(5)->progress);
    EXPECT_EQ(1u, BannerTexts().size());
}

// ---------------------------------------------------------------------------------------
// Bingo

TEST_F(DailyMission, CompletedLinesUnlockTheLineRewards)
{
    struct Case {
        std::vector<int> received;
        int lineMask;
        std::vector<int> lineStates;
    };
    // Slots form a 3 by 3 grid, row by row. Slots 0, 1 and 2 fill the top row, which is bit 3, or
    // 0x08. Adding 3, 4 and 6 also fills the left column and the diagonal 2-4-6, giving three
    // bits, 0x89. The rewards unlock by the number of lines: one line opens the first, three lines
    // open two, five open three and all eight open the fourth.
    const Case cases[] = {
        {{0, 3}, 0x00, {0, 0, 0, 0}},
        {{0, 1, 2}, 0x08, {1, 0, 0, 0}},
        {{0, 1, 2, 3, 4, 6}, 0x89, {1, 1, 0, 0}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 0x9B, {1, 1, 1, 0}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0xFF, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.received));
        Load(TestBoard());
        // The state is set directly, without claims or a server, so UpdateBingo has to be called
        // by hand to recount the lines.
        for (int slot : c.received)
            Daily()->GetSlot(slot)->state = kReceived;
        Daily()->UpdateBingo();
        EXPECT_EQ(c.lineMask, Daily()->GetLineMask());
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(c.lineStates[line], Daily()->GetLine(line)->state) << "line " << line;
    }
}

// Guards against paying a line reward twice: a recount may open further lines but must not turn a
// received one back to claimable.
TEST_F(DailyMission, ReceivedLinesStayReceived)
{
    Load(TestBoard());
    Daily()->GetLine(0)->state = OnedayMissionLine::kReceived;
    for (int slot : {0, 1, 2, 3, 4, 6})
        Daily()->GetSlot(slot)->state = kReceived;
    Daily()->UpdateBingo();
    EXPECT_EQ(OnedayMissionLine::kReceived, Daily()->GetLine(0)->state);
    EXPECT_EQ(OnedayMissionLine::kClaimable, Daily()->GetLine(1)->state);
}

// ---------------------------------------------------------------------------------------
// Files

TEST_F(DailyMission, DamagedProgressFilesKeepOnlyTheDayNumber)
{
    struct Case {
        const char* name;
        DailyProgress progress;
    };
    // Each case starts from a sound board and spoils one property, so a rejection can be put down
    // to that property alone.
    std::vector<Case> cases;
    cases.push_back({"sum mismatch", TestBoard()});
    cases.back().progress.wrongSum = true;
    cases.push_back({"12 slots", TestBoard()});
    cases.back().progress.slotCount = 12;
    cases.push_back({"cut after the slots", TestBoard()});
    cases.back().progress.truncateAt = 90;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value other than the default, so that the zero checked below shows the slots were
        // cleared and not partly taken over from the damaged file.
        c.progress.slots[0].progress = 1;
        // Must exist before Load, since the failure is logged while Initialize reads the file.
        testsupport::LogCapture log;
        Load(c.progress);
        EXPECT_EQ(1u, log.Count("OnedayMissionProcess::FileLoad() failed...."));
        // The day number survives damage, while missions, progress and line rewards fall back to
        // the empty values.
        EXPECT_EQ(5, Daily()->GetDayNumber());
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(-1, Daily()->GetSlot(i)->missionId) << i;
            EXPECT_EQ(0, Daily()->GetSlot(i)->progress) << i;
        }
        EXPECT_EQ(-1, Daily()->GetLine(0)->rewardId);
    }
}

TEST_F(DailyMission, ATableCountBeyondTheFileLoadsNoDefinition)
{
    DailyMissionFiles tables = DailyMissionFiles::StandardBoard();
    // The header now promises more missions than the file holds. The table is then dropped as a
    // whole, so even mission 101, whose record is present, is not found.
    tables.MissionCount(10);
    std::string error;
    ASSERT_TRUE(tables.WriteInto(env.SaveFolder(), &error)) << error;
    testsupport::LogCapture log;
    Load(TestBoard());
    EXPECT_EQ(nullptr, Daily()->FindMission(101));
    EXPECT_TRUE(log.Contains("/bin/odmi.bin"));
    EXPECT_NE(nullptr, Daily()->FindLineReward(1)) << "the line rewards are whole";

    tables = DailyMissionFiles::StandardBoard();
    // The largest 32-bit int, which overflows when multiplied by a record size of two or more in
    // int arithmetic. The loader has to refuse it without harm to the mission table, which is a
    // separate file and stays usable.
    tables.LineRewardCount(0x7FFFFFFF);
    ASSERT_TRUE(tables.WriteInto(env.SaveFolder(), &error)) << error;
    Daily()->Initialize();
    EXPECT_NE(nullptr, Daily()->FindMission(101));
    EXPECT_EQ(nullptr, Daily()->FindLineReward(1));
}

// Kind 0 reports can come very often, so they change memory only and wait for FileSave. A caller
// that skips the save loses them at the next Initialize.
TEST_F(DailyMission, BattleReportsAreWrittenOnlyWhenSaved)
{
    Load(TestBoard());
    const std::string before = StoredFile();
    // Far more reports than the goal of 2, so this also shows that progress stays capped over many
    // calls.
    for (int i = 0; i < 1000; ++i)
        Daily()->AddProgress(0, 15, 1);
    EXPECT_EQ(2, Daily()->GetSlot(0)->progress);
    EXPECT_EQ(before, StoredFile());
    ASSERT_TRUE(Daily()->FileSave());
    DailyProgress stored;
    ASSERT_TRUE(DailyMissionFiles::ReadProgress(env.SaveFolder(), &stored));
    EXPECT_EQ(2, stored.slots[0].progress);
    // The file does record the completed state, as 1. It is the next Initialize that opens the
    // slot again.
    EXPECT_EQ(1, stored.slots[0].state);

    // Other kinds are written at once.
    Daily()->AddProgress(7, -1, 1);
    ASSERT_TRUE(DailyMissionFiles::ReadProgress(env.SaveFolder(), &stored));
    EXPECT_EQ(1, stored.slots[6].progress);
}

// From 6 o'clock on another day of the month the board is due again.
TEST_F(DailyMission, TheDayRuleMarksTheBoardDue)
{
    // The stamp is the value expected after loading, where -1 means the board is due.
    struct Case {
        int day;
        int hour;
        int stamp;
    };
    // The file is stamped 5. Noon on the 5th is the same day, and 5 o'clock on the 6th is still
    // before the change, so both keep the stamp. At 6 o'clock on the 6th it becomes -1.
    for (const Case& c : {Case{5, 12, 5}, Case{6, 5, 5}, Case{6, 6, -1}}) {
        SCOPED_TRACE(std::to_string(c.day) + " at " + std::to_string(c.hour));
        // The clock has to be set before Load, because the rule is applied while the progress is
        // being loaded.
        env.SetLocalTime(2024, 3, c.day, c.hour, 0);
        Load(TestBoard());
        EXPECT_EQ(c.stamp, Daily()->GetDayStamp());
    }
}

// Unlike a damaged file, a reset gives up the day number too, so nothing of the old board is left
// in memory or on disk.
TEST_F(DailyMission, ResetDeletesTheFileAndEmptiesTheBoard)
{
    Load(TestBoard());
    Daily()->ResetProgress();
    EXPECT_EQ("", StoredFile());
    EXPECT_EQ(0, Daily()->GetDayNumber());
    EXPECT_EQ(-1, Daily()->GetSlot(0)->missionId);
    EXPECT_EQ(-1, Daily()->GetDayStamp());
}

// ---------------------------------------------------------------------------------------
// Exchanges

class DailyMissionExchange : public DailyMission {
  protected:
    void SetUp() override
    {
        DailyMission::SetUp();
        // Keeps a reply that does not come from holding up the test for long.
        port::Settings::Set("http_header_timeout", "1");
        // Points the game's server list at the loopback server, so the requests of the manager end
        // there.
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        UserDataManager::GetInstance()->SetUserSeq(42);
        // The ampersand and equals sign separate parameters in a request, so the address arrives
        // whole only if it was encoded on the way out.
        UserDataManager::GetInstance()->SetEmail("a&b=c");
    }

    // Frames in which the test takes the board's replies as its opener does, until one was handled.
    bool AwaitReply()
    {
        // Stays false if the pump gives up first, which is why callers assert the result.
        bool handled = false;
        testsupport::ReplyPump::Until([&] { return handled; },
                                      [&] {
                                          env.Frame();
                                          RXHttp* http = RXHttp::GetInstance();
                                          // All three ids are polled in each frame, and
                                          // HandleResponse stands on the left of the or, so a
                                          // reply is still handed over when an earlier one in the
                                          // same frame was handled.
                                          for (int id : {HP_ONEDAY_INIT, HP_ONEDAY_SLOT_COMPLETE, HP_ONEDAY_REWARD}) {
                                              if (RXHttpRequest* reply = http->TakeResponseById(id))
                                                  handled = Daily()->HandleResponse(reply) || handled;
                                          }
                                      });
        return handled;
    }

    // The board of day 7 with slot 0 received, slot 1 at its goal.
    void ClaimableBoard()
    {
        DailyProgress progress;
        // The same day number as the default reply of BoardReply, so the exchange keeps these
        // missions and does not start a new board.
        progress.dayNumber = 7;
        progress.dayStamp = 5;
        for (int i = 0; i < 9; ++i)
            progress.slots[i] = {0, 101 + i, 0};
        // At or above the goal of mission 102. The slot loads as open, and the progress check
        // after the board's reply completes it.
        progress.slots[1].progress = 5;
        for (int j = 0; j < 4; ++j)
            progress.lines[j].rewardId = 1 + j;
        Load(progress);
        DailyMissionReplies::Board board;
        // Bit 0 stands for slot 0, which the reply marks as received.
        board.slotBits = 1;
        server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply(board));
        Daily()->RequestInitialize();
        ASSERT_TRUE(AwaitReply());
        ASSERT_EQ(kCompleted, Daily()->GetSlot(1)->state);
        // Clears the completion banner of slot 1, so a test sees just the popups of its own claim.
        PopupManager::GetInstance()->CloseAll();
    }

    testsupport::FakeServer server;
};

TEST_F(DailyMissionExchange, ANewDayReplacesTheBoard)
{
    // The file is of day 5 and the default reply is of day 7. That difference makes the manager
    // drop the stored board, including the progress of slot 0.
    DailyProgress progress = TestBoard();
    progress.slots[0].progress = 1;
    Load(progress);
    DailyMissionReplies::Board board;
    // Shorter than the board: the cells past the fourth must end up empty, as must the third,
    // which is -1.
    board.missionIds = {101, 102, -1, 104};
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply(board));
    ASSERT_TRUE(Daily()->RequestInitialize());
    EXPECT_FALSE(PopupInspector::List().empty()) << "the wait indicator";
    ASSERT_TRUE(AwaitReply());

    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("oneday_mission", 0, &request));
    EXPECT_EQ("42", request.params.at("seq"));
    EXPECT_EQ("a&b=c", request.params.at("email"));
    // The request carries the day number the client still has, not the new one, so the server can
    // tell that the board is outdated.
    EXPECT_EQ("5", request.params.at("times"));
    EXPECT_EQ("0", request.params.at("completebit"));

    EXPECT_TRUE(Daily()->IsInitialized());
    EXPECT_TRUE(Daily()->IsNewDay());
    EXPECT_EQ(7, Daily()->GetDayNumber());
    EXPECT_EQ(5, Daily()->GetDayStamp());
    EXPECT_STREQ("odm_board_desc", Daily()->GetDescription());
    const int expectedIds[9] = {101, 102, -1, 104, -1, -1, -1, -1, -1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expectedIds[i], Daily()->GetSlot(i)->missionId) << i;
        EXPECT_EQ(0, Daily()->GetSlot(i)->progress) << i;
    }
    EXPECT_EQ(4, Daily()->GetLine(3)->rewardId);
    EXPECT_TRUE(PopupInspector::List().empty()) << "the reply closed the wait indicator";
    DailyProgress stored;
    // Handling the reply also writes the new board to disk. No FileSave is called here.
    ASSERT_TRUE(DailyMissionFiles::ReadProgress(env.SaveFolder(), &stored));
    EXPECT_EQ(7, stored.dayNumber);
    EXPECT_EQ(101, stored.slots[0].missionId);
}

TEST_F(DailyMissionExchange, TheSameDayKeepsTheBoardAndAppliesTheReceivedBits)
{
    DailyProgress progress = TestBoard();
    progress.slots[0].progress = 1;
    progress.slots[5].progress = 2;
    // Loads the board as due, so the 5 expected after the reply can only come from the current
    // date.
    progress.dayStamp = -1;
    Load(progress);
    DailyMissionReplies::Board board;
    board.dayNumber = 5;
    // Bits 0 to 2 mark the top row as received. The line mask checked at the end is recomputed
    // from them and becomes 0x08.
    board.slotBits = 0x7;
    board.lineBits = 0x1;
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply(board));
    Daily()->RequestInitialize();
    ASSERT_TRUE(AwaitReply());
    EXPECT_FALSE(Daily()->IsNewDay());
    EXPECT_EQ(5, Daily()->GetDayStamp()) << "a due board is stamped today";
    EXPECT_EQ(204, Daily()->GetSlot(3)->missionId) << "missions kept";
    EXPECT_EQ(kReceived, Daily()->GetSlot(0)->state);
    EXPECT_EQ(kReceived, Daily()->GetSlot(2)->state);
    EXPECT_EQ(kInProgress, Daily()->GetSlot(3)->state);
    // The reply says nothing of slot 5, but its stored progress of 2 equals the goal, so it
    // becomes claimable without another report.
    EXPECT_EQ(kCompleted, Daily()->GetSlot(5)->state) << "the progress check after the reply";
    EXPECT_EQ(OnedayMissionLine::kReceived, Daily()->GetLine(0)->state);
    EXPECT_EQ(0x08, Daily()->GetLineMask());
}

TEST_F(DailyMissionExchange, SlotRewardRepliesByResult)
{
    struct Case {
        const char* name;
        XmlReply reply;
        testsupport::FakeReplyOptions options;
        std::vector<std::string> banners;
        int slotState;
        bool done;
    };
    testsupport::FakeReplyOptions failed;
    failed.status = 500;
    // A result of 0 pays out. The other three leave the slot completed, so the claim can be
    // repeated: 3 is silent, 1 shows the text for the key in the reply, and a failed transfer
    // shows the general server message.
    const Case cases[] = {
        {"ret 0", DailyMissionReplies::SlotReward(7, 0x3, 1, 102, 77, 88), {}, {}, kReceived, true},
        {"ret 3", DailyMissionReplies::Refusal(3, "odm_refused"), {}, {}, kCompleted, false},
        {"ret 1", DailyMissionReplies::Refusal(1, "odm_refused"), {}, {"Not today."}, kCompleted, false},
        {"failed transfer", XmlReply(), failed, {"The server cannot be reached."}, kCompleted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaimableBoard();
        // A known balance. Success must give exactly 77, the total from the reply, and not 78 as
        // an addition would; a failure must leave the 1.
        UserDataManager::GetInstance()->SetLeaf(1);
        server.QueueReply("oneday_rewardslot", c.reply, c.options);
        ASSERT_TRUE(Daily()->RequestSlotReward(1));
        ASSERT_TRUE(AwaitReply());
        EXPECT_EQ(c.banners, BannerTexts());
        // The flag is expected exactly when a banner was shown, so a silent refusal does not raise
        // it.
        EXPECT_EQ(!c.banners.empty(), Daily()->TakeErrorShown());
        EXPECT_EQ(c.slotState, Daily()->GetSlot(1)->state);
        EXPECT_EQ(c.done, Daily()->TakeSlotRewardDone());
        EXPECT_EQ(c.done ? 77 : 1, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
        if (c.done) {
            EXPECT_EQ(88, UserDataManager::GetInstance()->GetPlayerValues()->blue);
            // Slot 0 was received before and slot 1 is now, giving bits 0 and 1.
            EXPECT_EQ(0x3, Daily()->GetCompletedMask());
        }
        PopupManager::GetInstance()->CloseAll();
    }
    testsupport::FakeRequestRecord request;
    // Index 0 picks the first claim recorded, the one of the "ret 0" case. It names the slot, its
    // mission and the board's day.
    ASSERT_TRUE(server.WaitFor("oneday_rewardslot", 0, &request));
    EXPECT_EQ("1", request.params.at("slotidx"));
    EXPECT_EQ("102", request.params.at("missionidx"));
    EXPECT_EQ("7", request.params.at("times"));
}

TEST_F(DailyMissionExchange, ALineRewardSetsItsLineAndTheSkillCount)
{
    ClaimableBoard();
    SkillSlot* skill = UserDataManager::GetInstance()->GetSkill(2);
    skill->owned = 1;
    skill->count = 1;
    // Set by hand because a single received slot completes no line.
    Daily()->GetLine(0)->state = OnedayMissionLine::kClaimable;
    server.QueueReply("oneday_rewardline", DailyMissionReplies::LineReward(7, 0, 1, 55, 2, 9));
    ASSERT_TRUE(Daily()->RequestLineReward(0));
    ASSERT_TRUE(AwaitReply());
    EXPECT_EQ(OnedayMissionLine::kReceived, Daily()->GetLine(0)->state);
    EXPECT_TRUE(Daily()->TakeLineRewardDone());
    // The count in the reply replaces the old one: 1 becomes 9, not 10.
    EXPECT_EQ(9, skill->count);
    EXPECT_EQ(55, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("oneday_rewardline", 0, &request));
    EXPECT_EQ("0", request.params.at("bingoidx"));
    EXPECT_EQ("1", request.params.at("rewardidx"));
}

TEST_F(DailyMissionExchange, ClaimsOfEmptyCellsOrLinesAreNotSent)
{
    Load(TestBoard());
    // Slot 8 exists but has no mission, while 9 and -1 lie outside the board. Lines likewise: 0
    // has no reward set in this board and 4 is past the last one.
    EXPECT_FALSE(Daily()->RequestSlotReward(8)) << "no mission";
    EXPECT_FALSE(Daily()->RequestSlotReward(9));
    EXPECT_FALSE(Daily()->RequestSlotReward(-1));
    EXPECT_FALSE(Daily()->RequestLineReward(0)) << "no reward definition";
    EXPECT_FALSE(Daily()->RequestLineReward(4));
    // An accepted request opens a wait indicator, so an empty list shows that nothing was started.
    EXPECT_TRUE(PopupInspector::List().empty());
}

TEST_F(DailyMissionExchange, RepliesOfOtherScreensAreNotTaken)
{
    Load(TestBoard());
    server.QueueReply("oneday_mission", DailyMissionReplies::BoardReply({}));
    Daily()->RequestInitialize();
    // The manager's own exchange is finished first, so the reply offered below cannot be mistaken
    // for one it still waits for.
    ASSERT_TRUE(AwaitReply());
    RXHttp::GetInstance()->Request(HP_LOTTERY_ITEMLIST, (server.GameBase() + "gochadata.php").c_str(), "");
    RXHttpRequest* other = nullptr;
    testsupport::ReplyPump::Until([&] { return other != nullptr; },
                                  [&] {
                                      env.Frame();
                                      other = RXHttp::GetInstance()->TakeResponseById(HP_LOTTERY_ITEMLIST);
                                  });
    ASSERT_NE(nullptr, other);
    // A foreign id is turned down with false and must not count as a failed exchange either,
    // whatever the reply holds.
    EXPECT_FALSE(Daily()->HandleResponse(other));
    EXPECT_FALSE(Daily()->TakeErrorShown());
}

} // namespace
