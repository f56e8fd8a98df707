/*
 * Draws chances one locked engine step at a time, so concurrent callers cannot corrupt the state.
 */
#include "tools/local_world/scripts/WorldRandom.h"

namespace localworld {

int64_t WorldRandom::PerMille()
{
    constexpr uint32_t kPerMille = 1000;
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_engine() % kPerMille;
}

} // namespace localworld
