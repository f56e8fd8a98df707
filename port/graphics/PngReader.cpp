#include "port/graphics/PngReader.h"

#include <png.h>

#include <cstring>
#include <new>

namespace port {
namespace {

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
    const bool sizeAccepted = png.width > 0 && png.height > 0 && png.width <= static_cast<png_uint_32>(kMaxSide) &&
                              png.height <= static_cast<png_uint_32>(kMaxSide);
    const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!sizeAccepted || !ReadPixels(&png, image)) {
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
