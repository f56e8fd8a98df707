#pragma once
// Numbers the battle tests share: the physics layers and scale, the first enemy character,
// the frame rate, the touch phases and the walk commands they start, the mana orb event, the
// sound of a refused button, the frames a battle takes to leave and the price of a revival.

#include "game/units/PhysicsScale.h"

constexpr int kEnemyLayer = 1;
constexpr int kPlayerLayer = 2;
constexpr int kFirstEnemy = 12;
constexpr int kFramesPerSecond = 60;
constexpr int kBegan = 0;
constexpr int kEnded = 3;
constexpr int kWalkLeft = 1;
constexpr int kWalkRight = 2;
constexpr int kManaOrbEvent = 5;
constexpr int kLeaveFrames = 120;
constexpr int kRevivalPrice = 4;
