#pragma once
// Builds a sent-message history file byte by byte, the way the game lays it out: the number
// of kinds, then per kind its number and entry count, and per entry the id length, the id
// with its NUL and the send time. Counts and lengths are written as given, so a test can
// make them lie.

#include <cstdint>
#include <string>

namespace testsupport {

class MessageHistoryFileWriter {
  public:
    MessageHistoryFileWriter& Kinds(uint32_t count);
    MessageHistoryFileWriter& Kind(int32_t kind, uint32_t entries);
    // The id length field says `length`; the id's bytes and its NUL follow as they are.
    MessageHistoryFileWriter& Entry(const std::string& id, double sendTime, uint32_t length);
    MessageHistoryFileWriter& Entry(const std::string& id, double sendTime);

    const std::string& Bytes() const { return m_bytes; }
    // "<Documents>/MsgHistory_<playerId>.sav" under the current home.
    static std::string PathFor(const std::string& playerId);
    void Write(const std::string& playerId) const;

  private:
    template <typename T> void Put(T value);

    std::string m_bytes;
};

} // namespace testsupport
