/*
 * These tests check the debug log: its on/off switch, the cut-off lengths of its two message
 * forms, and the checks that end the process. Ordinary output is read back through a LogCapture,
 * while the fatal forms run as death tests, where a child process must exit with code 1 and its
 * error output must match a pattern. The switch outlives a single call, so a test whose result
 * depends on it sets it first.
 */
#include "engine/platform/system/VtDebug.h"

#include "port/core/Settings.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DebugLog, WritesOneLineWhileSwitchedOn)
{
    testsupport::LogCapture log;
    VtDebug_Initialize();
    VtDebug_Log("VtHttpDownload : connection fail (%s)", "timeout");
    VtDebug_Log("short");
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("VtHttpDownload : connection fail (timeout)", log.Lines()[0]);
    EXPECT_EQ("short", log.Lines()[1]);
}

TEST(DebugLog, SwitchOffSilencesOrdinaryMessages)
{
    testsupport::LogCapture log;
    VtDebug_Enable(0);
    // The return value tells whether the message was written: 0 when the switch dropped it, 1 when
    // it went out.
    EXPECT_EQ(0, VtDebug_Log("dropped"));
    EXPECT_EQ(0, VtDebug_LogLong("dropped too"));
    EXPECT_EQ(0u, log.Count());
    VtDebug_Enable(1);
    EXPECT_EQ(1, VtDebug_LogLong("kept"));
    EXPECT_EQ(1u, log.Count());
}

TEST(DebugLog, SettingsCanTurnTheSwitchOff)
{
    testsupport::LogCapture log;
    port::Settings::Set("debug_log", "false");
    VtDebug_Initialize();
    VtDebug_Log("dropped");
    EXPECT_EQ(0u, log.Count());
}

TEST(DebugLog, OverlongMessagesAreCutAtTheBufferSizes)
{
    testsupport::LogCapture log;
    VtDebug_Enable(1);
    const std::string huge(20000, 'x');
    VtDebug_Log("%s", huge.c_str());
    VtDebug_LogLong("%s", huge.c_str());
    ASSERT_EQ(2u, log.Count());
    // One byte of each buffer goes to the closing zero, so 4096 leaves 4095 characters and 10240
    // leaves 10239.
    EXPECT_EQ(4095u, log.Lines()[0].size());
    EXPECT_EQ(10239u, log.Lines()[1].size());
}

TEST(DebugLog, CheckWithConditionOneIsSilent)
{
    testsupport::LogCapture log;
    VtDebug_Check(1, "VtFileManager", "Exist( const char* pPath )", "pPath is null.");
    EXPECT_EQ(0u, log.Count());
}

using DebugLogDeathTest = testing::Test;

TEST(DebugLogDeathTest, FailedCheckWritesClassMethodAndMessageAndExitsOne)
{
    // Just the value 1 passes a check. Both 2 and -1 count as true in C++, yet they must end the
    // process like 0 does.
    for (int condition : {0, 2, -1}) {
        EXPECT_EXIT(VtDebug_Check(condition, "VtFileManager", "Exist( const char* pPath )", "pPath is %s.", "null"),
                    testing::ExitedWithCode(1),
                    "^VtFileManager::Exist\\( const char\\* pPath \\) Error!!!   pPath is null\\.\n$")
            << "condition " << condition;
    }
}

TEST(DebugLogDeathTest, FatalFormsWriteEvenWhenSwitchedOff)
{
    VtDebug_Enable(0);
    EXPECT_EXIT(VtDebug_Fatal("render state stack overflow %d", 64), testing::ExitedWithCode(1),
                "^render state stack overflow 64\n$");
    EXPECT_EXIT(VtDebug_Check(0, "VtDirectoryManager", "Create()", "bad"), testing::ExitedWithCode(1),
                "VtDirectoryManager::Create\\(\\) Error!!!   bad");
}

TEST(DebugLogDeathTest, OverlongFailedCheckIsCutNotOverflowed)
{
    const std::string huge(20000, 'y');
    // The pattern has no end anchor, so it leaves open where the 20000 characters are cut.
    EXPECT_EXIT(VtDebug_Check(0, "Big", "Method()", "%s", huge.c_str()), testing::ExitedWithCode(1),
                "Big::Method\\(\\) Error!!!   yyyy");
}

} // namespace
