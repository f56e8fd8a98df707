#include "engine/graphics/VtGraphicDrawer2D.h"

#include "engine/graphics/VtGraphicResourceManager2D.h"
#include "engine/graphics/VtGraphicStateStack.h"
#include "engine/graphics/VtGraphicTexture2D.h"

#include <GLES/gl.h>

#include <cmath>

namespace {
constexpr double kFullTurn = 6.28318530718;
}

VtGraphicDrawer2D::VtGraphicDrawer2D(VtGraphicStateStack& stateStack, VtGraphicResourceManager2D& resourceManager)
    : m_stateStack(stateStack), m_resourceManager(resourceManager)
{
}

void VtGraphicDrawer2D::Texture_Bind(VtGraphicTexture2D* texture)
{
    if (texture == m_lastBound)
        return;
    glBindTexture(GL_TEXTURE_2D, texture ? texture->GetTextureName() : 0);
    m_lastBound = texture;
}

void VtGraphicDrawer2D::Primitive_Begin() const
{
    const VtGraphicRenderState& s = m_stateStack.Current();
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(static_cast<float>(s.red), static_cast<float>(s.green), static_cast<float>(s.blue),
              static_cast<float>(s.alpha));
}

void VtGraphicDrawer2D::Primitive_End() const
{
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopMatrix();
}

float* VtGraphicDrawer2D::Scratch(int floatCount)
{
    if (m_scratch.size() < static_cast<size_t>(floatCount))
        m_scratch.resize(static_cast<size_t>(floatCount));
    return m_scratch.data();
}

void VtGraphicDrawer2D::Points_Draw(unsigned mode, int count) const
{
    glVertexPointer(2, GL_FLOAT, 0, m_scratch.data());
    glDrawArrays(mode, 0, count);
}

void VtGraphicDrawer2D::Rect_Fill(double x, double y, double w, double h)
{
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float vertices[] = {0, fh, 0, fw, fh, 0, 0, 0, 0, fw, 0, 0};
    Primitive_Begin();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Primitive_End();
}

void VtGraphicDrawer2D::Rect_Draw(double x, double y, double w, double h, double lineWidth)
{
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float vertices[] = {fw, 0, 0, 0, 0, 0, 0, fh, 0, fw, fh, 0};
    Primitive_Begin();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
    glLineWidth(static_cast<float>(lineWidth));
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_LINE_LOOP, 0, 4);
    glLineWidth(1);
    Primitive_End();
}

void VtGraphicDrawer2D::Line_Draw(double x1, double y1, double x2, double y2, double lineWidth)
{
    const float vertices[] = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                              static_cast<float>(y2)};
    Primitive_Begin();
    glLineWidth(static_cast<float>(lineWidth));
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_LINES, 0, 2);
    glLineWidth(1);
    Primitive_End();
}

void VtGraphicDrawer2D::Polygon_Draw(const VtPoint* points, int count, int fill)
{
    if (!points || count <= 0)
        return;
    float* out = Scratch(count * 2);
    for (int i = 0; i < count; ++i) {
        out[i * 2] = static_cast<float>(points[i].x);
        out[i * 2 + 1] = static_cast<float>(points[i].y);
    }
    Primitive_Begin();
    Points_Draw(fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, count);
    Primitive_End();
}

void VtGraphicDrawer2D::Circle_Draw(double x, double y, double radius, int segmentCount, int fill)
{
    if (segmentCount <= 0)
        return;
    float* out = Scratch(segmentCount * 2);
    double angle = 0;
    for (int i = 0; i < segmentCount; ++i) {
        out[i * 2] = std::cos(static_cast<float>(angle)) * static_cast<float>(radius) + static_cast<float>(x);
        out[i * 2 + 1] = std::sin(static_cast<float>(angle)) * static_cast<float>(radius) + static_cast<float>(y);
        angle += kFullTurn / segmentCount;
    }
    Primitive_Begin();
    Points_Draw(fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, segmentCount);
    Primitive_End();
}

void VtGraphicDrawer2D::Clear(double r, double g, double b)
{
    ClearAlpha(r, g, b, 1);
}

void VtGraphicDrawer2D::ClearAlpha(double r, double g, double b, double a)
{
    glClearColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void VtGraphicDrawer2D::Image_Draw(VtGraphicTexture2D* texture, double x, double y, double w, double h, double sourceX,
                                   double sourceY, int cornerOrder)
{
    if (texture)
        texture->DrawPart(x, y, w, h, sourceX, sourceY, cornerOrder);
}

void VtGraphicDrawer2D::ImageFile_DrawPart(const char* fileName, double x, double y, double w, double h, double sourceX,
                                           double sourceY, int cornerOrder)
{
    Image_Draw(m_resourceManager.Image_Load(fileName), x, y, w, h, sourceX, sourceY, cornerOrder);
}

void VtGraphicDrawer2D::Image_DrawVertices(VtGraphicTexture2D* texture, int count, const VtPoint* vertices,
                                           const VtPoint* texturePoints, int mode)
{
    if (texture)
        texture->DrawVertices(count, vertices, texturePoints, mode);
}
