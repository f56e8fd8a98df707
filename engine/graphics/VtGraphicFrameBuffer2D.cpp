#include "engine/graphics/VtGraphicFrameBuffer2D.h"

#include "engine/platform/VtDebug.h"
#include "port/gl/GlSurface.h"

#include <GLES/gl.h>

VtGraphicFrameBuffer2D::VtGraphicFrameBuffer2D()
{
    Vtgraphic_OpenGL_Initialize();
}

void VtGraphicFrameBuffer2D::Vtgraphic_OpenGL_Initialize()
{
    port::GlSurface* surface = port::GlSurface::Active();
    if (!surface || !surface->MakeCurrent())
        VtDebug_Fatal("Vtgraphic_OpenGL_Initialize ERROR!!!");
    glViewport(0, 0, surface->PixelWidth(), surface->PixelHeight());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void VtGraphicFrameBuffer2D::Context_SetCurrent()
{
    if (port::GlSurface* surface = port::GlSurface::Active())
        surface->MakeCurrent();
}

void VtGraphicFrameBuffer2D::Draw_Begin()
{
    m_drawingNow = true;
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void VtGraphicFrameBuffer2D::Draw_End()
{
    glFlush();
    if (port::GlSurface* surface = port::GlSurface::Active())
        surface->Present();
    m_drawingNow = false;
}
