#pragma once
// An offscreen GLES 1.1 context for drawing tests: a pbuffer of the logical screen's size
// times the scale (or of a window's size, with the logical screen the game sets for it), the
// device module set up for that screen, the renderer created on it (or set up on it, when one
// exists) and the context current on the test thread. Reads pixels back as RGBA, top row
// first, after the pieces waiting in the renderer's batch are drawn.

#include <cstdint>
#include <memory>
#include <vector>

namespace port {
class EglPbufferContext;
}

namespace testsupport {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class GlTestContext {
  public:
    // A window's drawable in pixels and its pixels per point.
    struct Window {
        int pixelWidth = 0;
        int pixelHeight = 0;
        double scale = 1.0;
    };

    // Whether the test reads the drawn pixels back. Unread frames still draw, on a quarter-scale
    // surface: the software rasteriser's time grows with the pixels it fills.
    enum class Pixels { Unread, Read };

    explicit GlTestContext(int logicalWidth = 800, int logicalHeight = 480, double scale = 1.0);
    // The 800 x 480 screen, at full or quarter scale.
    explicit GlTestContext(Pixels pixels);
    explicit GlTestContext(const Window& window);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool IsValid() const;
    // Makes this context the one drawn on (its screen, current and active), as a frame does.
    void Use();
    int PixelWidth() const;
    int PixelHeight() const;

    // Draws what waits in the renderer's batch and waits for GL to finish.
    static void Finish();
    // The bound framebuffer at the surface's size, RGBA rows from the top.
    std::vector<uint8_t> ReadPixels() const;
    Rgba PixelAt(int pixelX, int pixelY) const;
    // The pixel under a logical point.
    Rgba LogicalPixelAt(double x, double y) const;

  private:
    GlTestContext(int pointWidth, int pointHeight, double scale, int logicalWidth, int logicalHeight);

    std::unique_ptr<port::EglPbufferContext> m_surface;
    int m_pointWidth;
    int m_pointHeight;
    double m_scale;
    int m_logicalWidth;
    int m_logicalHeight;
};

} // namespace testsupport
