/*
 * Steps a bare battle scene by hand: each frame advances the clock, then the physics, then the
 * units, so units update after the bodies have moved.
 */
#include "tests/support/app/testbeds/BattleTestScene.h"

#include "engine/scene/Box2dWorld.h"
#include "tests/support/app/FrameClock.h"

namespace testsupport {

BattleTestScene::BattleTestScene() : Scene(kLayers)
{
    CreateWorld(0.0f, kGravity, VtRect::Make(0, 0, 800, 480));
}

bool BattleTestScene::Frame(FrameClock& clock, double seconds)
{
    clock.Frame(seconds);
    GetWorld()->Step(6, 3);
    return UpdateObjects();
}

// Compares addresses without reading through the pointer, so a unit already swept away can be
// asked about.
bool BattleTestScene::Holds(const UnitBasic* unit) const
{
    for (int layer = 0; layer < kLayers; ++layer) {
        for (int i = 0; i < GetObjectCount(layer); ++i) {
            if (GetObject(layer, i) == unit)
                return true;
        }
    }
    return false;
}

} // namespace testsupport
