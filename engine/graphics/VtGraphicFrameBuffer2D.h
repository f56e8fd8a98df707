#pragma once
// The renderer's frame-buffer part: the GL context on the engine's drawable and the
// per-frame bracket the frame loop calls (Context_SetCurrent, Draw_Begin, Draw_End).

#include <atomic>

class VtGraphicFrameBuffer2D {
public:
    VtGraphicFrameBuffer2D();

    // Makes the context current on this thread and sets up the default framebuffer.
    void Vtgraphic_OpenGL_Initialize();
    void Context_SetCurrent();
    void Draw_Begin();
    void Draw_End();
    bool IsDrawing() const { return m_drawingNow; }

private:
    std::atomic<bool> m_drawingNow{false};
};
