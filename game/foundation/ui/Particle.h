#pragma once
// One particle of an emitter: fixed-size, kept in an array allocated at creation. Position
// is relative to the emitter point; angles in degrees, alpha in percent.

#include <cstdint>

struct Particle {
    bool alive = false;
    int16_t x = 0;
    int16_t y = 0;
    int16_t speed = 0;
    int16_t direction = 0;
    // Steps lived.
    int16_t age = 0;
    int16_t life = 0;
    int16_t gravityX = 0;
    int16_t gravityY = 0;
    int16_t alpha = 0;
    int16_t fadeStep = 0;
    int16_t rotation = 0;
    int16_t spinStep = 0;
    // 0 the rotation grows, 1 it shrinks.
    int16_t spinDirection = 0;
    // 0 to 3.
    uint8_t variant = 0;
};
