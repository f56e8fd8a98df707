#pragma once
// The ground line (pixels) the unit tests stand their characters on.

constexpr float kGroundY = 400.0f;
