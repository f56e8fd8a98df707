/*
 * Produces PNG bytes in two ways: Encode hands pixels to the port's writer, while Assemble lays
 * out the signature, header, rows and chunks itself with zlib. The damaging methods work on a copy
 * of finished PNG bytes, so they accept the output of either. Claiming repairs the checksum after
 * its change, whereas Corrupted leaves it stale.
 */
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

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";

// Adam7: where each pass starts and how far apart its pixels stand.
constexpr int kPassStartRow[] = {0, 0, 4, 0, 2, 0, 1};
constexpr int kPassStartColumn[] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kPassRowStep[] = {8, 8, 8, 4, 4, 2, 2};
constexpr int kPassColumnStep[] = {8, 8, 4, 4, 2, 2, 1};

// Overwrites four bytes in place, highest first: 258 becomes 0, 0, 1, 2. The string must already
// reach at + 4.
void PutBigEndian(std::string* bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        (*bytes)[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

std::string BigEndian(uint32_t value)
{
    std::string bytes(4, '\0');
    PutBigEndian(&bytes, 0, value);
    return bytes;
}

// One row (or one pass's part of it) led by filter byte 0: no filter.
void AddRow(const PngFixture::Parts& parts, int y, int firstColumn, int columnStep, std::string* rows)
{
    rows->push_back('\0');
    // Writing the sample byte twice gives v * 257: 0x12 becomes 0x1212.
    const size_t sampleBytes = parts.sixteenBit ? 2 : 1;
    for (int x = firstColumn; x < parts.width; x += columnStep)
        for (int c = 0; c < parts.channels; ++c)
            rows->append(sampleBytes,
                         static_cast<char>(parts.pixels[(static_cast<size_t>(y) * parts.width + x) * parts.channels +
                                                        static_cast<size_t>(c)]));
}

std::string Rows(const PngFixture::Parts& parts)
{
    std::string rows;
    if (!parts.interlaced) {
        for (int y = 0; y < parts.height; ++y)
            AddRow(parts, y, 0, 1, &rows);
        return rows;
    }
    // A pass without columns must add no rows, or its filter bytes would shift all the data after
    // them. A picture 3 wide skips the second pass, which starts at column 4.
    for (int pass = 0; pass < 7; ++pass)
        if (kPassStartColumn[pass] < parts.width)
            for (int y = kPassStartRow[pass]; y < parts.height; y += kPassRowStep[pass])
                AddRow(parts, y, kPassStartColumn[pass], kPassColumnStep[pass], &rows);
    return rows;
}

std::string Deflated(const std::string& data, bool stored)
{
    // The buffer starts at zlib's worst-case size; compress2 then sets length to the bytes really
    // written, and the string is cut to that.
    uLongf length = compressBound(data.size());
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &length, reinterpret_cast<const Bytef*>(data.data()), data.size(),
                  stored ? Z_NO_COMPRESSION : Z_BEST_COMPRESSION) != Z_OK)
        return std::string();
    out.resize(length);
    return out;
}

// PNG's colour type codes: 0 for grey, 2 for RGB, 6 for RGBA.
int ColourType(PngFixture::Channels channels)
{
    return channels == PngFixture::kGrey ? 0 : channels == PngFixture::kRgb ? 2 : 6;
}

} // namespace

// Returns an empty string when the writer refuses the input.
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
    // A mark outside the picture is left out, which gives a plain background.
    if (markX >= 0 && markY >= 0 && markX < width && markY < height)
        std::memcpy(&rgba[(static_cast<size_t>(markY) * width + markX) * 4], mark, 4);
    return rgba;
}

std::vector<uint8_t> PngFixture::FromRgba(const std::vector<uint8_t>& rgba, Channels channels)
{
    std::vector<uint8_t> out;
    // The channel count doubles as the number of bytes kept from each pixel: 3 drops alpha, 1
    // keeps only red.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.insert(out.end(), rgba.begin() + static_cast<long>(i), rgba.begin() + static_cast<long>(i + channels));
    return out;
}

// The pixels must cover width * height * channels samples, as they are indexed without a check.
std::string PngFixture::Assemble(const Parts& parts)
{
    std::string header = BigEndian(static_cast<uint32_t>(parts.width)) + BigEndian(static_cast<uint32_t>(parts.height));
    header += static_cast<char>(parts.sixteenBit ? 16 : 8);
    header += static_cast<char>(ColourType(parts.channels));
    // Compression method and filter method, both 0, stand between the colour type and the
    // interlace flag.
    header += std::string(2, '\0');
    header += static_cast<char>(parts.interlaced ? 1 : 0);
    std::string png = std::string(kSignature, 8) + Chunk("IHDR", header);
    // The extra zeros are added before compression, so the stream itself is valid but inflates to
    // more than the rows need.
    const std::string data = Deflated(Rows(parts) + std::string(parts.zerosPastRows, '\0'), parts.stored);
    // With a chunk size of 10, 25 bytes become chunks of 10, 10 and 5. The size must be above zero
    // or the loop never advances.
    for (size_t at = 0; at < data.size(); at += parts.chunkSize)
        png += Chunk("IDAT", data.substr(at, parts.chunkSize));
    return png + parts.beforeEnd + Chunk("IEND", "");
}

// The length counts the data alone, while the checksum covers type and data. An empty chunk is
// therefore 12 bytes long.
std::string PngFixture::Chunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    const uLong checksum = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return BigEndian(static_cast<uint32_t>(data.size())) + body + BigEndian(static_cast<uint32_t>(checksum));
}

// A keep beyond the end returns the whole picture.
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
    // The data starts 4 bytes after the chunk's type; starting at 6 leaves the two-byte zlib
    // header intact, so the damage hits the deflate stream. XOR with a nonzero value changes every
    // byte it touches.
    for (size_t i = chunk + 6; i < chunk + 14 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

std::string PngFixture::Claiming(const std::string& png, uint32_t width, uint32_t height)
{
    std::string bytes = png;
    // Bytes too short for a full header, or without IHDR in its place, come back unchanged.
    if (bytes.size() < kHeaderChecksum + 4 || bytes.compare(kHeaderType, 4, "IHDR") != 0)
        return bytes;
    PutBigEndian(&bytes, kHeaderWidth, width);
    PutBigEndian(&bytes, kHeaderWidth + 4, height);
    // Covers 29 - 12 = 17 bytes: the 4 of the type and the 13 of the header data.
    const uLong checksum =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + kHeaderType), kHeaderChecksum - kHeaderType);
    PutBigEndian(&bytes, kHeaderChecksum, static_cast<uint32_t>(checksum));
    return bytes;
}

} // namespace testsupport
