#pragma once
// The physics world's scale: screen pixels per Box2D metre; and its angles: Box2D turns bodies in
// radians, sprites turn in degrees.

inline constexpr double kPixelsPerMetre = 32.0;
// The same scale for states whose arithmetic is in float.
inline constexpr float kPixelsPerMetreF = static_cast<float>(kPixelsPerMetre);

inline constexpr double kDegreesPerRadian = 57.295779578;
inline constexpr double kRadiansPerDegree = 3.14159265358979 / 180.0;
// The same for arithmetic in float.
inline constexpr float kDegreesPerRadianF = static_cast<float>(kDegreesPerRadian);
inline constexpr float kRadiansPerDegreeF = static_cast<float>(kRadiansPerDegree);
