/*
 * Loads the skill floors from the save folder and raises the player's skills to them. Load reads
 * the whole file and hands it to Parse, which turns the records into rows while AddToSum adds up
 * the bytes. Parse stores the trailer without comparing it, so the caller asks TrailerMatches
 * before it uses Apply. Parse adds to the rows and the sum already held, so one table object is
 * meant for one load.
 */
#include "game/foundation/tables/SkillLevelFloorTable.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/TableFields.h"

namespace {

constexpr int kMaskBits = 64;

} // namespace

bool SkillLevelFloorTable::Load()
{
    std::string bytes;
    const std::string path = std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/bin/slt.bin";
    return TableFields::ReadFile(path, &bytes) && Parse(bytes);
}

bool SkillLevelFloorTable::Parse(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < 4)
        return false;
    const int32_t count = static_cast<int32_t>(TableFields::LoadUInt32(data));
    AddToSum(data, 4, false);
    if (count <= 0)
        return false;
    // The 64-bit product cannot overflow for a large count. Two records need 4 + 2 * 54 + 4 = 116
    // bytes.
    if (4 + int64_t(count) * kRecordBytes + 4 > static_cast<int64_t>(bytes.size())) {
        VtDebug_Log("SkillLevelFloorTable : /bin/slt.bin count %d does not fit its %zu bytes", count, bytes.size());
        return false;
    }

    const uint8_t* record = data + 4;
    for (int32_t r = 0; r < count; ++r, record += kRecordBytes) {
        SkillLevelFloorRow row;
        row.world = record[0];
        row.stageBit = record[1];
        for (int i = 0; i < SkillLevelFloorRow::kSkillSlots; ++i)
            row.minimumLevels[i] = TableFields::LoadUInt16(record + 2 + 2 * i);
        // The first 24 bytes (world, stage bit and eleven 16-bit levels) count as unsigned, the
        // other 30 as signed.
        AddToSum(record, kRecordBytes - kReservedBytes, false);
        AddToSum(record + kRecordBytes - kReservedBytes, kReservedBytes, true);
        m_rows.push_back(row);
    }
    m_trailer = TableFields::LoadUInt32(record);
    return true;
}

void SkillLevelFloorTable::AddToSum(const uint8_t* bytes, int count, bool asSigned)
{
    // A signed byte 0xFF adds 0xFFFFFFFF, which lowers the wrapping sum by 1; an unsigned one adds
    // 255.
    for (int i = 0; i < count; ++i)
        m_sum += asSigned ? static_cast<uint32_t>(static_cast<int8_t>(bytes[i])) : bytes[i];
}

void SkillLevelFloorTable::Apply() const
{
    for (const SkillLevelFloorRow& row : m_rows)
        ApplyRow(row);
}

void SkillLevelFloorTable::ApplyRow(const SkillLevelFloorRow& row)
{
    UserDataManager* player = UserDataManager::GetInstance();
    // The range test comes first because shifting by 64 or more bits is undefined.
    if (row.stageBit >= kMaskBits || !(player->GetWorldClearBits(row.world) >> row.stageBit & 1u))
        return;
    for (int i = 0; i < SkillLevelFloorRow::kSkillSlots; ++i) {
        auto* skill = player->GetSkill(i);
        // Levels only go up: with a floor of 5, level 3 becomes 5 and level 7 stays.
        if (skill && skill->owned && skill->level < row.minimumLevels[i])
            skill->level = row.minimumLevels[i];
    }
}
