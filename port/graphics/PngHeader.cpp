/*
 * Checks the fixed opening bytes of a PNG and takes the two sides from their fixed offsets.
 */
#include "port/graphics/PngHeader.h"

#include <cstdint>
#include <cstring>

namespace port {
namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the header chunk: its length (13), its type, width and height.
constexpr size_t kTypeAt = 12;
constexpr size_t kWidthAt = 16;
constexpr size_t kHeightAt = 20;
constexpr size_t kSizeEnd = 24;
// PNG sides are at most 2^31 - 1.
constexpr uint32_t kMaxSide = 0x7FFFFFFF;

// Each byte is widened before the shift, as a high byte of 0x80 or more would overflow an int. 00
// 00 01 2C gives 300.
uint32_t BigEndian(const unsigned char* at)
{
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

} // namespace

bool PngHeader::ReadSize(const void* bytes, size_t length, int* width, int* height)
{
    const auto* data = static_cast<const unsigned char*>(bytes);
    // The length is tested first, so the reads stay within 24 bytes.
    if (!data || length < kSizeEnd || std::memcmp(data, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(data + kTypeAt, "IHDR", 4) != 0)
        return false;
    const uint32_t w = BigEndian(data + kWidthAt);
    const uint32_t h = BigEndian(data + kHeightAt);
    // The upper bound makes the casts to int lossless. On failure the outputs are untouched.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

} // namespace port
