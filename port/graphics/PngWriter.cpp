#include "port/graphics/PngWriter.h"

#include "port/core/PlatformLog.h"

#include <png.h>

#include <cstdio>

namespace port {
namespace {

bool Fail(const char* what, const std::string& path)
{
    const std::string line = std::string("PngWriter : [") + path + "] " + what;
    PlatformLog::Write(line.c_str());
    return false;
}

// libpng reports errors by longjmp; nothing here owns C++ objects across it.
bool Encode(std::FILE* file, int width, int height, const uint8_t* rgba)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba + rowBytes * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return Fail("bad image size", path);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return Fail("open failed", path);
    const bool encoded = Encode(file, width, height, rgba.data());
    const bool closed = std::fclose(file) == 0;
    if (encoded && closed)
        return true;
    std::remove(path.c_str());
    return Fail("write failed", path);
}

} // namespace port
