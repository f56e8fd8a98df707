#pragma once
// Sums of numbers read from outside data (files, replies, preferences): added without
// overflow and clamped to the result's range; a sum that did not fit logs one line naming
// it. Subtract by adding the negated operand (every int32 negates within 64 bits).
// Contract: stateless; any thread.

#include <cstdint>

namespace port {

class CheckedSum {
  public:
    static int32_t Int32(int64_t first, int64_t second, const char* name);
    static int64_t Int64(int64_t first, int64_t second, const char* name);
};

} // namespace port
