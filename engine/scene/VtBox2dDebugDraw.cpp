/*
 * Converts Box2D's debug shapes into calls on the 2D drawer. The public callbacks pass through
 * DrawPolygonIn, DrawCircleIn or DrawSegment, or draw directly, and coordinates are multiplied by
 * m_scale on the way. ColourScope keeps each colour from leaking into later drawing.
 */
#include "engine/scene/VtBox2dDebugDraw.h"

#include "engine/graphics/VtGraphic2D.h"

#include <box2d/b2_math.h>

#include <vector>

namespace {

constexpr int kCircleSegments = 16;
constexpr double kAxisLength = 0.4;

// Sets the colour inside a pushed render state for the lifetime of the object.
class ColourScope {
  public:
    ColourScope(double r, double g, double b) : m_stack(VtGraphic2D::GetInstance()->StateStack())
    {
        // The push comes before the colour change, so the pop in the destructor brings back the
        // previous colour.
        m_stack.Push();
        m_stack.Color_Set(r, g, b);
    }
    ~ColourScope() { m_stack.Pop(); }
    ColourScope(const ColourScope&) = delete;
    ColourScope& operator=(const ColourScope&) = delete;

  private:
    VtGraphicStateStack& m_stack;
};

VtGraphicDrawer2D& Drawer()
{
    return VtGraphic2D::GetInstance()->Drawer();
}

} // namespace

void VtBox2dDebugDraw::DrawPolygonIn(const b2Vec2* vertices, int32 vertexCount, double r, double g, double b,
                                     int fill) const
{
    std::vector<VtPoint> points;
    points.reserve(static_cast<size_t>(vertexCount));
    for (int32 i = 0; i < vertexCount; ++i)
        points.push_back(VtPoint{vertices[i].x * m_scale, vertices[i].y * m_scale});
    // Has to be a named local: it holds the colour until the method returns, after the polygon is
    // drawn.
    ColourScope colour(r, g, b);
    Drawer().Polygon_Draw(points.data(), vertexCount, fill);
}

void VtBox2dDebugDraw::DrawCircleIn(const b2Vec2& center, float radius, double r, double g, double b, int fill) const
{
    ColourScope colour(r, g, b);
    Drawer().Circle_Draw(center.x * m_scale, center.y * m_scale, radius * m_scale, kCircleSegments, fill);
}

void VtBox2dDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    DrawPolygonIn(vertices, vertexCount, color.r, color.g, color.b, 0);
}

void VtBox2dDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    // The fill goes first so that the outline stays visible on top; a red of 0.8 is filled with
    // 0.4 and outlined with 0.8.
    DrawPolygonIn(vertices, vertexCount, color.r * 0.5, color.g * 0.5, color.b * 0.5, 1);
    DrawPolygonIn(vertices, vertexCount, color.r, color.g, color.b, 0);
}

void VtBox2dDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    DrawCircleIn(center, radius, color.r, color.g, color.b, 0);
}

void VtBox2dDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color)
{
    DrawCircleIn(center, radius, color.r * 0.5, color.g * 0.5, color.b * 0.5, 1);
    DrawCircleIn(center, radius, color.r, color.g, color.b, 0);
    // The line from the centre to the rim makes the body's rotation visible.
    DrawSegment(center, center + radius * axis, color);
}

void VtBox2dDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    ColourScope colour(color.r, color.g, color.b);
    Drawer().Line_Draw(p1.x * m_scale, p1.y * m_scale, p2.x * m_scale, p2.y * m_scale, 1.0);
}

void VtBox2dDebugDraw::DrawTransform(const b2Transform& xf)
{
    const b2Vec2 origin = xf.p;
    // The x axis is drawn red and the y axis green, each 0.4 m long: at a scale of 50 that is 20
    // pixels.
    DrawSegment(origin, origin + static_cast<float>(kAxisLength) * xf.q.GetXAxis(), b2Color(1, 0, 0));
    DrawSegment(origin, origin + static_cast<float>(kAxisLength) * xf.q.GetYAxis(), b2Color(0, 1, 0));
}

void VtBox2dDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color)
{
    ColourScope colour(color.r, color.g, color.b);
    // Only the position is scaled, as size is already in pixels. With scale 50, a point at (2, 1)
    // and size 4, the square starts at (98, 48).
    Drawer().Rect_Fill(p.x * m_scale - size / 2.0, p.y * m_scale - size / 2.0, size, size);
}
