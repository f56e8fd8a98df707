/*
 * Writes zip archives through minizip and damages finished ones by editing their bytes. Write adds
 * the entries in order and closes the archive; CorruptBody and DeclareSize then load the whole
 * file, find an entry by header signature and name, change bytes without moving any, and write the
 * file back. Both return false when no entry matches.
 */
#include "tests/support/net/ZipFixture.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <zip.h>
#include <zlib.h>

namespace testsupport {
namespace {

// Reads a number of up to four bytes stored lowest byte first, starting from its last byte: 50 4b
// 03 04 gives 0x04034b50. The cast keeps bytes above 7f from being sign-extended. Nothing is
// bounds-checked here, so callers first make sure the header fits.
uint32_t Little(const std::string& bytes, size_t at, int width)
{
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

void PutLittle(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool ReadAll(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly, so the state still tells whether the file
    // opened: a missing file gives false, an empty one true.
    return static_cast<bool>(in) || in.eof();
}

bool WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool AddEntry(zipFile zip, const ZipFixtureEntry& entry, const char* password)
{
    zip_fileinfo info{};
    info.tmz_date.tm_year = static_cast<uInt>(entry.year);
    // minizip counts months from 0, so June (6) is passed as 5.
    info.tmz_date.tm_mon = static_cast<uInt>(entry.month - 1);
    info.tmz_date.tm_mday = static_cast<uInt>(entry.day);
    info.tmz_date.tm_hour = static_cast<uInt>(entry.hour);
    info.tmz_date.tm_min = static_cast<uInt>(entry.minute);
    info.tmz_date.tm_sec = static_cast<uInt>(entry.second);
    // minizip wants the checksum before the data, for the encryption header it writes when there
    // is a password.
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(entry.body.data()), static_cast<uInt>(entry.body.size()));
    if (zipOpenNewFileInZip3(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                             entry.deflated ? Z_DEFLATED : 0, entry.deflated ? Z_DEFAULT_COMPRESSION : 0, 0, 15, 8,
                             Z_DEFAULT_STRATEGY, password, crc) != ZIP_OK)
        return false;
    // An empty body has nothing to write and counts as written. The entry is closed even after a
    // failed write, so that the archive itself can still be closed.
    const bool written = entry.body.empty() || zipWriteInFileInZip(zip, entry.body.data(),
                                                                   static_cast<unsigned>(entry.body.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

} // namespace

bool ZipFixture::Write(const std::string& path, const std::vector<ZipFixtureEntry>& entries, const char* password)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    // After a failure the remaining entries are skipped, but zipClose below still runs, because it
    // releases the handle.
    for (const ZipFixtureEntry& entry : entries)
        ok = ok && AddEntry(zip, entry, password);
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool ZipFixture::CorruptBody(const std::string& path, const std::string& entryName)
{
    // The inner block closes the input before the same path is opened for writing. An unreadable
    // file leaves no bytes, so the loop never starts and the result is false.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Steps from one local header to the next and stops at the first other signature. With a
    // 5-byte name, no extra field and 20 compressed bytes, a header at 0 has its body at 35 and
    // the next header at 55.
    for (size_t at = 0; at + 30 <= bytes.size() && Little(bytes, at, 4) == 0x04034b50;) {
        const uint32_t compressed = Little(bytes, at + 18, 4);
        const uint32_t nameLength = Little(bytes, at + 26, 2);
        const uint32_t extraLength = Little(bytes, at + 28, 2);
        const size_t body = at + 30 + nameLength + extraLength;
        if (body + compressed > bytes.size())
            return false;
        // An entry with no stored bytes has nothing to flip and is passed over. For 20 bytes, the
        // one at offset 10 changes; the xor guarantees a different value.
        if (bytes.compare(at + 30, nameLength, entryName) == 0 && compressed > 0) {
            bytes[body + compressed / 2] = static_cast<char>(bytes[body + compressed / 2] ^ 0x20);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return static_cast<bool>(out);
        }
        at = body + compressed;
    }
    return false;
}

bool ZipFixture::DeclareSize(const std::string& path, const std::string& entryName, uint32_t size)
{
    std::string bytes;
    if (!ReadAll(path, &bytes))
        return false;
    bool found = false;
    // Tries each offset instead of stepping by sizes, and goes on after a match, because the size
    // stands in both the local and the central header and a reader may use either.
    for (size_t at = 0; at + 46 <= bytes.size(); ++at) {
        const uint32_t signature = Little(bytes, at, 4);
        // Local header: size at 22, name length at 26, name at 30; central header: 24, 28, 46.
        const bool local = signature == 0x04034b50;
        const bool central = signature == 0x02014b50;
        if (!local && !central)
            continue;
        const size_t nameAt = at + (local ? 30 : 46);
        const uint32_t nameLength = Little(bytes, at + (local ? 26 : 28), 2);
        if (nameAt + nameLength <= bytes.size() && bytes.compare(nameAt, nameLength, entryName) == 0) {
            PutLittle(bytes, at + (local ? 22 : 24), size);
            found = true;
        }
    }
    // Without a match the file is left as it was.
    return found && WriteAll(path, bytes);
}

} // namespace testsupport
