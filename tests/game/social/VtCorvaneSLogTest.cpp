/*
 * Passes log texts to VtCorvaneSLog::SendLog and checks what comes out once the main-thread queue
 * has run. A text that is not one JSON object gives a single error line and no record, while an
 * object reaches MobilePlatform as a record. Results are read only after RunPending.
 */
#include "game/social/VtCorvaneSLog.h"

#include "port/app/MainThreadQueue.h"
#include "sdk/core/MobilePlatform.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>
#include <json/value.h>

TEST(GameLogBridge, BadJsonLogsTheParserErrorAndSendsNothing)
{
    // "[1, 2]" and "12" are valid JSON but no objects, so parsing alone does not let a text
    // through.
    const char* texts[] = {"", "{\"secret\": \"hunter2\"", "[1, 2]", "12", "{\"a\":1} trailing", nullptr};
    for (const char* text : texts) {
        testsupport::LogCapture log;
        VtCorvaneSLog::GetInstance()->SendLog(7, 2, 123, text);
        port::MainThreadQueue::RunPending();
        ASSERT_EQ(log.Count(), 1u) << (text ? text : "null");
        EXPECT_EQ(log.Lines()[0].find("VtCVSLog JsonError : "), 0u) << log.Lines()[0];
        // The second text carries hunter2 to show that the error line does not quote its input.
        EXPECT_EQ(log.Lines()[0].find("hunter2"), std::string::npos);
    }
    EXPECT_EQ(MobilePlatform::GameLogCount(), 0);
}

TEST(GameLogBridge, GoodJsonReachesTheSdkOnTheMainQueue)
{
    std::string text = "{\"now\": 1700000000, \"item\": {\"seq\": 5}, \"name\": \"blue\"}";
    VtCorvaneSLog::GetInstance()->SendLog(7, 2, 123, text.c_str());
    text.assign(text.size(), 'x'); // the caller may drop its text at once
    EXPECT_EQ(MobilePlatform::GameLogCount(), 0);

    port::MainThreadQueue::RunPending();
    ASSERT_EQ(MobilePlatform::GameLogCount(), 1);
    const Json::Value& record = MobilePlatform::GameLog(0);
    // The three numbers arrive as strings, while the description stays nested JSON with its own
    // types.
    EXPECT_EQ(record["I_LogId"], Json::Value("7"));
    EXPECT_EQ(record["I_LogDetailId"], Json::Value("2"));
    EXPECT_EQ(record["I_PCSeq"], Json::Value("123"));
    EXPECT_EQ(record["I_LogDes"]["now"].asInt64(), 1700000000);
    EXPECT_EQ(record["I_LogDes"]["item"]["seq"].asInt(), 5);
    EXPECT_EQ(record["I_LogDes"]["name"].asString(), "blue");
    EXPECT_EQ(record.size(), 4u);
}
