#pragma once
// An RGBA picture in pixels (straight alpha, rows from the top, transparent at first) that
// a web page is painted into. Every operation blends source-over and is cut to the picture
// and to the innermost clip.

#include <cstdint>
#include <vector>

namespace port {
namespace ui {

class Image;

class WebCanvas {
  public:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Color {
        uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    };

    WebCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Intersected with the clip in force.
    void PushClip(const Box& box);
    void PopClip();
    // The clip in force: the whole picture without one.
    Box Clip() const { return Clipped({0, 0, m_width, m_height}); }

    void Fill(const Box& box, Color color);
    // The colour through a coverage map: `width` by `height` bytes, top row first, placed
    // with its top-left corner at (x, y).
    void FillCoverage(int x, int y, const uint8_t* coverage, int width, int height, Color color);
    // The ellipse inside the box; `ring` keeps only its outline, `thickness` pixels wide.
    void FillEllipse(const Box& box, Color color, bool ring, int thickness);
    // The image stretched over the box (nearest pixel).
    void DrawImage(const Image& image, const Box& box);
    // The image stretched over `tile` and repeated from there in every direction across
    // `area`; only the part inside the clip is drawn, so the cost is the pixels drawn.
    void DrawTiled(const Image& image, const Box& tile, const Box& area);

    std::vector<uint8_t> TakePixels() { return std::move(m_pixels); }

  private:
    Box Clipped(const Box& box) const;
    void Blend(int x, int y, Color color, unsigned coverage);

    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    std::vector<Box> m_clips;
};

} // namespace ui
} // namespace port
