#pragma once
// The world's chance: one Mersenne Twister seeded once, so that a world started with the same
// seed draws the same numbers in the same order (tests name a seed; the program takes one
// from the system). Thread-safe.

#include <cstdint>
#include <mutex>
#include <random>

namespace localworld {

class WorldRandom {
  public:
    explicit WorldRandom(uint32_t seed) : m_engine(seed) {}

    // 0 to 999, as the game draws an item upgrade's chance.
    int64_t PerMille();

  private:
    std::mutex m_mutex;
    std::mt19937 m_engine;
};

} // namespace localworld
