#include "port/graphics/PngReader.h"

#include "port/core/PlatformLog.h"

#include <png.h>

#include <cstring>
#include <new>
#include <string>

namespace port {
namespace {

bool SizeAccepted(png_uint_32 width, png_uint_32 height)
{
    const png_uint_32 maxSide = static_cast<png_uint_32>(PngReader::kMaxSide);
    if (width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
        static_cast<int64_t>(width) * height <= PngReader::kMaxPixels)
        return true;
    PlatformLog::Write(("PngReader : a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is past the size limit, not decoded")
                           .c_str());
    return false;
}

bool ReadPixels(png_image* png, DecodedImage* image)
{
    png->format = PNG_FORMAT_RGBA;
    try {
        image->rgba.assign(PNG_IMAGE_SIZE(*png), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return png_image_finish_read(png, nullptr, image->rgba.data(), 0, nullptr) != 0;
}

} // namespace

bool PngReader::Decode(const void* bytes, size_t length, DecodedImage* image)
{
    *image = DecodedImage();
    if (!bytes || length == 0)
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, length))
        return false;
    const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!SizeAccepted(png.width, png.height) || !ReadPixels(&png, image)) {
        png_image_free(&png);
        *image = DecodedImage();
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->hasAlpha = hasAlpha;
    return true;
}

} // namespace port
