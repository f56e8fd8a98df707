#pragma once
// One Box2D world for a game scene: pixel <-> metre conversion, bodies with one fixture
// each and a record per body in a locked list, a step by the game clock's scaled frame
// time, contact routing to the owning units and debug drawing. Frame thread only. Bodies
// cannot be made or destroyed while the world steps (inside contact callbacks): such calls
// are refused with a log line.

#include "engine/platform/system/VtLinkedListTemplateP.h"
#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <cstdint>
#include <memory>

class Box2dBodyData;
class UnitBox2dObject;
class VtBox2dContactListener;
class VtBox2dDebugDraw;
class b2Body;
class b2World;
struct b2BodyDef;
struct b2FixtureDef;

class Box2dWorld {
  public:
    // Gravity in Box2D units; the rectangle and the scale (pixels per metre) in pixels.
    Box2dWorld(double gravityX, double gravityY, double x, double y, double width, double height, int boxFlag,
               double scale);
    ~Box2dWorld();
    Box2dWorld(const Box2dWorld&) = delete;
    Box2dWorld& operator=(const Box2dWorld&) = delete;

    double PixelsToMetres(double value) const { return value / m_scale; }
    double MetresToPixels(double value) const { return value * m_scale; }
    VtPoint PointToMetres(const VtPoint& point) const;
    VtRect RectToMetres(const VtRect& rect) const;
    VtPoint PointToPixels(const VtPoint& point) const;

    // Top-left and size in pixels. Null while the world steps.
    Box2dBodyData* CreateBoxBody(double x, double y, double width, double height, UnitBox2dObject* owner,
                                 double density, double friction, double restitution, bool isStatic);
    Box2dBodyData* CreateCircleBody(double x, double y, double radius, UnitBox2dObject* owner, double density,
                                    double friction, double restitution);
    // Pixels when `pixelFlag` is 1, metres otherwise.
    Box2dBodyData* CreateCircleBodyEx(int pixelFlag, double x, double y, double radius, UnitBox2dObject* owner,
                                      double density, double friction, double restitution);
    Box2dBodyData* CreateEdgeBody(int pixelFlag, double x1, double y1, double x2, double y2, UnitBox2dObject* owner,
                                  double density, double friction);
    // Lists a record for the body and makes the list's copy its user data.
    Box2dBodyData* AddBodyData(b2Body* body, int kind, UnitBox2dObject* owner);
    // Destroys the record's body and frees the record.
    void RemoveBody(Box2dBodyData* record);
    // Destroys the body; the record stays listed with no body.
    void DestroyBody(Box2dBodyData* record);

    // Steps by the game clock's scaled frame time (0 while the clock is paused).
    void Step(int velocityIterations, int positionIterations);
    void DrawDebugData();

    void SetGravity(double x, double y);
    double GetScale() const { return m_scale; }
    void SetScale(double scale);
    void SetDebugDrawFlags(bool shapes, bool others);
    void SetDebugDrawEnabled(bool enabled) { m_debugDrawEnabled = enabled; }
    int GetBodyCount() const { return m_bodies.GetCount(); }
    b2World* GetWorld() const { return m_world.get(); }

  private:
    // False (and logged) while the world steps.
    bool CanChangeBodies(const char* operation) const;
    Box2dBodyData* CreateBody(const b2BodyDef& bodyDef, const b2FixtureDef& fixtureDef, UnitBox2dObject* owner);

    std::unique_ptr<b2World> m_world;
    VtRect m_worldRect;
    float m_scale;
    b2Body* m_groundBody = nullptr;
    bool m_debugDrawEnabled = true;
    uint32_t m_debugDrawFlags = 0;
    std::unique_ptr<VtBox2dDebugDraw> m_debugDraw;
    VtLinkedListTemplateP<Box2dBodyData> m_bodies;
    std::unique_ptr<VtBox2dContactListener> m_contactListener;
};
