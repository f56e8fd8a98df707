/*
 * Converts a pending report to and from its fixed-size file image. Bytes builds the image with
 * PutInt, Write stores it, and Read reverses both steps with GetInt. Both directions work from the
 * same offsets, so a layout change has to be made in Bytes and Read together.
 */
#include "tests/support/player/PendingReportFile.h"

#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

constexpr size_t kValueCount = 6;

// Shifting fixes the byte order whatever the host uses: 0x01020304 is stored as 04 03 02 01.
void PutInt(std::string& bytes, size_t at, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

int32_t GetInt(const std::string& bytes, size_t at)
{
    uint32_t bits = 0;
    // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
    // otherwise be sign-extended and set the higher bits too.
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(bits);
}

std::string PathOf(const std::string& folder)
{
    return folder + "/" + PendingReportFile::kName;
}

} // namespace

std::string PendingReportFile::Bytes(const PendingReport& report)
{
    std::string bytes(kSize, '\0');
    for (size_t i = 0; i < kQueryBytes; ++i) {
        // The padding is XORed as well, so past the query's end the file holds the position
        // itself: byte 300 is 300 & 0xff = 44, not zero.
        const uint8_t plain = i < report.query.size() ? static_cast<uint8_t>(report.query[i]) : 0;
        bytes[i] = static_cast<char>(plain ^ (i & 0xff));
    }
    const int32_t values[kValueCount] = {report.salesIndex, report.salesType, report.price,
                                         report.won,        report.amount,    report.bonus};
    for (size_t i = 0; i < kValueCount; ++i)
        PutInt(bytes, kQueryBytes + 4 * i, values[i]);
    return bytes;
}

std::optional<PendingReport> PendingReportFile::Read(const std::string& folder)
{
    std::ifstream in(PathOf(folder), std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != kSize)
        return std::nullopt;
    PendingReport report;
    for (size_t i = 0; i < kQueryBytes; ++i) {
        const char plain = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ (i & 0xff));
        // The first decoded zero ends the query, and the padding after it is not checked.
        if (plain == '\0')
            break;
        report.query.push_back(plain);
    }
    report.salesIndex = GetInt(bytes, kQueryBytes);
    report.salesType = GetInt(bytes, kQueryBytes + 4);
    report.price = GetInt(bytes, kQueryBytes + 8);
    report.won = GetInt(bytes, kQueryBytes + 12);
    report.amount = GetInt(bytes, kQueryBytes + 16);
    report.bonus = GetInt(bytes, kQueryBytes + 20);
    // The tail starts at 5000 + 4 * 6 = 5024. One nonzero byte turns the flag off for good.
    for (size_t i = kQueryBytes + 4 * kValueCount; i < kSize; ++i)
        report.zeroTail = report.zeroTail && bytes[i] == '\0';
    return report;
}

bool PendingReportFile::Write(const std::string& folder, const PendingReport& report)
{
    std::ofstream out(PathOf(folder), std::ios::binary | std::ios::trunc);
    const std::string bytes = Bytes(report);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the folder is missing the open fails, the stream stays failed through the write, and the
    // result is false.
    return static_cast<bool>(out);
}

bool PendingReportFile::Exists(const std::string& folder)
{
    return std::ifstream(PathOf(folder)).good();
}

} // namespace testsupport
