/*
 * Makes PNG bytes and raw pixel buffers for image tests, including damaged files. MarkedRgba fills
 * a buffer, FromRgba cuts it down to the wanted channels, Encode turns pixels into a file, and
 * Truncated and Corrupted spoil a finished one.
 */
#include "tests/support/PngFixture.h"

#include <png.h>

#include <cstring>

namespace testsupport {

std::string PngFixture::Encode(int width, int height, Channels channels, const std::vector<uint8_t>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == kGrey ? PNG_FORMAT_GRAY : channels == kRgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // The first write, with no memory given, just reports the size needed; the second fills the
    // buffer. The zero row stride tells libpng that rows are packed without gaps, so `pixels` must
    // hold width * height * channels bytes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return std::string();
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        return std::string();
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> PngFixture::MarkedRgba(int width, int height, const uint8_t background[4], int markX, int markY,
                                            const uint8_t mark[4])
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], background, 4);
    // A mark outside the image leaves plain background. In a 4-wide image the mark (1, 2) lands at
    // byte (2 * 4 + 1) * 4 = 36.
    if (markX >= 0 && markY >= 0 && markX < width && markY < height)
        std::memcpy(&rgba[(static_cast<size_t>(markY) * width + markX) * 4], mark, 4);
    return rgba;
}

std::vector<uint8_t> PngFixture::FromRgba(const std::vector<uint8_t>& rgba, Channels channels)
{
    std::vector<uint8_t> out;
    // The enum value serves as the number of leading bytes kept, so 3 keeps red, green and blue.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.insert(out.end(), rgba.begin() + static_cast<long>(i), rgba.begin() + static_cast<long>(i + channels));
    return out;
}

std::string PngFixture::Truncated(const std::string& png, size_t keep) { return png.substr(0, keep); }

std::string PngFixture::Corrupted(const std::string& png)
{
    std::string bytes = png;
    const size_t chunk = bytes.find("IDAT");
    if (chunk == std::string::npos)
        return bytes;
    // Skips the four type letters and the two-byte zlib header, then changes eight bytes of
    // compressed data: with IDAT at 37, bytes 43 to 50. The chunk's checksum is not updated.
    for (size_t i = chunk + 6; i < chunk + 14 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

} // namespace testsupport
