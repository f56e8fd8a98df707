/*
 * Ties an offscreen surface to the global screen, device and renderer state that drawing code
 * relies on. The public constructors only work out sizes; the private one creates the surface and
 * calls Use(), which points that global state at this context. Reads go through Finish() first, so
 * batched pieces are in the framebuffer before pixels are fetched. Since the state is global, a
 * test with several contexts calls Use() to switch between them.
 */
#include "tests/support/render/GlTestContext.h"

#include "app/AppDelegate.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/device/VtDevice.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"

#include <GLES/gl.h>

namespace testsupport {

namespace {

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 480;
constexpr double kUnreadScale = 0.25;

} // namespace

GlTestContext::GlTestContext(int logicalWidth, int logicalHeight, double scale)
    : GlTestContext(logicalWidth, logicalHeight, scale, logicalWidth, logicalHeight)
{
}

// Unread shrinks only the surface: 800 x 480 at 0.25 gives 200 x 120 pixels, while the logical
// screen stays 800 x 480.
GlTestContext::GlTestContext(Pixels pixels)
    : GlTestContext(kLogicalWidth, kLogicalHeight, pixels == Pixels::Read ? 1.0 : kUnreadScale)
{
}

// Pixels are divided by the scale to get points: 1600 x 960 at scale 2 is an 800 x 480 point
// screen. The logical width stays 800 whatever the window, and its height follows from the
// window's pixel size.
GlTestContext::GlTestContext(const Window& window)
    : GlTestContext(static_cast<int>(window.pixelWidth / window.scale),
                    static_cast<int>(window.pixelHeight / window.scale), window.scale, kLogicalWidth,
                    AppDelegate::LogicalHeightFor(window.pixelWidth, window.pixelHeight))
{
}

GlTestContext::GlTestContext(int pointWidth, int pointHeight, double scale, int logicalWidth, int logicalHeight)
    : m_surface(std::make_unique<port::EglPbufferContext>(static_cast<int>(pointWidth * scale),
                                                          static_cast<int>(pointHeight * scale))),
      m_pointWidth(pointWidth), m_pointHeight(pointHeight), m_scale(scale), m_logicalWidth(logicalWidth),
      m_logicalHeight(logicalHeight)
{
    Use();
}

void GlTestContext::Use()
{
    port::Screen::Set(m_pointWidth, m_pointHeight, m_scale);
    VtDevice_SetApplication(nullptr, nullptr);
    VtDevice_SetOrientation(3);
    VtDevice_SetLogicalScreen(1, m_logicalWidth, m_logicalHeight);
    port::GlSurface::SetActive(m_surface.get());
    // A renderer made on an earlier context sets GL up on this one, as a frame would.
    if (m_surface->MakeCurrent())
        VtGraphic2D::GetInstance()->FrameBuffer().Context_SetCurrent();
}

GlTestContext::~GlTestContext()
{
    // The surface is released before the member that owns it is destroyed, and the active pointer
    // is cleared so that it doesn't dangle. It is cleared even if another context set it, so that
    // one needs Use() again.
    m_surface->ReleaseCurrent();
    port::GlSurface::SetActive(nullptr);
}

bool GlTestContext::IsValid() const
{
    return m_surface->IsValid();
}
int GlTestContext::PixelWidth() const
{
    return m_surface->PixelWidth();
}
int GlTestContext::PixelHeight() const
{
    return m_surface->PixelHeight();
}

void GlTestContext::Finish()
{
    // Waiting pieces have to reach GL before glFinish, or a following read would miss them.
    // Without a renderer there is no batch to flush.
    if (VtGraphic2D* renderer = VtGraphic2D::Existing())
        renderer->Drawer().Batch_Flush();
    glFinish();
}

std::vector<uint8_t> GlTestContext::ReadPixels() const
{
    Finish();
    return m_surface->ReadPixelsTopDown();
}

Rgba GlTestContext::PixelAt(int pixelX, int pixelY) const
{
    Rgba pixel;
    // A point off the surface gives all zeros, which looks the same as a transparent black pixel.
    if (pixelX < 0 || pixelY < 0 || pixelX >= PixelWidth() || pixelY >= PixelHeight())
        return pixel;
    uint8_t rgba[4] = {};
    Finish();
    // GL counts rows from the bottom: on a surface 480 high, pixelY 0 reads GL row 479.
    glReadPixels(pixelX, PixelHeight() - 1 - pixelY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgba{rgba[0], rgba[1], rgba[2], rgba[3]};
}

// At quarter scale x = 400 lands on pixel 100; in a window 1000 pixels wide at scale 1, with 800
// logical units, it lands on 400 * 1.25 = 500.
Rgba GlTestContext::LogicalPixelAt(double x, double y) const
{
    // A window's logical screen is stretched over it.
    const double perUnitX = m_logicalWidth == m_pointWidth ? m_scale : double(PixelWidth()) / m_logicalWidth;
    const double perUnitY = m_logicalHeight == m_pointHeight ? m_scale : double(PixelHeight()) / m_logicalHeight;
    return PixelAt(static_cast<int>(x * perUnitX), static_cast<int>(y * perUnitY));
}

} // namespace testsupport
