/*
 * Checks how integers and bytes are packed into save records, how whole records go to a file and
 * back, and how the shared current date is filled from the clock. The packing calls work on a
 * position owned by the caller, which a successful call moves past the bytes it used.
 */
#include "game/foundation/saves/ByteRecordBuffer.h"

#include "engine/platform/files/VtFile.h"
#include "game/foundation/player/CurrentDate.h"
#include "port/core/Clock.h"
#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ByteRecordBuffer, PacksLittleEndianAndReadsBack)
{
    uint8_t bytes[8] = {};
    int32_t position = 0;
    ByteRecordBuffer::WriteInt32(bytes, &position, 0x01020304);
    EXPECT_EQ(4, position);
    EXPECT_EQ(0x04, bytes[0]);
    EXPECT_EQ(0x03, bytes[1]);
    EXPECT_EQ(0x02, bytes[2]);
    EXPECT_EQ(0x01, bytes[3]);
    // Stored as FE FF FF FF in bytes 4 to 7, so the read further down also proves that the sign
    // survives.
    ByteRecordBuffer::WriteInt32(bytes, &position, -2);
    const char tail[] = "ab";
    uint8_t more[2] = {};
    int32_t morePosition = 0;
    ByteRecordBuffer::WriteBytes(more, &morePosition, tail, 2);
    EXPECT_EQ(2, morePosition);
    EXPECT_EQ('b', more[1]);

    position = 0;
    EXPECT_EQ(0x01020304, ByteRecordBuffer::ReadInt32(bytes, &position));
    EXPECT_EQ(-2, ByteRecordBuffer::ReadInt32(bytes, &position));
    EXPECT_EQ(8, position);
}

// After the first read, 4 + 4 = 8 would pass the size of 6, so the second is refused and leaves
// position and value untouched.
TEST(ByteRecordBuffer, CheckedReadStopsAtTheSize)
{
    const uint8_t bytes[6] = {1, 0, 0, 0, 9, 9};
    int32_t position = 0;
    int32_t value = 0;
    EXPECT_TRUE(ByteRecordBuffer::ReadInt32(bytes, 6, &position, &value));
    EXPECT_EQ(1, value);
    EXPECT_FALSE(ByteRecordBuffer::ReadInt32(bytes, 6, &position, &value));
    EXPECT_EQ(4, position);
    EXPECT_EQ(1, value);
    position = -1;
    EXPECT_FALSE(ByteRecordBuffer::ReadInt32(bytes, 6, &position, &value));
}

TEST(ByteRecordBuffer, SavesAndLoadsWholeFiles)
{
    testsupport::TestRoots roots;
    const char* caches = VtFile::GetInstance()->GetCachesPath();
    const uint8_t record[5] = {5, 6, 7, 8, 9};
    EXPECT_EQ(VtFile::kDone, ByteRecordBuffer::SaveFile(caches, "rrrrrr", record, 5));

    // The caller owns the loaded bytes and frees them. The size stays in the buffer object, and a
    // failed load sets it back to 0.
    ByteRecordBuffer buffer;
    uint8_t* loaded = buffer.LoadFile(caches, "rrrrrr");
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(5, buffer.GetSize());
    EXPECT_EQ(std::string("\x05\x06\x07\x08\x09"), std::string(reinterpret_cast<char*>(loaded), 5));
    std::free(loaded);

    EXPECT_EQ(nullptr, buffer.LoadFile(caches, "missing"));
    EXPECT_EQ(0, buffer.GetSize());
    EXPECT_EQ(VtFile::kBadArguments, ByteRecordBuffer::SaveFile(nullptr, "x", record, 5));
}

TEST(CurrentDate, OneRecordZeroUntilRefreshed)
{
    port::Clock::SetRealTimeSource([] { return 1700000000.25; }); // 2023-11-14 22:13:20.25 UTC
    CurrentDate* date = CurrentDate::GetInstance();
    EXPECT_EQ(date, CurrentDate::GetInstance());
    // The record is shared by the whole process, so it is zero only while nothing has called
    // Refresh.
    EXPECT_EQ(0, date->year);
    EXPECT_EQ(0, date->minute);
    EXPECT_EQ(0.0, date->second);

    date->Refresh();
    CurrentDate copy;
    date->CopyTo(&copy);
    EXPECT_EQ(2023, copy.year);
    EXPECT_EQ(11, copy.month);
    EXPECT_EQ(14, copy.day);
    EXPECT_EQ(22, copy.hour);
    EXPECT_EQ(13, copy.minute);
    EXPECT_DOUBLE_EQ(20.25, copy.second);
    port::Clock::SetRealTimeSource(nullptr);
}

} // namespace
