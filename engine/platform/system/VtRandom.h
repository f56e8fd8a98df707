#pragma once
// The engine's process-wide TinyMT32 generator (parameters mat1 = mat2 = tmat = 0).
// Not locked: callers run on the frame thread.

#include <cstdint>

class VtRandom {
  public:
    static void Initialize(uint32_t seed);
    // Seeds with the current time in whole seconds since 1970.
    static void SeedWithTime();
    static uint32_t Next();
    // b when a == b, else a value in [min(a, b), max(a, b)).
    static int Range(int a, int b);
    static int Range(int n);
    // 0 to 99.
    static int Percent();
};
