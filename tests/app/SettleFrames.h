#pragma once
// The frames the host tests give a screen to settle after a switch.

constexpr int kSettleFrames = 40;
