#include "tests/support/render/PngFixture.h"

#include "port/graphics/PngWriter.h"

#include <cstring>
#include <zlib.h>

namespace testsupport {
namespace {

// Where the header chunk's type, width and checksum stand: after the 8-byte signature and
// the chunk's length, and after its 13 bytes of data.
constexpr size_t kHeaderType = 12;
constexpr size_t kHeaderWidth = 16;
constexpr size_t kHeaderChecksum = 29;

void PutBigEndian(std::string* bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        (*bytes)[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

} // namespace

std::string PngFixture::Encode(int width, int height, Channels channels, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> png;
    if (!port::PngWriter::Encode(width, height, channels, pixels, &png, port::PngWriter::Effort::Fast))
        return std::string();
    return std::string(png.begin(), png.end());
}

std::vector<uint8_t> PngFixture::MarkedRgba(int width, int height, const uint8_t background[4], int markX, int markY,
                                            const uint8_t mark[4])
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], background, 4);
    if (markX >= 0 && markY >= 0 && markX < width && markY < height)
        std::memcpy(&rgba[(static_cast<size_t>(markY) * width + markX) * 4], mark, 4);
    return rgba;
}

std::vector<uint8_t> PngFixture::FromRgba(const std::vector<uint8_t>& rgba, Channels channels)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.insert(out.end(), rgba.begin() + static_cast<long>(i), rgba.begin() + static_cast<long>(i + channels));
    return out;
}

std::string PngFixture::Truncated(const std::string& png, size_t keep)
{
    return png.substr(0, keep);
}

std::string PngFixture::Corrupted(const std::string& png)
{
    std::string bytes = png;
    const size_t chunk = bytes.find("IDAT");
    if (chunk == std::string::npos)
        return bytes;
    for (size_t i = chunk + 6; i < chunk + 14 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

std::string PngFixture::Claiming(const std::string& png, uint32_t width, uint32_t height)
{
    std::string bytes = png;
    if (bytes.size() < kHeaderChecksum + 4 || bytes.compare(kHeaderType, 4, "IHDR") != 0)
        return bytes;
    PutBigEndian(&bytes, kHeaderWidth, width);
    PutBigEndian(&bytes, kHeaderWidth + 4, height);
    const uLong checksum =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + kHeaderType), kHeaderChecksum - kHeaderType);
    PutBigEndian(&bytes, kHeaderChecksum, static_cast<uint32_t>(checksum));
    return bytes;
}

} // namespace testsupport
