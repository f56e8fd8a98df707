/*
 * Remembers when each message kind last went to each receiver and answers whether its cool-down is
 * over. Record and Load fill the same table of send times, and CanSend compares it with the
 * intervals set per kind. Save encodes the table into one file per player, and Load decodes that
 * file back. Encode asks CanSend which entries still matter, so the intervals must be set before
 * saving.
 */
#include "game/social/networks/SocialMessageHistory.h"

#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "port/fs/AtomicFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr unsigned kDocumentsFolder = 2;

template <typename T> void Put(std::string& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

// Reads little-endian values off the front of a byte string; false once it runs short.
class Reader {
  public:
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}

    template <typename T> bool Take(T* value)
    {
        // The offset never passes the size, so this unsigned subtraction cannot wrap. A failed
        // read leaves both the offset and the target as they were.
        if (m_bytes.size() - m_offset < sizeof(T))
            return false;
        std::memcpy(value, m_bytes.data() + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return true;
    }
    bool TakeText(size_t length, std::string* text)
    {
        if (m_bytes.size() - m_offset < length)
            return false;
        // The text ends at its first zero byte, but the offset moves past the full stored length
        // so that the next value is read from the right place.
        text->assign(m_bytes.data() + m_offset, strnlen(m_bytes.data() + m_offset, length));
        m_offset += length;
        return true;
    }

  private:
    const std::string& m_bytes;
    size_t m_offset = 0;
};

} // namespace

void SocialMessageHistory::SetInterval(int kind, double seconds)
{
    m_intervals[kind] = seconds;
}

void SocialMessageHistory::SetStandardIntervals()
{
    for (int kind = 0; kind < static_cast<int>(std::size(kStandardIntervals)); ++kind)
        SetInterval(kind, kStandardIntervals[kind]);
}

void SocialMessageHistory::Record(const std::string& receiverId, int kind)
{
    m_sendTimes[kind][receiverId] = VtTimer::GetCurrentTime();
}

bool SocialMessageHistory::CanSend(const std::string& receiverId, int kind) const
{
    const double sent = GetLastTime(receiverId, kind);
    // GetLastTime gives 0.0 for a receiver without an entry, so a time below one second means
    // nothing was sent.
    if (sent < 1.0)
        return true;
    const auto interval = m_intervals.find(kind);
    const double seconds = interval == m_intervals.end() ? 0.0 : interval->second;
    // The comparison is strict: with a send at 1000 and an interval of 60, the answer is still
    // false at 1060 and turns true just after. A kind without an interval waits zero seconds.
    return VtTimer::GetCurrentTime() > sent + seconds;
}

double SocialMessageHistory::GetLastTime(const std::string& receiverId, int kind) const
{
    const auto receivers = m_sendTimes.find(kind);
    if (receivers == m_sendTimes.end())
        return 0.0;
    const auto entry = receivers->second.find(receiverId);
    return entry == receivers->second.end() ? 0.0 : entry->second;
}

void SocialMessageHistory::Clear()
{
    m_intervals.clear();
    m_sendTimes.clear();
}

bool SocialMessageHistory::FilePath(const std::string& playerId, std::string* path)
{
    const std::string name = "MsgHistory_" + playerId + ".sav";
    // An empty or unacceptable id yields no path, which makes Save and Load do nothing.
    if (playerId.empty() || !VtSafePath::IsAcceptable(name.c_str(), false)) {
        VtDebug_Log("SocialMessageHistory : player id refused as a file name, history not kept");
        return false;
    }
    const char* documents = VtFile::GetInstance()->GetPath(kDocumentsFolder);
    if (!documents)
        return false;
    *path = std::string(documents) + "/" + name;
    return true;
}

std::string SocialMessageHistory::Encode() const
{
    std::string bytes;
    Put<uint32_t>(bytes, static_cast<uint32_t>(m_sendTimes.size()));
    for (const auto& [kind, receivers] : m_sendTimes) {
        // Expired entries are left out, but a kind whose entries have all expired is still written
        // with a count of 0, because the number of kinds already stands at the front.
        SendTimes kept;
        for (const auto& [id, time] : receivers)
            if (!CanSend(id, kind))
                kept.emplace(id, time);
        Put<int32_t>(bytes, kind);
        Put<uint32_t>(bytes, static_cast<uint32_t>(kept.size()));
        for (const auto& [id, time] : kept) {
            Put<uint32_t>(bytes, static_cast<uint32_t>(id.size()));
            // The terminating zero is stored but not counted in the length. The id "123" takes 4 +
            // 4 bytes, and its time 8 more.
            bytes.append(id.c_str(), id.size() + 1);
            Put<double>(bytes, time);
        }
    }
    return bytes;
}

// Entries are merged into the table, replacing those with the same kind and id. Data that runs
// short ends the reading, and the entries read until then stay.
void SocialMessageHistory::Decode(const std::string& bytes)
{
    Reader reader(bytes);
    uint32_t kinds = 0;
    if (!reader.Take(&kinds))
        return;
    for (uint32_t k = 0; k < kinds; ++k) {
        int32_t kind = 0;
        uint32_t entries = 0;
        if (!reader.Take(&kind) || !reader.Take(&entries))
            return;
        for (uint32_t e = 0; e < entries; ++e) {
            uint32_t length = 0;
            std::string id;
            double time = 0.0;
            // The sum is made in 64 bits because a length of 4294967295 plus one would wrap to 0
            // in 32 bits and pass the limit.
            if (!reader.Take(&length) || uint64_t{length} + 1 >= kLongestStoredId ||
                !reader.TakeText(length + 1u, &id) || !reader.Take(&time))
                return;
            m_sendTimes[kind][id] = time;
        }
    }
}

void SocialMessageHistory::Save(const std::string& playerId) const
{
    std::string path;
    if (!FilePath(playerId, &path))
        return;
    const std::string bytes = Encode();
    port::AtomicFile::WriteWhole(path, bytes.data(), bytes.size());
}

void SocialMessageHistory::Load(const std::string& playerId)
{
    std::string path;
    if (!FilePath(playerId, &path))
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    Decode(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}
