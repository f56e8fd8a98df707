/*
 * Runs Box2dWorld on the real Box2D library and checks the conversion of units, which owners hear
 * of a contact, when bodies may be made or removed, and the debug drawing. Most tests place boxes
 * with Box, advance with StepOnce and read the contact calls that TestUnit recorded. Callers give
 * the top left corner and size in pixels, while Box2D holds the centre in metres. Step takes its
 * time from the game clock, so a frame has to pass before each step.
 */
#include "engine/scene/Box2dWorld.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/scene/Box2dBodyData.h"
#include "game/foundation/ui/TimeManager.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/testbeds/TestUnit.h"
#include "tests/support/render/GlTestContext.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using testsupport::TestUnit;

// Pixels to a metre: a box 64 pixels wide is 2 metres wide in Box2D.
constexpr double kScale = 32.0;

std::unique_ptr<Box2dWorld> NewWorld()
{
    return std::make_unique<Box2dWorld>(0.0, 0.0, 0.0, 0.0, 800.0, 480.0, 0, kScale);
}

// Every box has y 0 and height 64, so x and width alone decide the overlap: boxes at 0 and 32
// share 32 pixels. The sensor flag is set before any step, so the first contact already sees it.
// With an owner, the link is made both ways; without one, the record stands alone.
Box2dBodyData* Box(Box2dWorld& world, double x, TestUnit* owner, bool sensor = false, double width = 64)
{
    Box2dBodyData* record = world.CreateBoxBody(x, 0, width, 64, owner, 1.0, 0.0, 0.0, false);
    record->GetBody()->GetFixtureList()->SetSensor(sensor);
    if (owner)
        owner->SetBody(record);
    return record;
}

// Runs one frame of the game clock and one world step.
void StepOnce(Box2dWorld& world, testsupport::FrameClock& frames)
{
    frames.Frame(1.0 / 60);
    world.Step(6, 3);
}

TEST(Box2dWorld, BoxBodyIsConvertedToMetresAndBack)
{
    auto world = NewWorld();
    Box2dBodyData* record = world->CreateBoxBody(0, 0, 64, 32, nullptr, 1.0, 0.5, 0.0, true);
    // The centre of a 64 by 32 box at the origin is (32, 16) pixels, and dividing by 32 gives
    // (1.0, 0.5).
    const b2Vec2 position = record->GetBody()->GetPosition();
    EXPECT_FLOAT_EQ(1.0f, position.x);
    EXPECT_FLOAT_EQ(0.5f, position.y);
    const auto* box = static_cast<const b2PolygonShape*>(record->GetBody()->GetFixtureList()->GetShape());
    // Corners are held relative to the centre, so each coordinate is half a side: 64 / 2 / 32 =
    // 1.0. The absolute value makes it unimportant which corner comes first.
    EXPECT_FLOAT_EQ(1.0f, std::abs(box->m_vertices[0].x));
    EXPECT_FLOAT_EQ(0.5f, std::abs(box->m_vertices[0].y));
    EXPECT_DOUBLE_EQ(32.0, record->GetPosition().x);
    EXPECT_DOUBLE_EQ(16.0, record->GetPosition().y);
    // The body carries the address of its record, so code that is handed only a b2Body can find
    // the record.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(record), record->GetBody()->GetUserData().pointer);
}

TEST(Box2dWorld, SolidBodiesTellBothOwners)
{
    testsupport::FrameClock frames;
    auto world = NewWorld();
    TestUnit first;
    TestUnit second;
    Box(*world, 0, &first);
    Box(*world, 32, &second);
    StepOnce(*world, frames);
    ASSERT_EQ(1u, first.Contacts().size());
    ASSERT_EQ(1u, second.Contacts().size());
    EXPECT_EQ(&second, first.Contacts()[0].other);
    EXPECT_EQ(&first, second.Contacts()[0].other);
    EXPECT_TRUE(first.Contacts()[0].touching);
    EXPECT_FALSE(first.Contacts()[0].sensor);
}

TEST(Box2dWorld, SensorTellsOnlyItsOwnerAndListsTheOtherUnitOnce)
{
    testsupport::FrameClock frames;
    auto world = NewWorld();
    TestUnit sensor;
    TestUnit solid;
    // Two bodies of one unit, apart from each other, both inside the sensor.
    Box2dBodyData* sensorRecord = Box(*world, 0, &sensor, true, 128);
    // The sensor covers x 0 to 128. This box covers -40 to 24 and the next one 100 to 164, so both
    // reach into the sensor and lie 76 pixels apart.
    Box(*world, -40, &solid);
    Box2dBodyData* secondBody = Box(*world, 100, &solid);
    StepOnce(*world, frames);
    ASSERT_EQ(2u, sensor.Contacts().size());
    EXPECT_TRUE(sensor.Contacts()[0].sensor);
    EXPECT_EQ(&solid, sensor.Contacts()[0].other);
    EXPECT_EQ(1u, sensor.GetTouchingUnits().size());
    EXPECT_TRUE(solid.Contacts().empty());
    EXPECT_TRUE(sensorRecord->touching);

    // Removing the body ends its contact at once, with no step in between. The unit leaves the
    // list at this first end, although its other body still overlaps the sensor.
    world->RemoveBody(secondBody);
    EXPECT_TRUE(sensor.GetTouchingUnits().empty());
    EXPECT_EQ(3u, sensor.Contacts().size());
    EXPECT_FALSE(sensor.Contacts().back().touching);
}

TEST(Box2dWorld, TwoSensorsOnlyUpdateTheRecords)
{
    testsupport::FrameClock frames;
    auto world = NewWorld();
    TestUnit first;
    TestUnit second;
    Box2dBodyData* firstRecord = Box(*world, 0, &first, true);
    Box2dBodyData* secondRecord = Box(*world, 32, &second, true);
    StepOnce(*world, frames);
    EXPECT_TRUE(first.Contacts().empty());
    EXPECT_TRUE(second.Contacts().empty());
    EXPECT_TRUE(firstRecord->touching);
    // Each record notes the other body even though neither owner was called.
    EXPECT_EQ(secondRecord->GetBody(), firstRecord->otherBody);
}

TEST(Box2dWorld, DestroyedBodyRecordCanBeRemovedLater)
{
    auto world = NewWorld();
    Box2dBodyData* record = Box(*world, 0, nullptr);
    ASSERT_EQ(1, world->GetBodyCount());
    // Gives up the Box2D body but keeps the record, which the world goes on counting until Remove.
    record->DestroyBody();
    EXPECT_EQ(nullptr, record->GetBody());
    EXPECT_EQ(1, world->GetBodyCount());
    EXPECT_EQ(0, world->GetWorld()->GetBodyCount() - 1);
    record->Remove();
    EXPECT_EQ(0, world->GetBodyCount());
}

TEST(Box2dWorld, PausedClockStepMovesNothing)
{
    testsupport::FrameClock frames;
    auto world = NewWorld();
    Box2dBodyData* record = Box(*world, 0, nullptr);
    // At 5 metres a second, one frame is 5 / 60 * 32, or about 2.7 pixels, so a step that ignored
    // the pause would show.
    record->GetBody()->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
    TimeManager::GetInstance()->Pause();
    StepOnce(*world, frames);
    EXPECT_DOUBLE_EQ(32.0, record->GetPosition().x);
    TimeManager::GetInstance()->Resume();
    StepOnce(*world, frames);
    EXPECT_GT(record->GetPosition().x, 32.0);
}

TEST(Box2dWorld, DestroyingTheWorldCallsNoOwner)
{
    testsupport::FrameClock frames;
    auto world = NewWorld();
    auto first = std::make_unique<TestUnit>();
    TestUnit second;
    Box(*world, 0, first.get());
    Box(*world, 32, &second);
    StepOnce(*world, frames);
    ASSERT_EQ(1u, second.Contacts().size());
    // The owner goes before the world, while its body is still there and in contact. A call to it
    // during teardown would reach a deleted object.
    first.reset();
    world.reset();
    EXPECT_EQ(1u, second.Contacts().size());
}

// Tries to make a body from inside its contact call.
class SpawningUnit : public TestUnit {
  public:
    explicit SpawningUnit(Box2dWorld* world) : m_world(world) {}
    void OnContact(UnitBasic* other, bool touching, bool sensor) override
    {
        TestUnit::OnContact(other, touching, sensor);
        // Contact calls come from inside the step, when Box2D has its world locked and cannot add
        // bodies.
        spawned = m_world->CreateBoxBody(300, 300, 10, 10, nullptr, 1.0, 0.0, 0.0, false);
    }
    // Starts as a non-null value that is never dereferenced, so a null afterwards proves that the
    // call was made and refused.
    Box2dBodyData* spawned = reinterpret_cast<Box2dBodyData*>(1);

  private:
    Box2dWorld* m_world;
};

TEST(Box2dWorld, BodyCreatedDuringAStepIsRefused)
{
    testsupport::FrameClock frames;
    auto world = NewWorld();
    SpawningUnit spawner(world.get());
    TestUnit other;
    Box(*world, 0, &spawner);
    Box(*world, 32, &other);
    testsupport::LogCapture log;
    StepOnce(*world, frames);
    EXPECT_EQ(nullptr, spawner.spawned);
    EXPECT_TRUE(log.Contains("Box2dWorld : body creation refused while the world steps"));
    EXPECT_EQ(2, world->GetBodyCount());
}

TEST(Box2dWorld, DebugDrawFillsBoxesInHalfColourInsideAFullOutline)
{
    testsupport::GlTestContext gl;
    ASSERT_TRUE(gl.IsValid());
    // On black, the half-strength fill is simply half the colour: 0.5 * 255 / 2 is about 64 and
    // 0.9 * 255 / 2 about 115.
    Vtgraphic_Clear(0, 0, 0);
    auto world = NewWorld();
    world->CreateBoxBody(100, 100, 64, 64, nullptr, 1.0, 0.0, 0.0, true);
    world->SetDebugDrawFlags(true, false);
    world->DrawDebugData();

    // Box2D draws static bodies in (0.5, 0.9, 0.5).
    const testsupport::Rgba inside = gl.LogicalPixelAt(120, 120);
    EXPECT_NEAR(64, inside.r, 2);
    EXPECT_NEAR(115, inside.g, 2);
    const testsupport::Rgba top = gl.LogicalPixelAt(120, 100);
    const testsupport::Rgba aboveTop = gl.LogicalPixelAt(120, 99);
    // The outline has the full green, 0.9 * 255 or about 230. The top edge lies at y 100, between
    // two pixel rows, so either row may hold the line.
    EXPECT_TRUE(std::abs(top.g - 230) <= 2 || std::abs(aboveTop.g - 230) <= 2) << int(top.g) << " " << int(aboveTop.g);
    EXPECT_EQ(0, gl.LogicalPixelAt(120, 90).g);
}

} // namespace
