#pragma once
// A game scene built the way the battles build theirs: 4 object layers and a physics world
// with gravity (0, 19.6) over the 800 x 480 screen. It does nothing on its own; a test adds
// units and runs frames with Frame.

#include "game/battle/Scene.h"

namespace testsupport {

class FrameClock;

class BattleTestScene : public Scene {
  public:
    static constexpr int kLayers = 4;
    static constexpr float kGravity = 19.6f;

    BattleTestScene();

    // One battle frame of `seconds`: the game clock, a physics step (6 velocity, 3 position
    // iterations), then the unit update and sweep. Returns whether the hero was deleted.
    bool Frame(FrameClock& clock, double seconds);
    // Whether the unit is still in a layer: the sweep deletes a unit in the frame it dies.
    bool Holds(const UnitBasic* unit) const;
};

} // namespace testsupport
