#pragma once
// The physics world's scale: screen pixels per Box2D metre.

inline constexpr double kPixelsPerMetre = 32.0;
// The same scale for states whose arithmetic is in float.
inline constexpr float kPixelsPerMetreF = static_cast<float>(kPixelsPerMetre);
