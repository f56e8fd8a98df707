/*
 * Runs one Box2D simulation in metres for callers that mostly give pixels, with a listed record
 * for each body they create. The shape-specific calls convert and centre their input, then share
 * CreateBody, which ends in AddBodyData, where body and record are linked both ways. Creating,
 * removing and destroying bodies first checks the world's lock, as Box2D forbids these during a
 * step. The world uses the debug drawer and contact listener through raw pointers, while this
 * object owns both.
 */
#include "engine/scene/Box2dWorld.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/VtBox2dContactListener.h"
#include "engine/scene/VtBox2dDebugDraw.h"
#include "game/foundation/ui/TimeManager.h"

#include <box2d/box2d.h>

namespace {

// The list keeps a private copy of each record it takes (so one built on the stack may go in).
constexpr int kBodyListMode = 3;
// Everything except shapes, so that SetDebugDrawFlags can switch the two groups separately.
constexpr uint32_t kOtherDrawBits =
    b2Draw::e_jointBit | b2Draw::e_aabbBit | b2Draw::e_pairBit | b2Draw::e_centerOfMassBit;

b2Vec2 Vec(double x, double y)
{
    return b2Vec2(static_cast<float>(x), static_cast<float>(y));
}

b2FixtureDef FixtureOf(const b2Shape& shape, double density, double friction, double restitution)
{
    b2FixtureDef fixtureDef;
    // The definition only points at the shape, so the caller's shape must live until CreateFixture
    // has cloned it.
    fixtureDef.shape = &shape;
    fixtureDef.density = static_cast<float>(density);
    fixtureDef.friction = static_cast<float>(friction);
    fixtureDef.restitution = static_cast<float>(restitution);
    return fixtureDef;
}

} // namespace

Box2dWorld::Box2dWorld(double gravityX, double gravityY, double x, double y, double width, double height,
                       int /*boxFlag*/, double scale)
    : m_world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))), m_scale(static_cast<float>(scale)),
      m_bodies(kBodyListMode, true)
{
    m_world->SetContinuousPhysics(true);
    // Needs m_scale, which the initialiser list has already set. At scale 32 a rectangle of 960 by
    // 640 pixels becomes 30 by 20 metres.
    m_worldRect = RectToMetres(VtRect{x, y, width, height});
    b2BodyDef groundDef;
    groundDef.position = Vec(m_worldRect.x, m_worldRect.y);
    // Static by Box2D's default, with no fixture to collide with and no record, so GetBodyCount
    // leaves it out.
    m_groundBody = m_world->CreateBody(&groundDef);
    SetGravity(gravityX, gravityY);

    m_debugDraw = std::make_unique<VtBox2dDebugDraw>(scale);
    m_world->SetDebugDraw(m_debugDraw.get());
    SetDebugDrawFlags(true, true);
    m_debugDrawEnabled = true;

    m_contactListener = std::make_unique<VtBox2dContactListener>(this);
    m_world->SetContactListener(m_contactListener.get());
}

Box2dWorld::~Box2dWorld()
{
    // Owners may already be gone: destroying bodies must not report contact ends.
    m_world->SetContactListener(nullptr);
    m_bodies.Lock();
    for (; !m_bodies.IsEnd(); m_bodies.Next()) {
        Box2dBodyData* record = m_bodies.Current();
        // DestroyBody leaves records listed with a null body, and those have nothing left to
        // destroy.
        if (record->body)
            m_world->DestroyBody(record->body);
        record->body = nullptr;
    }
    m_bodies.Unlock();
}

VtPoint Box2dWorld::PointToMetres(const VtPoint& point) const
{
    return VtPoint{PixelsToMetres(point.x), PixelsToMetres(point.y)};
}

VtRect Box2dWorld::RectToMetres(const VtRect& rect) const
{
    return VtRect{PixelsToMetres(rect.x), PixelsToMetres(rect.y), PixelsToMetres(rect.width),
                  PixelsToMetres(rect.height)};
}

VtPoint Box2dWorld::PointToPixels(const VtPoint& point) const
{
    return VtPoint{MetresToPixels(point.x), MetresToPixels(point.y)};
}

bool Box2dWorld::CanChangeBodies(const char* operation) const
{
    if (!m_world->IsLocked())
        return true;
    VtDebug_Log("Box2dWorld : %s refused while the world steps", operation);
    return false;
}

Box2dBodyData* Box2dWorld::CreateBody(const b2BodyDef& bodyDef, const b2FixtureDef& fixtureDef, UnitBox2dObject* owner)
{
    // Checked before Box2D is called, because its own CreateBody returns null in a locked world
    // and the body is used below without a test.
    if (!CanChangeBodies("body creation"))
        return nullptr;
    b2Body* body = m_world->CreateBody(&bodyDef);
    // Overrides the definition's own setting, so a body made here can rotate.
    body->SetFixedRotation(false);
    body->CreateFixture(&fixtureDef);
    return AddBodyData(body, 0, owner);
}

Box2dBodyData* Box2dWorld::CreateBoxBody(double x, double y, double width, double height, UnitBox2dObject* owner,
                                         double density, double friction, double restitution, bool isStatic)
{
    const VtRect box = RectToMetres(VtRect{x, y, width, height});
    b2BodyDef bodyDef;
    bodyDef.type = isStatic ? b2_staticBody : b2_dynamicBody;
    // Box2D places the body by its centre here and SetAsBox takes half sizes, so the top-left
    // corner is moved to the middle. At scale 32 a 64 by 32 pixel box at (100, 50) is 2 by 1
    // metres at (3.125, 1.5625), which gives the centre (4.125, 2.0625) and half sizes 1 and 0.5.
    bodyDef.position = Vec(box.x + box.width / 2, box.y + box.height / 2);
    b2PolygonShape shape;
    shape.SetAsBox(static_cast<float>(box.width / 2), static_cast<float>(box.height / 2));
    return CreateBody(bodyDef, FixtureOf(shape, density, friction, restitution), owner);
}

Box2dBodyData* Box2dWorld::CreateCircleBody(double x, double y, double radius, UnitBox2dObject* owner, double density,
                                            double friction, double restitution)
{
    return CreateCircleBodyEx(1, x, y, radius, owner, density, friction, restitution);
}

Box2dBodyData* Box2dWorld::CreateCircleBodyEx(int pixelFlag, double x, double y, double radius, UnitBox2dObject* owner,
                                              double density, double friction, double restitution)
{
    if (pixelFlag == 1) {
        x = PixelsToMetres(x);
        y = PixelsToMetres(y);
        radius = PixelsToMetres(radius);
    }
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    // The given point is already the circle's centre, unlike a box's corner, so no half size is
    // added.
    bodyDef.position = Vec(x, y);
    b2CircleShape shape;
    shape.m_radius = static_cast<float>(radius);
    return CreateBody(bodyDef, FixtureOf(shape, density, friction, restitution), owner);
}

Box2dBodyData* Box2dWorld::CreateEdgeBody(int pixelFlag, double x1, double y1, double x2, double y2,
                                          UnitBox2dObject* owner, double density, double friction)
{
    VtPoint first{x1, y1};
    VtPoint second{x2, y2};
    if (pixelFlag == 1) {
        first = PointToMetres(first);
        second = PointToMetres(second);
    }
    // The body sits at the edge's midpoint and the shape's ends are relative to it. An edge from
    // (0, 0) to (4, 2) metres puts the body at (2, 1) and the ends at (-2, -1) and (2, 1).
    const VtPoint middle{(first.x + second.x) / 2, (first.y + second.y) / 2};
    b2BodyDef bodyDef;
    // The type stays at Box2D's default, static, so gravity and collisions do not move an edge.
    bodyDef.position = Vec(middle.x, middle.y);
    b2EdgeShape shape;
    shape.SetTwoSided(Vec(first.x - middle.x, first.y - middle.y), Vec(second.x - middle.x, second.y - middle.y));
    return CreateBody(bodyDef, FixtureOf(shape, density, friction, 0.0), owner);
}

Box2dBodyData* Box2dWorld::AddBodyData(b2Body* body, int kind, UnitBox2dObject* owner)
{
    // Zeroed, so the contact fields start as not touching, with no other body or fixture.
    Box2dBodyData record{};
    record.kind = kind;
    record.body = body;
    record.owner = owner;
    record.world = this;
    // The listed record is the list's copy, now its first element.
    m_bodies.Insert(0, &record);
    Box2dBodyData* listed = m_bodies.GetAt(0);
    // The user data must be the listed copy's address, as the local record ends with this call. A
    // null body is accepted and simply gets no link.
    if (body)
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(listed);
    return listed;
}

void Box2dWorld::RemoveBody(Box2dBodyData* record)
{
    if (!record || !CanChangeBodies("body removal"))
        return;
    m_bodies.Lock();
    for (; !m_bodies.IsEnd(); m_bodies.Next()) {
        // Matching by address means that a pointer not in this list changes nothing.
        if (m_bodies.Current() != record)
            continue;
        // The body goes before its record: Box2D reports the end of touching contacts inside
        // DestroyBody, and the body's user data still points at the record then.
        if (record->body)
            m_world->DestroyBody(record->body);
        m_bodies.RemoveCurrent();
        break;
    }
    m_bodies.Unlock();
}

void Box2dWorld::DestroyBody(Box2dBodyData* record)
{
    if (!record || !record->body || !CanChangeBodies("body destruction"))
        return;
    b2Body* body = record->body;
    // Cleared first because contact ends are reported inside the Box2D call below. The record
    // already shows no body by then, and a second DestroyBody on it returns at once.
    record->body = nullptr;
    m_world->DestroyBody(body);
}

void Box2dWorld::Step(int velocityIterations, int positionIterations)
{
    TimeManager* clock = TimeManager::GetInstance();
    // A paused clock gives a step of 0 rather than no step: Box2D then moves nothing but still
    // updates contacts, so contact callbacks can still come.
    const double step = clock->IsRunning() ? clock->GetScaledDelta() : 0.0;
    m_world->Step(static_cast<float>(step), velocityIterations, positionIterations);
}

void Box2dWorld::DrawDebugData()
{
    if (m_debugDrawEnabled)
        m_world->DebugDraw();
}

void Box2dWorld::SetGravity(double x, double y)
{
    m_world->SetGravity(Vec(x, y));
}

void Box2dWorld::SetScale(double scale)
{
    // Existing bodies keep their metres and only later conversions change: a body at 2 metres
    // reads as pixel 64 at scale 32 and as 128 at scale 64. The scale must not be 0, since
    // PixelsToMetres divides by it.
    m_scale = static_cast<float>(scale);
    // The drawer was given its own scale at construction, so it has to be told as well.
    m_debugDraw->SetScale(scale);
}

void Box2dWorld::SetDebugDrawFlags(bool shapes, bool others)
{
    // Both groups are replaced together, so a false argument turns its group off.
    // SetDebugDrawEnabled pauses drawing without losing these flags.
    m_debugDrawFlags = (shapes ? uint32_t{b2Draw::e_shapeBit} : 0u) | (others ? kOtherDrawBits : 0u);
    m_debugDraw->SetFlags(m_debugDrawFlags);
}
