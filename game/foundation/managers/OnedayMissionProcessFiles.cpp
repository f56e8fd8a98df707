// The daily missions' files: the two definition tables and the progress file of the save folder.

#include "engine/platform/files/VtFile.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/TableFields.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kCountBytes = 4;
constexpr size_t kTrailerBytes = 4;
constexpr size_t kMissionRecordBytes = 50;
constexpr size_t kLineRecordBytes = 44;
constexpr int kDayRuleHour = 6;

// Little-endian fields of a byte buffer, checked against its end: a read past the end
// gives 0 and marks the cursor short.
class FieldCursor {
  public:
    FieldCursor(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    uint8_t Byte() { return Fits(1) ? m_bytes[m_at++] : 0; }
    int16_t Int16()
    {
        if (!Fits(2))
            return 0;
        const int16_t value = static_cast<int16_t>(TableFields::LoadUInt16(m_bytes + m_at));
        m_at += 2;
        return value;
    }
    int32_t Int32()
    {
        if (!Fits(4))
            return 0;
        const int32_t value = static_cast<int32_t>(TableFields::LoadUInt32(m_bytes + m_at));
        m_at += 4;
        return value;
    }
    void Skip(size_t count)
    {
        if (Fits(count))
            m_at += count;
    }
    bool IsShort() const { return m_short; }

  private:
    bool Fits(size_t count)
    {
        if (m_size - m_at >= count)
            return true;
        m_short = true;
        m_at = m_size;
        return false;
    }

    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    bool m_short = false;
};

// Appends little-endian fields and keeps the progress file's wrapping sum of them.
class SummedWriter {
  public:
    void Byte(uint8_t value)
    {
        m_bytes.push_back(value);
        m_sum += value;
    }
    void Int32(int32_t value)
    {
        PutRaw(static_cast<uint32_t>(value));
        m_sum += static_cast<uint32_t>(value);
    }
    void PutRaw(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    uint32_t Sum() const { return m_sum; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_sum = 0;
};

// The table's bytes when the file exists and holds the records its count declares.
bool ReadTable(const char* name, size_t recordBytes, std::string* bytes, uint32_t* count)
{
    const std::string folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    if (folder.empty() || !TableFields::ReadFile(folder + name, bytes))
        return false;
    if (bytes->size() < kCountBytes) {
        VtDebug_Log("OnedayMissionProcess : [%s] too short for its count", name);
        return false;
    }
    *count = TableFields::LoadUInt32(reinterpret_cast<const uint8_t*>(bytes->data()));
    if (kCountBytes + static_cast<uint64_t>(*count) * recordBytes + kTrailerBytes > bytes->size()) {
        VtDebug_Log("OnedayMissionProcess : [%s] holds fewer than its %u records", name, *count);
        return false;
    }
    return true;
}

} // namespace

void OnedayMissionProcess::ReadMissionTable()
{
    std::string bytes;
    uint32_t count = 0;
    if (!ReadTable(kMissionTable, kMissionRecordBytes, &bytes, &count))
        return;
    FieldCursor cursor(reinterpret_cast<const uint8_t*>(bytes.data()) + kCountBytes, bytes.size() - kCountBytes);
    for (uint32_t n = 0; n < count; ++n) {
        OnedayMissionDef definition;
        definition.id = cursor.Int16();
        definition.kind = cursor.Int16();
        definition.subKind = cursor.Int16();
        definition.stored = cursor.Int16();
        definition.rewardType = cursor.Int16();
        definition.rewardValue = cursor.Int32();
        definition.goal = cursor.Int32();
        cursor.Skip(32);
        m_missions.emplace(definition.id, definition);
    }
}

void OnedayMissionProcess::ReadLineRewardTable()
{
    std::string bytes;
    uint32_t count = 0;
    if (!ReadTable(kLineRewardTable, kLineRecordBytes, &bytes, &count))
        return;
    FieldCursor cursor(reinterpret_cast<const uint8_t*>(bytes.data()) + kCountBytes, bytes.size() - kCountBytes);
    for (uint32_t n = 0; n < count; ++n) {
        OnedayLineRewardDef definition;
        definition.id = cursor.Int16();
        definition.linesNeeded = cursor.Byte();
        definition.rewardType = cursor.Byte();
        definition.rewardSubType = static_cast<uint8_t>(cursor.Int16());
        definition.stored = cursor.Int16();
        definition.rewardValue = cursor.Int32();
        cursor.Skip(32);
        m_lineRewards.emplace(definition.id, definition);
    }
}

bool OnedayMissionProcess::FileLoad()
{
    const char* folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    VtFile* files = VtFile::GetInstance();
    if (!*folder || !files->File_Exist(folder, kProgressFile))
        return false;
    const long size = files->File_GetSize(folder, kProgressFile);
    if (size < 0)
        return false;
    void* loaded = files->File_Load(folder, kProgressFile, 0, size);
    if (!loaded)
        return false;
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(loaded), static_cast<const uint8_t*>(loaded) + size);
    std::free(loaded);

    FieldCursor cursor(bytes.data(), bytes.size());
    uint32_t sum = 0;
    m_dayNumber = cursor.Int32();
    sum += static_cast<uint32_t>(m_dayNumber);
    const uint8_t slotCount = cursor.Byte();
    sum += slotCount;
    bool fits = slotCount <= kSlotCount;
    for (int i = 0; fits && i < slotCount; ++i) {
        sum += cursor.Byte();
        OnedayMissionSlot& slot = m_slots[i];
        slot.state = OnedayMissionSlot::kInProgress;
        slot.missionId = cursor.Int32();
        slot.progress = cursor.Int32();
        sum += static_cast<uint32_t>(slot.missionId) + static_cast<uint32_t>(slot.progress);
        SetSlotMission(i, slot.missionId);
    }
    const uint8_t lineCount = fits ? cursor.Byte() : 0;
    sum += lineCount;
    fits = fits && lineCount <= kLineCount;
    for (int j = 0; fits && j < lineCount; ++j) {
        sum += cursor.Byte();
        OnedayMissionLine& line = m_lines[j];
        line.state = OnedayMissionLine::kLocked;
        line.rewardId = cursor.Int32();
        sum += static_cast<uint32_t>(line.rewardId);
        SetLineReward(j, line.rewardId);
    }
    if (fits) {
        const uint32_t stored = static_cast<uint32_t>(cursor.Int32());
        const int32_t dayStamp = cursor.Int32();
        fits = !cursor.IsShort() && stored == sum;
        if (!cursor.IsShort())
            m_dayStamp = dayStamp;
    }
    if (!fits) {
        VtDebug_Log("OnedayMissionProcess::FileLoad() failed....");
        ResetBoard();
    }
    UpdateBingo();
    VtLocalDate date;
    VtTimer::GetLocalDate(&date);
    if (date.hour >= kDayRuleHour && date.day != m_dayStamp)
        m_dayStamp = -1;
    return true;
}

bool OnedayMissionProcess::FileSave()
{
    const char* folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    if (!*folder)
        return false;
    SummedWriter writer;
    writer.Int32(m_dayNumber);
    writer.Byte(kSlotCount);
    for (const OnedayMissionSlot& slot : m_slots) {
        writer.Byte(static_cast<uint8_t>(slot.state));
        writer.Int32(slot.missionId);
        writer.Int32(slot.progress);
    }
    writer.Byte(kLineCount);
    for (const OnedayMissionLine& line : m_lines) {
        writer.Byte(static_cast<uint8_t>(line.state));
        writer.Int32(line.rewardId);
    }
    const uint32_t sum = writer.Sum();
    writer.PutRaw(sum);
    writer.PutRaw(static_cast<uint32_t>(m_dayStamp));
    const std::vector<uint8_t>& bytes = writer.Bytes();
    return VtFile::GetInstance()->File_Save(folder, kProgressFile, bytes.data(), static_cast<long>(bytes.size())) ==
           VtFile::kDone;
}
