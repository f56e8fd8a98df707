/*
 * Turns PNG files or pixels made by the program into immutable images that can share a pixel
 * buffer. Each new buffer gets its own id from one counter, while a stretchable copy keeps both
 * buffer and id and differs only in its caps. Decoding returns null without a word; the public
 * loaders do the logging, so a name tried in two folders is reported once.
 */
#include "port/ui/views/Image.h"

#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/graphics/PngReader.h"

#include <algorithm>

#include <atomic>
#include <fstream>
#include <iterator>

namespace port {
namespace ui {
namespace {

uint64_t NextPixelsId()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}

std::shared_ptr<const Image> Decode(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedImage decoded;
    if (!PngReader::Decode(bytes.data(), bytes.size(), &decoded))
        return nullptr;
    auto pixels = std::make_shared<const std::vector<uint8_t>>(std::move(decoded.rgba));
    return std::make_shared<const Image>(decoded.width, decoded.height, pixels, NextPixelsId());
}

// A relative path without empty, "." or ".." parts.
bool IsBundleRelative(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return false;
    size_t start = 0;
    // The test is <= so that a trailing slash yields one more, empty part: "a/" reads "a", then
    // start is 2, equal to the size, and the name is refused.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

void LogMissing(const std::string& what)
{
    const std::string line = "Image : [" + what + "] not loaded";
    PlatformLog::Write(line.c_str());
}

} // namespace

Image::Image(int width, int height, std::shared_ptr<const std::vector<uint8_t>> pixels, uint64_t pixelsId)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)), m_pixelsId(pixelsId)
{
}

std::shared_ptr<const Image> Image::Named(const std::string& name)
{
    if (IsBundleRelative(name)) {
        // Looks for a dot only after the last slash, so "icons.v2/star" becomes
        // "icons.v2/star.png". Without a slash, npos + 1 wraps to 0 and the whole name is
        // searched.
        const bool hasExtension = name.find('.', name.rfind('/') + 1) != std::string::npos;
        const std::string file = hasExtension ? name : name + ".png";
        for (const std::string& folder : {Paths::Bundle() + "/", Paths::Bundle() + "/Game/Image/"})
            if (std::shared_ptr<const Image> image = Decode(folder + file))
                return image;
    }
    LogMissing(name);
    return nullptr;
}

std::shared_ptr<const Image> Image::FromPixels(int width, int height, std::vector<uint8_t> rgba)
{
    auto pixels = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
    // Equal bytes still get a new id on each call, so a cache keyed by it sees a new picture.
    return std::make_shared<const Image>(width, height, pixels, NextPixelsId());
}

std::shared_ptr<const Image> Image::FromFile(const std::string& path)
{
    std::shared_ptr<const Image> image = Decode(path);
    if (!image)
        LogMissing(path);
    return image;
}

std::shared_ptr<const Image> Image::Empty()
{
    static const std::shared_ptr<const Image> empty =
        std::make_shared<const Image>(0, 0, std::make_shared<const std::vector<uint8_t>>(), NextPixelsId());
    return empty;
}

std::shared_ptr<const Image> Image::Stretchable(int leftCap, int topCap) const
{
    auto copy = std::make_shared<Image>(*this);
    // Keeps each cap between 0 and the image's size: 50 on a 40-pixel width becomes 40, and -1
    // becomes 0.
    copy->m_leftCap = std::max(0, std::min(leftCap, m_width));
    copy->m_topCap = std::max(0, std::min(topCap, m_height));
    return copy;
}

} // namespace ui
} // namespace port
