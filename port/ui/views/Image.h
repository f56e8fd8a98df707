#pragma once
// A decoded picture of the view layer, loaded by bundle-relative name (looked up at the
// bundle's root, then in its "Game/Image/" folder; a name without an extension means its
// ".png" file) or by file path. Its size in points is its size in pixels. A stretchable
// copy keeps left and top caps: the corners keep their size and the one-pixel middle row
// and column stretch. A load that fails logs one line and gives null. Images are
// immutable and may be shared with the drawing thread.

#include "port/ui/views/ViewTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace port {
namespace ui {

class Image {
  public:
    static std::shared_ptr<const Image> Named(const std::string& name);
    static std::shared_ptr<const Image> FromFile(const std::string& path);
    // Pixels made by the program: `rgba` holds width * height RGBA pixels, rows from the top.
    static std::shared_ptr<const Image> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    // An image of size (0, 0), which draws nothing.
    static std::shared_ptr<const Image> Empty();

    std::shared_ptr<const Image> Stretchable(int leftCap, int topCap) const;

    Size GetSize() const { return {static_cast<double>(m_width), static_cast<double>(m_height)}; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int LeftCap() const { return m_leftCap; }
    int TopCap() const { return m_topCap; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    // RGBA rows from the top, straight alpha.
    const std::vector<uint8_t>& Pixels() const { return *m_pixels; }
    // Identifies the pixels (shared by stretchable copies) for texture caches.
    uint64_t PixelsId() const { return m_pixelsId; }

    Image(int width, int height, std::shared_ptr<const std::vector<uint8_t>> pixels, uint64_t pixelsId);

  private:
    int m_width;
    int m_height;
    int m_leftCap = 0;
    int m_topCap = 0;
    std::shared_ptr<const std::vector<uint8_t>> m_pixels;
    uint64_t m_pixelsId;
};

} // namespace ui
} // namespace port
