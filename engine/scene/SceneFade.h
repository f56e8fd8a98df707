#pragma once
// The fade the engine's scenes run between them: its length and its (linear) curve.

constexpr float kSceneFadeSeconds = 0.12f;
constexpr int kSceneFadeLinear = 0;
