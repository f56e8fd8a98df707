/*
 * Exercises a byte stream that hands out little-endian integers and strings from an array, with
 * emphasis on what happens when too few bytes remain. The tests read in sequence, so the position
 * left by one read decides what the next one sees. A refused read gives zero or empty text, and a
 * log capture records the line it leaves.
 */
#include "engine/platform/files/DataStream.h"

#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(DataStream, IntegerReadsStopAtTheEndWithALogLine)
{
    const uint8_t bytes[8] = {1, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff};
    DataStream stream(bytes, 8);
    testsupport::LogCapture log;
    // Bytes 4 to 7 form 0xfffffffe, which is -2 when signed. That uses up all eight bytes, so the
    // next two reads are refused.
    EXPECT_EQ(1, stream.GetInt());
    EXPECT_EQ(-2, stream.GetInt());
    EXPECT_EQ(0, stream.GetInt());
    EXPECT_EQ(0u, stream.GetDword());
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("DataStream::GetInt()", log.Lines()[0]);
    EXPECT_EQ("DataStream::GetDword()", log.Lines()[1]);
}

TEST(DataStream, ExactlyFourBytesGiveOneValue)
{
    const uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x12};
    DataStream stream(bytes, 4);
    EXPECT_EQ(0x12345678u, stream.GetDword());
    EXPECT_EQ(0, stream.GetRemaining());
}

TEST(DataStream, NullStreamFailsEveryRead)
{
    DataStream stream(nullptr, 16);
    testsupport::LogCapture log;
    EXPECT_EQ(0, stream.GetInt());
    std::string text = "old";
    stream.GetString(&text, 0);
    EXPECT_EQ("", text);
    EXPECT_EQ(2u, log.Count());
}

TEST(DataStream, StringEndsAtZeroButMovesByItsLength)
{
    // Length 5 covers a, b, 0, c, d. The text stops at the zero, but the next integer starts at
    // byte 5, where 7, 0, 0, 0 gives 7.
    const uint8_t bytes[9] = {'a', 'b', 0, 'c', 'd', 7, 0, 0, 0};
    DataStream stream(bytes, 9);
    std::string text;
    stream.GetString(&text, 5);
    EXPECT_EQ("ab", text);
    EXPECT_EQ(7, stream.GetInt());
}

TEST(DataStream, BadStringRequestsGiveEmptyTextAndLeaveTheStream)
{
    const uint8_t bytes[4] = {'x', 'y', 'z', 'w'};
    for (int32_t length : {-1, 5}) {
        DataStream stream(bytes, 4);
        testsupport::LogCapture log;
        std::string text = "old";
        stream.GetString(&text, length);
        EXPECT_EQ("", text) << length;
        EXPECT_TRUE(log.Contains("DataStream::GetString()")) << length;
        EXPECT_EQ(4, stream.GetRemaining()) << length;
    }
}

} // namespace
