/*
 * Builds the two daily mission tables and the progress file, and reads the progress file back. Add
 * encodes each entry into a table and also keeps the struct, so tests can compare against what was
 * put in. Progress goes through ProgressBytes for both writing and checking: ReadProgress encodes
 * what it loaded again and compares the bytes, so a change of layout must be made in both.
 */
#include "tests/support/tables/DailyMissionFiles.h"

#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

// Must match the fields put by Add: five 16-bit fields and 2 reserved bytes (12), two 32-bit
// fields (8) and the text (32), less the one 16-bit slot the reserved pair fills, make 50.
constexpr int kMissionBytes = 50;
constexpr int kLineRewardBytes = 44;
constexpr int kTextBytes = 32;

// Appends little-endian fields and sums them the way the progress file does.
class ProgressWriter {
  public:
    void Byte(uint8_t value)
    {
        m_bytes.push_back(static_cast<char>(value));
        m_sum += value;
    }
    // Adds the value as a whole, not byte by byte: 256 adds 256. The sum wraps at 32 bits, so -1
    // lowers it by one.
    void Int32(int32_t value)
    {
        Raw(static_cast<uint32_t>(value));
        m_sum += static_cast<uint32_t>(value);
    }
    // Leaves the sum alone, as needed for the check sum itself and the day stamp after it.
    void Raw(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<char>(value >> shift));
    }
    uint32_t Sum() const { return m_sum; }
    const std::string& Bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
    uint32_t m_sum = 0;
};

// Starts at the highest byte and shifts down to the lowest. There is no bounds check, so the
// caller must make sure four bytes exist at `at`.
int32_t LoadInt32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return static_cast<int32_t>(value);
}

} // namespace

DailyMissionFiles::DailyMissionFiles() : m_missions("odmi", kMissionBytes), m_lineRewards("odmr", kLineRewardBytes) {}

DailyMissionFiles& DailyMissionFiles::Add(const DailyMission& mission)
{
    FixtureRecord record;
    record.PutInt16(mission.id);
    record.PutInt16(mission.kind);
    record.PutInt16(mission.subKind);
    record.PutReserved(2);
    record.PutInt16(mission.rewardType);
    record.PutInt32(mission.rewardValue);
    record.PutInt32(mission.goal);
    record.PutText(kTextBytes, "mission " + std::to_string(mission.id));
    m_missions.AddRecord(record);
    m_missionRecords.push_back(mission);
    return *this;
}

DailyMissionFiles& DailyMissionFiles::Add(const DailyLineReward& reward)
{
    FixtureRecord record;
    record.PutInt16(reward.id);
    record.PutUInt8(reward.linesNeeded);
    record.PutUInt8(reward.rewardType);
    // Held as one byte in the struct but stored as two.
    record.PutUInt16(reward.rewardSubType);
    record.PutReserved(2);
    record.PutInt32(reward.rewardValue);
    record.PutText(kTextBytes, "line reward " + std::to_string(reward.id));
    m_lineRewards.AddRecord(record);
    m_lineRewardRecords.push_back(reward);
    return *this;
}

DailyMissionFiles DailyMissionFiles::StandardBoard()
{
    DailyMissionFiles files;
    // Five of each; the time mission (kind 3) counts seconds, and its board shows whole minutes.
    constexpr int16_t kTimeKind = 3;
    constexpr int32_t kSecondsPerMinute = 60;
    // Reward types cycle 1, 2, 3 and values climb from 10 to 90. At i = 3 this gives id 104, type
    // 1, value 40 and a goal of 300 seconds.
    for (int16_t i = 0; i < 9; ++i)
        files.Add(DailyMission{static_cast<int16_t>(101 + i), i, 0, static_cast<int16_t>(1 + i % 3), 10 * (i + 1),
                               i == kTimeKind ? 5 * kSecondsPerMinute : 5});
    const uint8_t needed[] = {1, 3, 5, 8};
    for (int16_t j = 0; j < 4; ++j)
        files.Add(
            DailyLineReward{static_cast<int16_t>(1 + j), needed[j], static_cast<uint8_t>(1 + j), 0, 100 * (j + 1)});
    return files;
}

DailyMissionFiles& DailyMissionFiles::MissionCount(int32_t declared)
{
    m_missions.SetDeclaredCount(declared);
    return *this;
}

DailyMissionFiles& DailyMissionFiles::LineRewardCount(int32_t declared)
{
    m_lineRewards.SetDeclaredCount(declared);
    return *this;
}

bool DailyMissionFiles::WriteInto(const std::string& saveFolder, std::string* error) const
{
    // Stops at the first failure, so the line rewards are not written when the missions fail.
    return m_missions.WriteInto(saveFolder, error) && m_lineRewards.WriteInto(saveFolder, error);
}

// With nine slots: day number at 0, slot count at 4, slots of 9 bytes from 5, line count at 86,
// lines of 5 bytes from 87, sum at 107 and day stamp at 111, 115 bytes in all.
std::string DailyMissionFiles::ProgressBytes(const DailyProgress& progress)
{
    ProgressWriter writer;
    writer.Int32(progress.dayNumber);
    writer.Byte(static_cast<uint8_t>(progress.slotCount));
    for (int i = 0; i < progress.slotCount; ++i) {
        // Wraps round so that a count above 9 repeats the first slots instead of reading beyond
        // the array; 10 slots give 124 bytes.
        const DailyProgress::Slot& slot = progress.slots[i % 9];
        writer.Byte(slot.state);
        writer.Int32(slot.missionId);
        writer.Int32(slot.progress);
    }
    writer.Byte(4);
    for (const DailyProgress::Line& line : progress.lines) {
        writer.Byte(line.state);
        writer.Int32(line.rewardId);
    }
    writer.Raw(writer.Sum() + (progress.wrongSum ? 1 : 0));
    writer.Raw(static_cast<uint32_t>(progress.dayStamp));
    std::string bytes = writer.Bytes();
    // Cut last, so the sum still covers the whole content.
    if (progress.truncateAt > 0 && progress.truncateAt < bytes.size())
        bytes.resize(progress.truncateAt);
    return bytes;
}

bool DailyMissionFiles::WriteProgress(const std::string& saveFolder, const DailyProgress& progress)
{
    std::ofstream file(saveFolder + "/" + kProgressName, std::ios::binary | std::ios::trunc);
    const std::string bytes = ProgressBytes(progress);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::string DailyMissionFiles::ReadProgressBytes(const std::string& saveFolder)
{
    std::ifstream file(saveFolder + "/" + kProgressName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool DailyMissionFiles::ReadProgress(const std::string& saveFolder, DailyProgress* progress)
{
    const std::string bytes = ReadProgressBytes(saveFolder);
    // The size is tested first because the fixed offsets below rely on it. A file refused here
    // leaves `progress` untouched; one refused by the final comparison has already overwritten its
    // fields.
    if (bytes.size() != kProgressBytes || bytes[4] != 9 || bytes[86] != 4)
        return false;
    progress->dayNumber = LoadInt32(bytes, 0);
    for (size_t i = 0; i < 9; ++i) {
        progress->slots[i].state = static_cast<uint8_t>(bytes[5 + 9 * i]);
        progress->slots[i].missionId = LoadInt32(bytes, 6 + 9 * i);
        progress->slots[i].progress = LoadInt32(bytes, 10 + 9 * i);
    }
    for (size_t j = 0; j < 4; ++j) {
        progress->lines[j].state = static_cast<uint8_t>(bytes[87 + 5 * j]);
        progress->lines[j].rewardId = LoadInt32(bytes, 88 + 5 * j);
    }
    progress->dayStamp = LoadInt32(bytes, 111);
    DailyProgress copy = *progress;
    // The caller's struct may still have damage switches set, which would spoil the comparison.
    copy.wrongSum = false;
    copy.slotCount = 9;
    copy.truncateAt = 0;
    // The stored sum is never loaded; a wrong one shows up here as a difference at bytes 107 to
    // 110.
    return ProgressBytes(copy) == bytes;
}

} // namespace testsupport
