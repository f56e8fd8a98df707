/*
 * Turns collected records into the bytes of a table file and writes them to disk. Body joins the
 * count and the records, Sum adds up that body, Trailer derives the checksum from the sum, and
 * Bytes appends it before applying flips and truncation. Everything is rebuilt on each call, so
 * options may be set before or after the records are added.
 */
#include "tests/support/tables/TableFixtureFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testsupport {

namespace {

constexpr uint64_t kTwoTo32 = uint64_t(1) << 32;

// Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
void PutLittle32(std::string* bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes->push_back(static_cast<char>(value >> shift));
}

} // namespace

TableFixtureFile::TableFixtureFile(std::string name, int recordBytes)
    : m_name(std::move(name)), m_recordBytes(recordBytes)
{
}

void TableFixtureFile::AddRecord(const FixtureRecord& record)
{
    // A record of the wrong size would shift every later record in the file, so this stops the run
    // at once instead of returning an error.
    if (static_cast<int>(record.Bytes().size()) != m_recordBytes) {
        std::fprintf(stderr, "TableFixtureFile : %s row has %zu bytes, expected %d\n", m_name.c_str(),
                     record.Bytes().size(), m_recordBytes);
        std::abort();
    }
    m_records.push_back(record);
}

std::string TableFixtureFile::Body() const
{
    std::string body;
    // A declared count replaces only this number; the records that follow stay as they are. It is
    // part of the summed bytes, so the trailer still matches it.
    PutLittle32(&body, static_cast<uint32_t>(m_declaredCount.value_or(RecordCount())));
    for (const FixtureRecord& record : m_records) {
        std::string bytes = record.Bytes();
        const std::vector<bool>& reserved = record.ReservedMask();
        for (size_t i = 0; i < reserved.size(); ++i) {
            // The fill goes in before summing, so changing it changes the trailer as well.
            if (reserved[i])
                bytes[i] = static_cast<char>(m_reservedFill);
        }
        body += bytes;
    }
    return body;
}

std::vector<bool> TableFixtureFile::BodyReservedMask() const
{
    // The four count bytes come first in the body and are never reserved; without these entries
    // the mask would be four positions off in Sum.
    std::vector<bool> mask(4, false);
    for (const FixtureRecord& record : m_records) {
        std::vector<bool> reserved = record.ReservedMask();
        // Pads a mask shorter than its record so that the next record's entries still line up with
        // its bytes.
        reserved.resize(record.Bytes().size(), false);
        mask.insert(mask.end(), reserved.begin(), reserved.end());
    }
    return mask;
}

uint64_t TableFixtureFile::Sum() const
{
    const std::string body = Body();
    if (!IsSlotTable()) {
        uint64_t sum = 0;
        for (char byte : body)
            sum += static_cast<uint8_t>(byte);
        return sum;
    }
    const std::vector<bool> reserved = BodyReservedMask();
    uint32_t sum = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(body[i]);
        // A reserved 0xFF adds -1, while the same value elsewhere adds 255. The unsigned 32-bit
        // sum wraps: 10 plus a reserved 0xFF gives 9.
        sum += reserved[i] ? static_cast<uint32_t>(static_cast<int8_t>(byte)) : byte;
    }
    return sum;
}

bool TableFixtureFile::SumReaches32Bits() const
{
    return !IsSlotTable() && Sum() >= kTwoTo32;
}

uint32_t TableFixtureFile::Trailer() const
{
    // A fixed trailer wins over both the computed sum and any shift, and skips the warning below.
    if (m_trailer)
        return *m_trailer;
    const uint64_t sum = Sum();
    if (SumReaches32Bits())
        std::fprintf(stderr, "TableFixtureFile : %s sums to %llu, 2^32 or more; no trailer can match\n",
                     RelativePath().c_str(), static_cast<unsigned long long>(sum));
    // The shift is added modulo 2^32: a sum of 300 shifted by -1 gives 299, and a sum of 0 gives
    // 0xFFFFFFFF.
    return static_cast<uint32_t>(sum + static_cast<uint64_t>(m_trailerShift));
}

std::string TableFixtureFile::Bytes() const
{
    std::string bytes = Body();
    PutLittle32(&bytes, Trailer());
    // Flips come after the trailer is computed, so one flipped body byte leaves the trailer stale.
    // Offsets past the end are ignored, and flipping the same offset twice restores the byte.
    for (size_t offset : m_flips) {
        if (offset < bytes.size())
            bytes[offset] = static_cast<char>(~bytes[offset]);
    }
    // Truncation comes last and can only shorten; a length at or beyond the full size changes
    // nothing.
    if (m_truncateAt && *m_truncateAt < bytes.size())
        bytes.resize(*m_truncateAt);
    return bytes;
}

bool TableFixtureFile::CreateFolder(const std::string& path, std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code code;
    fs::path partial;
    for (const fs::path& part : fs::path(path)) {
        partial /= part;
        if (fs::is_directory(partial, code))
            continue;
        if (!fs::create_directory(partial, code)) {
            *error = "cannot create folder " + partial.string() + (code ? ": " + code.message() : "");
            return false;
        }
        // Set explicitly because the process's umask affects the mode at creation. Folders that
        // already existed keep their permissions.
        fs::permissions(partial, fs::perms::owner_all, code);
    }
    return true;
}

bool TableFixtureFile::WriteInto(const std::string& saveFolder, std::string* error) const
{
    if (!CreateFolder(saveFolder + "/bin", error))
        return false;
    const std::string path = saveFolder + "/" + RelativePath();
    const std::string temporary = path + ".tmp";
    const std::string bytes = Bytes();
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        *error = "cannot write " + temporary;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so the file is closed even after a short write, and because buffered
    // data may fail only then. The rename runs only if both succeeded, so a failed write leaves an
    // earlier file at the final path untouched.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace testsupport
