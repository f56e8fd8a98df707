#pragma once
// Uniform random 32-bit numbers from OpenSSL's generator (RAND_bytes). Tests can replace
// the source, as they can the clock's. Any thread.

#include <cstdint>
#include <functional>

namespace port {

class RandomNumber {
  public:
    using Source = std::function<uint32_t()>;

    static uint32_t Uniform32();
    // Replaces the source; an empty function restores the system generator.
    static void SetSource(Source source);
};

} // namespace port
