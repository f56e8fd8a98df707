#pragma once
// The 800 x 480 window the interface tests draw and touch.

constexpr int kWidth = 800;
constexpr int kHeight = 480;
