/*
 * Builds a stage-rank file from records a test names, with optional damage, and reads such files
 * back. The chained setters only collect contents; Bytes lays them out, and Write stores the
 * result. Read takes the same layout apart through ReadRecords, so a layout change has to be made
 * on both sides.
 */
#include "tests/support/player/StageRankFileWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace testsupport {
namespace {

// Lowest byte first, whatever the host's order: 258 becomes 02 01 00 00. The unsigned copy keeps
// the shifts well defined for negative values.
void PutInt(int32_t value, std::string* bytes)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes->push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

int32_t IntAt(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // Starts from the highest byte. The cast to uint8_t matters where char is signed, as a byte of
    // 0x80 or more would otherwise spread its sign over the upper bits.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return static_cast<int32_t>(value);
}

void PutRecords(const std::vector<StageRankRecord>& records, std::string* bytes)
{
    for (const StageRankRecord& record : records) {
        PutInt(record.userId, bytes);
        PutInt(record.stage, bytes);
        PutInt(record.score, bytes);
    }
}

// Reads `count` records at `*at`; false when they do not fit.
bool ReadRecords(const std::string& bytes, size_t* at, std::vector<StageRankRecord>* records)
{
    if (*at + 4 > bytes.size())
        return false;
    const int32_t count = IntAt(bytes, *at);
    *at += 4;
    // Dividing the bytes left by the record size avoids multiplying an untested count, which might
    // overflow. With 30 bytes left, 30 / 12 is 2, so a count of 3 is refused before any record is
    // read.
    if (count < 0 || (bytes.size() - *at) / 12 < static_cast<size_t>(count))
        return false;
    for (int32_t i = 0; i < count; ++i, *at += 12)
        records->push_back(StageRankRecord{IntAt(bytes, *at), IntAt(bytes, *at + 4), IntAt(bytes, *at + 8)});
    return true;
}

} // namespace

StageRankFileWriter& StageRankFileWriter::SavedTime(double seconds)
{
    m_contents.savedTime = seconds;
    return *this;
}

StageRankFileWriter& StageRankFileWriter::Friend(int32_t userId, int32_t stage, int32_t score)
{
    m_contents.friends.push_back(StageRankRecord{userId, stage, score});
    return *this;
}

StageRankFileWriter& StageRankFileWriter::Own(int32_t userId, int32_t stage, int32_t score)
{
    m_contents.own.push_back(StageRankRecord{userId, stage, score});
    return *this;
}

std::string StageRankFileWriter::Bytes() const
{
    std::string bytes(sizeof(double), '\0');
    std::memcpy(&bytes[0], &m_contents.savedTime, sizeof(double));
    // A declared count replaces only this number; the real records still follow. One friend
    // declared as 5 leaves 16 bytes after the count, room for one record, so Read returns false.
    PutInt(m_declaredFriends.value_or(static_cast<int32_t>(m_contents.friends.size())), &bytes);
    PutRecords(m_contents.friends, &bytes);
    PutInt(static_cast<int32_t>(m_contents.own.size()), &bytes);
    PutRecords(m_contents.own, &bytes);
    // The cut comes last and counts from the start of the file. A length at or beyond the end
    // changes nothing.
    if (m_truncateAt && *m_truncateAt < bytes.size())
        bytes.resize(*m_truncateAt);
    return bytes;
}

std::string StageRankFileWriter::PathOf(const std::string& saveFolder, int world)
{
    char name[32];
    std::snprintf(name, sizeof name, "/sr%02d.dat", world);
    return saveFolder + "/stagerank" + name;
}

bool StageRankFileWriter::Write(const std::string& saveFolder, int world) const
{
    ::mkdir(saveFolder.c_str(), 0700);
    ::mkdir((saveFolder + "/stagerank").c_str(), 0700);
    std::ofstream file(PathOf(saveFolder, world), std::ios::binary | std::ios::trunc);
    const std::string bytes = Bytes();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool StageRankFileWriter::Read(const std::string& path, StageRankContents* contents)
{
    *contents = StageRankContents{};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(double))
        return false;
    std::memcpy(&contents->savedTime, bytes.data(), sizeof(double));
    size_t at = sizeof(double);
    // The order matters: the first call leaves `at` where the own count starts. The last test
    // refuses bytes left over after the own records. On false, the contents may already hold what
    // was read.
    return ReadRecords(bytes, &at, &contents->friends) && ReadRecords(bytes, &at, &contents->own) && at == bytes.size();
}

} // namespace testsupport
