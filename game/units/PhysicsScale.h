#pragma once
// The physics world's scale: screen pixels per Box2D metre.

inline constexpr double kPixelsPerMetre = 32.0;
