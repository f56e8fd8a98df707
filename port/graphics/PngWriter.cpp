/*
 * Turns 8-bit pixels into PNG bytes in memory and, for RGBA, puts those bytes in a file. Write
 * calls Encode before it opens anything, so input that Encode refuses leaves a file already at
 * that path untouched. No state is kept between calls.
 */
#include "port/graphics/PngWriter.h"

#include "port/core/PlatformLog.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace port {
namespace {

bool Fail(const char* what, const std::string& path)
{
    const std::string line = std::string("PngWriter : [") + path + "] " + what;
    PlatformLog::Write(line.c_str());
    return false;
}

png_uint_32 FormatFor(int channels)
{
    return channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
}

} // namespace

bool PngWriter::Encode(int width, int height, int channels, const std::vector<uint8_t>& pixels,
                       std::vector<uint8_t>* png, Effort effort)
{
    // The first cast makes the whole product a size_t instead of an int. A 2 by 3 RGBA picture
    // needs 24 bytes; a longer buffer is accepted and its tail ignored.
    if (width < 1 || height < 1 || (channels != 1 && channels != 3 && channels != 4) ||
        pixels.size() < static_cast<size_t>(width) * height * channels)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = FormatFor(channels);
    if (effort == Effort::Fast)
        image.flags |= PNG_IMAGE_FLAG_FAST;
    // One pass into a buffer of the worst-case size (a null buffer would make libpng compress twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
    if (!png_image_write_to_memory(&image, buffer.get(), &size, 0, pixels.data(), 0, nullptr))
        return false;
    // The call has changed size from the buffer's capacity to the number of bytes written, so only
    // the real PNG is copied.
    png->assign(buffer.get(), buffer.get() + size);
    return true;
}

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, Effort effort)
{
    std::vector<uint8_t> png;
    if (!Encode(width, height, 4, rgba, &png, effort))
        return Fail("bad image size", path);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return Fail("open failed", path);
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    std::remove(path.c_str());
    return Fail("write failed", path);
}

} // namespace port
