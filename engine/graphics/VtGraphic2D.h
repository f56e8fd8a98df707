#pragma once
// The renderer: one process-wide object that owns the GL framebuffers, the render-state
// stack, the texture cache and the primitive drawer, created in that order, over the GL
// state cache they share.

#include "engine/graphics/VtGraphicDrawer2D.h"
#include "engine/graphics/VtGraphicFrameBuffer2D.h"
#include "engine/graphics/VtGraphicGLState.h"
#include "engine/graphics/VtGraphicResourceManager2D.h"
#include "engine/graphics/VtGraphicStateStack.h"

class VtGraphic2D {
  public:
    // Created on the first call (the engine bootstrap, on the main thread).
    static VtGraphic2D* GetInstance();
    static VtGraphic2D* Instance();
    // The renderer when one exists, else null: for destructors, which must not make one.
    static VtGraphic2D* Existing();
    // Frees the renderer and what it holds; the next GetInstance makes a fresh one.
    static void DeleteInstance();

    VtGraphicFrameBuffer2D& FrameBuffer() { return m_frameBuffer; }
    VtGraphicStateStack& StateStack() { return m_stateStack; }
    VtGraphicResourceManager2D& ResourceManager() { return m_resourceManager; }
    VtGraphicDrawer2D& Drawer() { return m_drawer; }

  private:
    VtGraphic2D();

    VtGraphicGLState m_glState;
    VtGraphicFrameBuffer2D m_frameBuffer;
    VtGraphicStateStack m_stateStack;
    VtGraphicResourceManager2D m_resourceManager;
    VtGraphicDrawer2D m_drawer;
};
