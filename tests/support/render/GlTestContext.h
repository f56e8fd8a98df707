#pragma once
// An offscreen GLES 1.1 context for drawing tests: a pbuffer of the logical screen's size
// times the scale, the device module set up for that screen, the renderer created on it
// and the context current on the test thread. Reads pixels back as RGBA, top row first.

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
    explicit GlTestContext(int logicalWidth = 800, int logicalHeight = 480, double scale = 1.0);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool IsValid() const;
    int PixelWidth() const;
    int PixelHeight() const;
    double Scale() const { return m_scale; }

    // The bound framebuffer at the surface's size, RGBA rows from the top.
    std::vector<uint8_t> ReadPixels() const;
    Rgba PixelAt(int pixelX, int pixelY) const;
    // The pixel under a logical point.
    Rgba LogicalPixelAt(double x, double y) const;

  private:
    std::unique_ptr<port::EglPbufferContext> m_surface;
    double m_scale;
};

} // namespace testsupport
