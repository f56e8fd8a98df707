#pragma once
// The skill-level floor file "/bin/slt.bin" of the save folder, read whole and checked
// before use: its count must fit the file, and its trailer is a 32-bit wrapping sum in which
// the reserved bytes count as signed.

#include "game/foundation/tables/SkillLevelFloorRow.h"

#include <cstdint>
#include <string>
#include <vector>

class SkillLevelFloorTable {
  public:
    static constexpr int kRecordBytes = 54;
    static constexpr int kReservedBytes = 30;

    // False when the file is missing, its count is 0 or less, or the records do not fit.
    bool Load();
    uint32_t Sum() const { return m_sum; }
    bool TrailerMatches() const { return m_trailer == m_sum; }
    // Raises the player's owned skills to the floors of every cleared stage.
    void Apply() const;

  private:
    bool Parse(const std::string& bytes);
    void AddToSum(const uint8_t* bytes, int count, bool asSigned);
    static void ApplyRow(const SkillLevelFloorRow& row);

    std::vector<SkillLevelFloorRow> m_rows;
    uint32_t m_sum = 0;
    uint32_t m_trailer = 0;
};
