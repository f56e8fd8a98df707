#pragma once
// Draws the physics world's shapes through the renderer for debugging: every position and
// length is scaled from metres to pixels, every shape drawn inside its own render state.

#include <box2d/b2_draw.h>

class VtBox2dDebugDraw : public b2Draw {
  public:
    explicit VtBox2dDebugDraw(double scale) : m_scale(scale) {}

    void SetScale(double scale) { m_scale = scale; }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    // Filled in half the colour, outlined in the full colour.
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    // A filled square of side `size` pixels centred on the point.
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

  private:
    void DrawPolygonIn(const b2Vec2* vertices, int32 vertexCount, double r, double g, double b, int fill) const;
    void DrawCircleIn(const b2Vec2& center, float radius, double r, double g, double b, int fill) const;

    double m_scale;
};
