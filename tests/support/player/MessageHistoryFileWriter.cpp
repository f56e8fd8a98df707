/*
 * Collects a binary image in one growing byte string and writes it to a player's history file.
 * Calls append in the order they are made, so a well-formed file needs the kind count first, then
 * each kind followed directly by its entries.
 */
#include "tests/support/player/MessageHistoryFileWriter.h"

#include "engine/platform/files/VtFile.h"

#include <cstring>
#include <fstream>

namespace testsupport {

template <typename T> void MessageHistoryFileWriter::Put(T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    m_bytes.append(raw, sizeof(T));
}

MessageHistoryFileWriter& MessageHistoryFileWriter::Kinds(uint32_t count)
{
    Put(count);
    return *this;
}

MessageHistoryFileWriter& MessageHistoryFileWriter::Kind(int32_t kind, uint32_t entries)
{
    Put(kind);
    Put(entries);
    return *this;
}

MessageHistoryFileWriter& MessageHistoryFileWriter::Entry(const std::string& id, double sendTime, uint32_t length)
{
    // An id "abc" with length 3 takes 4 + 4 + 8 = 16 bytes: length, id with NUL, time. A false
    // length changes only the first field.
    Put(length);
    m_bytes.append(id.c_str(), id.size() + 1);
    Put(sendTime);
    return *this;
}

MessageHistoryFileWriter& MessageHistoryFileWriter::Entry(const std::string& id, double sendTime)
{
    // The stated length leaves out the NUL, although that byte is written.
    return Entry(id, sendTime, static_cast<uint32_t>(id.size()));
}

std::string MessageHistoryFileWriter::PathFor(const std::string& playerId)
{
    return std::string(VtFile::GetInstance()->GetDocumentsPath()) + "/MsgHistory_" + playerId + ".sav";
}

void MessageHistoryFileWriter::Write(const std::string& playerId) const
{
    // Truncating replaces an earlier file completely, so no old bytes remain behind a shorter
    // image.
    std::ofstream file(PathFor(playerId), std::ios::binary | std::ios::trunc);
    file.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
}

} // namespace testsupport
