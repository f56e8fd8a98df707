#pragma once
// Writes a game table file for tests and tools: the int32 count, the records, then the trailer.
// The twelve tables sum every byte before the trailer unsigned into 64 bits; "slt" keeps a
// 32-bit wrapping sum that counts its reserved bytes as signed. Corruption options change
// exactly what they name and are applied when the bytes are built.

#include "tests/support/tables/FixtureRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class TableFixtureFile {
  public:
    // The leading record count's size, and a count no file can hold.
    static constexpr size_t kCountBytes = 4;
    static constexpr int32_t kHugeCount = 0x7FFFFFFF;

    TableFixtureFile(std::string name, int recordBytes);

    template <typename Row> static TableFixtureFile Of() { return TableFixtureFile(Row::kName, Row::kBytes); }
    template <typename Row> void Add(const Row& row)
    {
        FixtureRecord record;
        row.WriteTo(&record);
        AddRecord(record);
    }
    // Aborts when the record is not exactly the table's record size.
    void AddRecord(const FixtureRecord& record);

    // Corruption options.
    void SetDeclaredCount(int32_t count) { m_declaredCount = count; }
    void SetTrailer(uint32_t trailer) { m_trailer = trailer; }
    void ShiftTrailer(int64_t delta) { m_trailerShift = delta; }
    // Inverts every bit of the byte at `offset` of the finished file (count, field, reserved or trailer).
    void FlipByte(size_t offset) { m_flips.push_back(offset); }
    // Keeps only the first `length` bytes.
    void TruncateAt(size_t length) { m_truncateAt = length; }
    void FillReserved(uint8_t value) { m_reservedFill = value; }

    const std::string& Name() const { return m_name; }
    std::string RelativePath() const { return "bin/" + m_name + ".bin"; }
    int RecordCount() const { return static_cast<int>(m_records.size()); }
    bool IsSlotTable() const { return m_name == "slt"; }
    // The sum of every byte before the trailer by the file's rule (before flips).
    uint64_t Sum() const;
    // True when a table's 64-bit sum reaches 2^32: no trailer can then match.
    bool SumReaches32Bits() const;
    std::string Bytes() const;

    // Writes save folder + "/" + RelativePath(), creating folders 0700, through a temporary file
    // and a rename. On failure `error` says why.
    bool WriteInto(const std::string& saveFolder, std::string* error) const;
    // Creates a folder and its missing parents with mode 0700.
    static bool CreateFolder(const std::string& path, std::string* error);

  private:
    std::string Body() const;
    std::vector<bool> BodyReservedMask() const;
    uint32_t Trailer() const;

    std::string m_name;
    int m_recordBytes;
    std::vector<FixtureRecord> m_records;
    std::optional<int32_t> m_declaredCount;
    std::optional<uint32_t> m_trailer;
    int64_t m_trailerShift = 0;
    std::vector<size_t> m_flips;
    std::optional<size_t> m_truncateAt;
    uint8_t m_reservedFill = 0;
};

} // namespace testsupport
