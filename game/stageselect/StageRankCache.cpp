/*
 * Turns one world's friend scores and own scores into a block of bytes and back. Write lays out
 * the time and the two counted lists and hands the block to File_Save in one piece. Read empties
 * the object, loads the file and lets Parse check both counts against the size before any member
 * is filled, so a caller gets either a complete cache or an empty one. The reading helpers rely on
 * those checks and test no bounds of their own.
 */
#include "game/stageselect/StageRankCache.h"

#include "engine/platform/files/FileBytes.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "port/fs/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kTimeBytes = 8;
constexpr size_t kCountBytes = 4;
constexpr size_t kEntryBytes = 12;

// Bytes are joined from the highest down, in unsigned arithmetic so that the shifts never touch a
// sign bit: 2C 01 00 00 gives 300, FF FF FF FF gives -1.
int32_t ReadInt(const uint8_t* at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return static_cast<int32_t>(value);
}

void PutInt(int32_t value, std::vector<uint8_t>* bytes)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes->push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// A count at `offset` whose records fit in `size`; -1 otherwise.
int64_t ReadCount(const std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + kCountBytes > bytes.size())
        return -1;
    const int32_t count = ReadInt(&bytes[offset]);
    // The product is formed in 64 bits, so a huge count cannot wrap round and pass. In a 44-byte
    // file with the count at 8, 32 bytes remain, which admits at most 2 records. The subtraction
    // cannot go below zero after the test above.
    if (count < 0 || static_cast<uint64_t>(count) * kEntryBytes > bytes.size() - offset - kCountBytes)
        return -1;
    return count;
}

// Appends to the list, so it must start empty, and needs a count that ReadCount has accepted.
void ReadEntries(const std::vector<uint8_t>& bytes, size_t offset, int64_t count, std::vector<StageRankEntry>* list)
{
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* at = &bytes[offset + static_cast<size_t>(i) * kEntryBytes];
        list->push_back(StageRankEntry{ReadInt(at), ReadInt(at + 4), ReadInt(at + 8)});
    }
}

void PutEntries(const std::vector<StageRankEntry>& list, std::vector<uint8_t>* bytes)
{
    PutInt(static_cast<int32_t>(list.size()), bytes);
    for (const StageRankEntry& entry : list) {
        PutInt(entry.userId, bytes);
        PutInt(entry.stage, bytes);
        PutInt(entry.score, bytes);
    }
}

// An empty file counts as a failed load, so it is treated as absent and not logged as damaged.
bool LoadWhole(const std::string& folder, const std::string& name, std::vector<uint8_t>* bytes)
{
    return FileBytes::Read(folder.c_str(), name.c_str(), bytes) && !bytes->empty();
}

} // namespace

std::string StageRankCache::FolderPath()
{
    return std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + kFolder;
}

std::string StageRankCache::FileName(int world)
{
    char name[32];
    std::snprintf(name, sizeof name, "sr%02d.dat", world);
    return name;
}

std::string StageRankCache::FilePath(int world)
{
    return FolderPath() + "/" + FileName(world);
}

bool StageRankCache::Read(int world)
{
    *this = StageRankCache{};
    std::vector<uint8_t> bytes;
    if (!LoadWhole(FolderPath(), FileName(world), &bytes))
        return false;
    // Parse appends to the lists, which is why the object was reset before the load.
    if (Parse(bytes))
        return true;
    *this = StageRankCache{};
    VtDebug_Log("StageRankCache : %s does not match its counts and is not used", FileName(world).c_str());
    return false;
}

bool StageRankCache::Parse(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < kTimeBytes)
        return false;
    const int64_t friendCount = ReadCount(bytes, kTimeBytes);
    if (friendCount < 0)
        return false;
    // The own list starts right after the last friend record: with 2 friends at 8 + 4 + 24 = 36.
    const size_t ownAt = kTimeBytes + kCountBytes + static_cast<size_t>(friendCount) * kEntryBytes;
    const int64_t ownCount = ReadCount(bytes, ownAt);
    // The second list must end exactly at the end of the file. With 2 friends and 1 own record
    // that is 36 + 4 + 12 = 52 bytes; a longer file is refused as well as a shorter one.
    if (ownCount < 0 || ownAt + kCountBytes + static_cast<size_t>(ownCount) * kEntryBytes != bytes.size())
        return false;
    // Members are touched only from here on, after both counts have passed. The time is copied as
    // raw bytes, so it must be an 8-byte double, as Write stores it.
    std::memcpy(&savedTime, bytes.data(), kTimeBytes);
    ReadEntries(bytes, kTimeBytes + kCountBytes, friendCount, &friends);
    ReadEntries(bytes, ownAt + kCountBytes, ownCount, &own);
    return true;
}

bool StageRankCache::Write(int world) const
{
    port::FileSystem::CreateFolders(FolderPath());
    // The buffer starts with room for the time alone; the lists are appended behind it in the
    // order Parse expects, friends first.
    std::vector<uint8_t> bytes(kTimeBytes);
    std::memcpy(bytes.data(), &savedTime, kTimeBytes);
    PutEntries(friends, &bytes);
    PutEntries(own, &bytes);
    return VtFile::GetInstance()->File_Save(FolderPath().c_str(), FileName(world).c_str(), bytes.data(),
                                            static_cast<long>(bytes.size())) == VtFile::kDone;
}
