/*
 * Passes game-log text to SendLog and looks at both ways out. Text that is not a JSON object
 * leaves a single log line and no record, while an object arrives whole inside a record beside the
 * three numbers, which become strings. The record capture must exist before SendLog is called.
 */
#include "game/foundation/bridges/VtCorvaneSLog.h"

#include "port/app/MainThreadQueue.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/GameLogRecords.h"

#include <gtest/gtest.h>
#include <json/value.h>

TEST(GameLogBridge, BadJsonLogsTheParserErrorAndSendsNothing)
{
    testsupport::TestRoots roots;
    testsupport::GameLogRecords gameLogs;
    // "[1, 2]" and "12" are valid JSON but not objects, so they count as errors too. The
    // unfinished text holds a value that must not be quoted in the error line.
    const char* texts[] = {"", "{\"secret\": \"hunter2\"", "[1, 2]", "12", "{\"a\":1} trailing", nullptr};
    for (const char* text : texts) {
        testsupport::LogCapture log;
        VtCorvaneSLog::GetInstance()->SendLog(7, 2, 123, text);
        // Runs anything the call queued, so a late line or record would still be counted.
        port::MainThreadQueue::RunPending();
        ASSERT_EQ(log.Count(), 1u) << (text ? text : "null");
        EXPECT_EQ(log.Lines()[0].find("VtCVSLog JsonError : "), 0u) << log.Lines()[0];
        EXPECT_EQ(log.Lines()[0].find("hunter2"), std::string::npos);
    }
    EXPECT_TRUE(gameLogs.Sent().empty());
}

TEST(GameLogBridge, GoodJsonReachesTheSdkOnTheMainQueue)
{
    testsupport::TestRoots roots;
    testsupport::GameLogRecords gameLogs;
    std::string text = "{\"now\": 1700000000, \"item\": {\"seq\": 5}, \"name\": \"blue\"}";
    VtCorvaneSLog::GetInstance()->SendLog(7, 2, 123, text.c_str());
    text.assign(text.size(), 'x'); // the caller may drop its text at once

    const std::vector<testsupport::GameLogEntry> sent = gameLogs.Sent();
    ASSERT_EQ(sent.size(), 1u);
    const Json::Value& record = sent[0].record;
    EXPECT_EQ(record["I_LogId"], Json::Value("7"));
    EXPECT_EQ(record["I_LogDetailId"], Json::Value("2"));
    EXPECT_EQ(record["I_PCSeq"], Json::Value("123"));
    EXPECT_EQ(record["I_LogDes"]["now"].asInt64(), 1700000000);
    EXPECT_EQ(record["I_LogDes"]["item"]["seq"].asInt(), 5);
    EXPECT_EQ(record["I_LogDes"]["name"].asString(), "blue");
    // The SDK adds the game code, the player's user key and the device's address.
    for (const char* added : {"I_GameCode", "I_ChannelUserId", "I_ConnectIP"})
        EXPECT_TRUE(record.isMember(added)) << added;
    // Three numbers, the description and the three members added by the SDK make seven, so nothing
    // else slips in.
    EXPECT_EQ(record.size(), 7u);
}
