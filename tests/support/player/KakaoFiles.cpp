/*
 * Plants and reads back packed files under the caches folder. Writers lay the fields out in a byte
 * string, pack it and store it; readers unpack first and then take the fields from the same
 * offsets. The history and token formats share the packing helpers and differ only in their
 * payload, so a change to a field's width or order has to be made on both the writing and the
 * reading side.
 */
#include "tests/support/player/KakaoFiles.h"

#include "engine/platform/files/VtDataPacker.h"
#include "engine/platform/files/VtFile.h"
#include "tests/support/app/TestRoots.h"

#include <cstring>
#include <sys/stat.h>

namespace testsupport {

namespace {

std::string Caches()
{
    return VtFile::GetInstance()->GetCachesPath();
}

// Appends the value's bytes in the machine's own byte order; callers name the type explicitly to
// fix the width of the field.
template <typename T> void Put(std::string& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

// Copies the bytes out because a field may sit at an unaligned address; the double of the first
// record starts at offset 20.
template <typename T> T Get(const uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

std::string Packed(const std::string& data)
{
    VtDataPacker packer;
    packer.Pack(data.data(), data.size());
    // Copies the packed data into a string while the packer, a local object, still exists.
    return std::string(reinterpret_cast<const char*>(packer.GetPackedData()), packer.GetPackedSize());
}

// An unreadable file and a nonzero unpack result both give nullopt, so callers cannot tell the two
// apart.
std::optional<std::string> Unpacked(const std::string& path)
{
    std::string image;
    if (!TestRoots::ReadFile(path, &image))
        return std::nullopt;
    VtDataPacker packer;
    packer.Unpack(image.data(), image.size());
    if (packer.GetResult() != 0)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(packer.GetUnpackedData()), packer.GetUnpackedSize());
}

} // namespace

std::string KakaoFiles::HistoryPath()
{
    return Caches() + "/VtKakao/MessageHistory.dat";
}

std::string KakaoFiles::TokenPath(const std::string& name)
{
    return Caches() + "/Kakao/" + name;
}

void KakaoFiles::WriteHistory(const KakaoHistoryImage& image)
{
    std::string payload;
    Put<int32_t>(payload, image.version);
    Put<int32_t>(payload, image.count);
    // Fields are written one by one, 8 + 4 + 8 = 20 bytes per record. Copying the struct whole
    // would also write any padding the compiler puts before the double.
    for (const KakaoHistoryRecord& record : image.records) {
        Put<int64_t>(payload, record.receiverId);
        Put<int32_t>(payload, record.type);
        Put<double>(payload, record.time);
    }
    WriteHistoryBytes(Packed(payload));
}

void KakaoFiles::WriteHistoryBytes(const std::string& packed)
{
    TestRoots::WriteFile(HistoryPath(), packed);
}

std::optional<KakaoHistoryImage> KakaoFiles::ReadHistory()
{
    const std::optional<std::string> payload = Unpacked(HistoryPath());
    // Version and count take 8 bytes, so a shorter payload has no complete header to read.
    if (!payload || payload->size() < 8)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(payload->data());
    KakaoHistoryImage image;
    image.version = Get<int32_t>(bytes);
    image.count = Get<int32_t>(bytes + 4);
    // The number of records comes from the payload's size, not from the stored count, so a false
    // count stays visible beside the real records. A payload of 50 bytes gives two records, at 8
    // and 28, and the last 2 bytes are ignored.
    for (size_t offset = 8; offset + 20 <= payload->size(); offset += 20)
        image.records.push_back(
            {Get<int64_t>(bytes + offset), Get<int32_t>(bytes + offset + 8), Get<double>(bytes + offset + 12)});
    return image;
}

void KakaoFiles::WriteToken(const std::string& name, const std::string& token)
{
    // The size plus one takes in the terminating zero that c_str() guarantees.
    TestRoots::WriteFile(TokenPath(name), Packed(std::string(token.c_str(), token.size() + 1)));
}

std::optional<std::string> KakaoFiles::ReadToken(const std::string& name)
{
    const std::optional<std::string> text = Unpacked(TokenPath(name));
    if (!text)
        return std::nullopt;
    // Building from c_str() stops at the first zero byte, which drops the stored terminator.
    return std::string(text->c_str());
}

int KakaoFiles::Mode(const std::string& path)
{
    struct stat status {};
    // The mask strips the file type and the set-id and sticky bits, so the result compares
    // directly with an octal mode such as 0600.
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

} // namespace testsupport
