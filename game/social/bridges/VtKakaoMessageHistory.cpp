/*
 * Decides whether a message may go out by looking at the pending send, then the receiver's last
 * record of the type, then the type's limit. Record_Add drops expired records, puts the new one in
 * front and saves; Save and Load turn the list into a packed file and back. Limits are not in the
 * file, so they must be registered before the first Record_Add, or the records loaded for their
 * types are dropped as expired.
 */
#include "game/social/bridges/VtKakaoMessageHistory.h"

#include "engine/platform/files/VtDataPacker.h"
#include "engine/platform/files/VtDirectoryManager.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtFileManager.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "game/social/bridges/VtKakaoMessage.h"
#include "port/fs/AtomicFile.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kCachesFolder = 5;
constexpr size_t kHeaderSize = 8;
// 8 + 4 + 8 bytes, as written field by field; sizeof(Record) may be larger through padding.
constexpr size_t kRecordSize = 20;

template <typename T> void Put(std::string& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

template <typename T> T Get(const uint8_t* bytes)
{
    T value;
    // Copied bytewise because fields are not aligned in the payload: the first record's time
    // starts at byte 8 + 12 = 20, no multiple of 8.
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace

VtKakaoMessageHistory::VtKakaoMessageHistory()
{
    Load();
}

std::string VtKakaoMessageHistory::Folder()
{
    return std::string(VtFile::GetInstance()->GetPath(kCachesFolder)) + "/" + kFolderName;
}

void VtKakaoMessageHistory::LogUndefined(int type)
{
    VtDebug_Log("VtKakaoMessageHistory::TimeLimitToResend_Get( int messageTypeDefinedByUser ) Error. "
                "messageTypeDefinedByUser( %d ) is not defined. Call VtKakao::GetInstance()->MessageType_Add()",
                type);
}

void VtKakaoMessageHistory::TimeLimitToResend_Set(int type, double seconds)
{
    std::lock_guard<std::mutex> lock(m_limitsLock);
    // Changing the entry in place keeps one limit per type.
    for (Limit& limit : m_limits) {
        if (limit.type == type) {
            limit.seconds = seconds;
            return;
        }
    }
    m_limits.insert(m_limits.begin(), Limit{type, seconds});
}

std::optional<double> VtKakaoMessageHistory::FindLimit(int type)
{
    std::lock_guard<std::mutex> lock(m_limitsLock);
    for (const Limit& limit : m_limits)
        if (limit.type == type)
            return limit.seconds;
    return std::nullopt;
}

double VtKakaoMessageHistory::TimeLimitToResend_Get(int type)
{
    const std::optional<double> seconds = FindLimit(type);
    if (seconds)
        return *seconds;
    LogUndefined(type);
    return -1.0;
}

int64_t VtKakaoMessageHistory::ReceiverId(const VtKakaoMessage& message)
{
    const VtKakaoUserInfo* receiver = message.Receiver_Get();
    return receiver ? receiver->UserIDValue_Get() : 0;
}

std::deque<VtKakaoMessageHistory::Record>::iterator VtKakaoMessageHistory::FindRecord(int type, int64_t receiverId)
{
    return std::find_if(m_records.begin(), m_records.end(), [type, receiverId](const Record& record) {
        return record.type == type && record.receiverId == receiverId;
    });
}

std::optional<VtKakaoMessageHistory::Record> VtKakaoMessageHistory::Record_Find(int type, int64_t receiverId)
{
    std::lock_guard<std::mutex> lock(m_recordsLock);
    const auto found = FindRecord(type, receiverId);
    // A copy is returned because an iterator would no longer be protected once the lock is
    // released.
    return found == m_records.end() ? std::nullopt : std::optional<Record>(*found);
}

int VtKakaoMessageHistory::CanSend(const VtKakaoUserInfo& user, int type)
{
    if (m_pending)
        return kPending;
    const std::optional<Record> record = Record_Find(type, user.UserIDValue_Get());
    if (!record)
        return kSendable;
    // Reached only when a record exists: until then a type without a limit is sendable. A limit of
    // 0 or less counts as undefined too.
    const double limit = TimeLimitToResend_Get(type);
    if (limit <= 0.0)
        return kUndefinedType;
    // With a record at time 1000 and a limit of 60, time 1059 gives kTimeLimit and 1060 gives
    // kSendable.
    return VtTimer::GetCurrentTime() >= record->time + limit ? kSendable : kTimeLimit;
}

int VtKakaoMessageHistory::CanSendMessage(const VtKakaoMessage& message)
{
    const VtKakaoUserInfo* receiver = message.Receiver_Get();
    return CanSend(receiver ? *receiver : VtKakaoUserInfo(), message.Type_Get());
}

double VtKakaoMessageHistory::LastSendTime_Get(const VtKakaoUserInfo& user, int type)
{
    const std::optional<Record> record = Record_Find(type, user.UserIDValue_Get());
    // 0 can also mean that the record has expired and was removed.
    return record ? record->time : 0.0;
}

void VtKakaoMessageHistory::Pending_Set(const VtKakaoMessage* message)
{
    m_pending.reset();
    if (message)
        m_pending = Record{ReceiverId(*message), message->Type_Get(), message->Time_Get()};
}

void VtKakaoMessageHistory::Pending_Remove()
{
    // Works from m_pending and leaves it set, so call this before Pending_Set(nullptr); afterwards
    // there is nothing left to match. The file keeps the record until the next Save.
    if (!m_pending)
        return;
    std::lock_guard<std::mutex> lock(m_recordsLock);
    const auto found = FindRecord(m_pending->type, m_pending->receiverId);
    if (found != m_records.end())
        m_records.erase(found);
}

void VtKakaoMessageHistory::Expired_Remove()
{
    const double now = VtTimer::GetCurrentTime();
    std::lock_guard<std::mutex> lock(m_recordsLock);
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [this, now](const Record& record) {
                                       // FindLimit takes the limits' lock while the records' lock
                                       // is held; taking them in the opposite order elsewhere
                                       // could deadlock. Unlike TimeLimitToResend_Get it writes no
                                       // log line for each record of an unregistered type.
                                       const std::optional<double> limit = FindLimit(record.type);
                                       // Same boundary as CanSend: a record is over from the
                                       // moment its message could be sent again.
                                       return !limit || record.time + *limit <= now;
                                   }),
                    m_records.end());
}

void VtKakaoMessageHistory::Record_Add(const VtKakaoMessage& message)
{
    // Called before the lock below, since it takes the same non-recursive mutex itself; Save stays
    // outside the block for the same reason.
    Expired_Remove();
    if (TimeLimitToResend_Get(message.Type_Get()) <= 0.0)
        return;
    const VtKakaoUserInfo* receiver = message.Receiver_Get();
    VtDebug_Log("name %s", receiver ? receiver->Nickname_Get() : "");
    {
        std::lock_guard<std::mutex> lock(m_recordsLock);
        const auto found = FindRecord(message.Type_Get(), ReceiverId(message));
        if (found != m_records.end())
            m_records.erase(found);
        m_records.push_front(Record{ReceiverId(message), message.Type_Get(), message.Time_Get()});
    }
    Save();
}

void VtKakaoMessageHistory::Reload()
{
    {
        std::lock_guard<std::mutex> lock(m_limitsLock);
        m_limits.clear();
    }
    // Load empties the records itself. The pending send is left alone, and the limits have to be
    // registered again.
    Load();
}

void VtKakaoMessageHistory::Save()
{
    const std::string folder = Folder();
    if (!VtDirectoryManager::Exist(folder.c_str()))
        VtDirectoryManager::Create(folder.c_str());
    std::string payload;
    {
        // Only building the bytes needs the lock; packing and writing work on the local payload.
        // Two records give 8 + 2 * 20 = 48 bytes.
        std::lock_guard<std::mutex> lock(m_recordsLock);
        Put<int32_t>(payload, kFormatVersion);
        Put<int32_t>(payload, static_cast<int32_t>(m_records.size()));
        for (const Record& record : m_records) {
            Put<int64_t>(payload, record.receiverId);
            Put<int32_t>(payload, record.type);
            Put<double>(payload, record.time);
        }
    }
    VtDataPacker packer;
    packer.Pack(payload.data(), payload.size());
    if (packer.GetResult() != 0)
        return;
    if (!port::AtomicFile::WriteWhole(folder + "/" + kFileName, packer.GetPackedData(), packer.GetPackedSize()))
        VtDebug_Log("VtKakaoMessageHistory::Save() %s was not written", kFileName);
}

void VtKakaoMessageHistory::Load()
{
    {
        std::lock_guard<std::mutex> lock(m_recordsLock);
        // Emptied first, so a missing or unreadable file leaves no records instead of stale ones.
        m_records.clear();
    }
    const std::string folder = Folder();
    if (!VtDirectoryManager::Exist(folder.c_str()) || !VtFileManager::Exist(folder.c_str(), kFileName))
        return;
    void* image = nullptr;
    unsigned long size = 0;
    VtFileManager::Load(folder.c_str(), kFileName, image, size);
    VtDataPacker packer;
    packer.Unpack(image, size);
    std::free(image);
    if (packer.GetResult() != 0)
        return;
    ReadRecords(packer.GetUnpackedData(), packer.GetUnpackedSize());
}

void VtKakaoMessageHistory::ReadRecords(const uint8_t* payload, size_t length)
{
    if (length < kHeaderSize) {
        VtDebug_Log("VtKakaoMessageHistory::Load() %s is too short", kFileName);
        return;
    }
    if (Get<int32_t>(payload) <= 1) {
        VtFileManager::Delete(Folder().c_str(), kFileName);
        return;
    }
    const int32_t count = Get<int32_t>(payload + 4);
    // Whole records only: 50 bytes give (50 - 8) / 20 = 2, and the last 2 bytes are ignored. With
    // a count of 5, two are read and the log line appears; a negative count reads none.
    const size_t present = (length - kHeaderSize) / kRecordSize;
    const size_t wanted = count < 0 ? 0 : static_cast<size_t>(count);
    if (wanted > present)
        VtDebug_Log("VtKakaoMessageHistory::Load() %s promises %d records, holds %zu", kFileName, count, present);
    std::lock_guard<std::mutex> lock(m_recordsLock);
    for (size_t i = 0; i < std::min(wanted, present); ++i) {
        const uint8_t* record = payload + kHeaderSize + i * kRecordSize;
        // Appending keeps the file's newest-first order, so FindRecord still meets the newest
        // match first.
        m_records.push_back(Record{Get<int64_t>(record), Get<int32_t>(record + 8), Get<double>(record + 12)});
    }
}
