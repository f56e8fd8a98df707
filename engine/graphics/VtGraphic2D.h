#pragma once
// The renderer: one process-wide object that owns the GL context's framebuffers.

#include "engine/graphics/VtGraphicFrameBuffer2D.h"

class VtGraphic2D {
public:
    // Created on the first call (the engine bootstrap, on the main thread); never destroyed.
    static VtGraphic2D* GetInstance();
    static VtGraphic2D* Instance();

    VtGraphicFrameBuffer2D& FrameBuffer() { return m_frameBuffer; }

private:
    VtGraphic2D() = default;

    VtGraphicFrameBuffer2D m_frameBuffer;
};
