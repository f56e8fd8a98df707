// The sent-message history: intervals per kind, the file it keeps per player (only what is
// not yet over), and damaged or hostile input.

#include "game/social/networks/SocialMessageHistory.h"
#include "port/core/Clock.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/player/MessageHistoryFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

using testsupport::MessageHistoryFileWriter;

constexpr const char* kPlayer = "100200300";

// Time stands still in these tests unless they assign now, because the clock reads that member
// through a lambda. The lambda captures the fixture itself, so TearDown has to replace it before
// the fixture goes away.
class MessageHistory : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        port::Clock::SetRealTimeSource([this] { return now; });
    }
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    // Reads the raw bytes, so the tests compare the exact layout on disk. A file that cannot be
    // opened gives an empty string.
    static std::string FileBytes()
    {
        std::ifstream file(MessageHistoryFileWriter::PathFor(kPlayer), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    double now = 1.7e9;
    SocialMessageHistory history;
};

TEST_F(MessageHistory, AReceiverWaitsForTheKindsIntervalAndLeavesTheFileOnceItIsOver)
{
    history.SetInterval(2, 60);
    const double sent = now - 10;
    now = sent;
    history.Record("ann", 2);
    now = sent + 10;
    EXPECT_FALSE(history.CanSend("ann", 2));
    EXPECT_DOUBLE_EQ(sent, history.GetLastTime("ann", 2));
    EXPECT_TRUE(history.CanSend("bo", 2)) << "never sent";

    // With the interval of 60 the wait at sent + 10 still has 50 seconds to go, while sent + 61
    // lies just past its end.
    now = sent + 61;
    EXPECT_TRUE(history.CanSend("ann", 2));
    history.Save(kPlayer);
    // The expired entry is gone, but its kind is still listed with a count of 0.
    EXPECT_EQ(MessageHistoryFileWriter().Kinds(1).Kind(2, 0).Bytes(), FileBytes());
}

TEST_F(MessageHistory, KindsWithoutAnIntervalAreNeverWrittenAndExpiredKindsKeepTheirCount)
{
    history.SetInterval(1, 86400);
    history.Record("ann", 7);
    history.Record("bo", 1);
    now += 1;
    EXPECT_TRUE(history.CanSend("ann", 7)) << "no interval: at once";
    history.Save(kPlayer);
    // Kind 7 was recorded first, yet kind 1 precedes it in the file. Having no interval, kind 7
    // keeps only its header with a count of 0.
    EXPECT_EQ(MessageHistoryFileWriter().Kinds(2).Kind(1, 1).Entry("bo", now - 1).Kind(7, 0).Bytes(), FileBytes());

    struct stat info {};
    ASSERT_EQ(0, ::stat(MessageHistoryFileWriter::PathFor(kPlayer).c_str(), &info));
    // The mask strips the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
}

TEST_F(MessageHistory, ASavedHistoryLoadsBackAfterClear)
{
    history.SetInterval(0, 86400);
    history.SetInterval(6, 3600);
    history.Record("ann", 0);
    now += 5;
    history.Record("bo", 6);
    history.Save(kPlayer);
    history.Clear();
    EXPECT_EQ(0.0, history.GetLastTime("ann", 0));
    history.Load(kPlayer);
    EXPECT_DOUBLE_EQ(now - 5, history.GetLastTime("ann", 0));
    EXPECT_DOUBLE_EQ(now, history.GetLastTime("bo", 6));
}

TEST_F(MessageHistory, DamagedFilesKeepWhatCameBeforeTheDamage)
{
    struct Case {
        const char* name;
        MessageHistoryFileWriter file;
    };
    // In each case "ann" is complete and the damage follows: a length field larger than the text,
    // or counts that promise more than the file holds.
    const Case cases[] = {
        {"length field of 300", MessageHistoryFileWriter().Kinds(1).Kind(0, 2).Entry("ann", 5.0).Entry("bo", 6.0, 300)},
        {"cut short", MessageHistoryFileWriter().Kinds(2).Kind(0, 2).Entry("ann", 5.0)},
        {"huge length", MessageHistoryFileWriter().Kinds(1).Kind(0, 2).Entry("ann", 5.0).Entry("bo", 6.0, 0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, "ann" from the previous case could satisfy the check below.
        history.Clear();
        c.file.Write(kPlayer);
        history.Load(kPlayer);
        EXPECT_DOUBLE_EQ(5.0, history.GetLastTime("ann", 0));
        EXPECT_EQ(0.0, history.GetLastTime("bo", 0));
    }
}

TEST_F(MessageHistory, AHostilePlayerIdSavesAndLoadsNothing)
{
    testsupport::LogCapture log;
    history.SetInterval(0, 86400);
    history.Record("ann", 0);
    history.Save("../x");
    history.Load("../x");
    EXPECT_FALSE(std::filesystem::exists(MessageHistoryFileWriter::PathFor("../x")));
    // One line comes from Save and one from Load.
    EXPECT_EQ(2u, log.Count("player id refused"));
}

} // namespace
