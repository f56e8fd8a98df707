#include "tests/support/render/GlTestContext.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/device/VtDevice.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"

#include <GLES/gl.h>

namespace testsupport {

GlTestContext::GlTestContext(int logicalWidth, int logicalHeight, double scale)
    : m_surface(std::make_unique<port::EglPbufferContext>(static_cast<int>(logicalWidth * scale),
                                                          static_cast<int>(logicalHeight * scale))),
      m_scale(scale)
{
    port::Screen::Set(logicalWidth, logicalHeight, scale);
    VtDevice_SetApplication(nullptr, nullptr);
    VtDevice_SetOrientation(3);
    VtDevice_SetLogicalScreen(1, logicalWidth, logicalHeight);
    port::GlSurface::SetActive(m_surface.get());
    if (m_surface->MakeCurrent())
        VtGraphic2D::GetInstance();
}

GlTestContext::~GlTestContext()
{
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

std::vector<uint8_t> GlTestContext::ReadPixels() const
{
    glFinish();
    return m_surface->ReadPixelsTopDown();
}

Rgba GlTestContext::PixelAt(int pixelX, int pixelY) const
{
    Rgba pixel;
    if (pixelX < 0 || pixelY < 0 || pixelX >= PixelWidth() || pixelY >= PixelHeight())
        return pixel;
    uint8_t rgba[4] = {};
    glFinish();
    glReadPixels(pixelX, PixelHeight() - 1 - pixelY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgba{rgba[0], rgba[1], rgba[2], rgba[3]};
}

Rgba GlTestContext::LogicalPixelAt(double x, double y) const
{
    return PixelAt(static_cast<int>(x * m_scale), static_cast<int>(y * m_scale));
}

} // namespace testsupport
