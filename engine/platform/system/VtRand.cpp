/*
 * Draws from the installed source, or from rand() when none is set; seeding reaches only rand().
 */
#include "engine/platform/system/VtRand.h"

#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_mutex;
std::function<int()> g_source;

} // namespace

int VtRand_Next()
{
    std::function<int()> source;
    {
        // Only the copy is made under the lock, so a running source may call VtRand_SetSource
        // without deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        source = g_source;
    }
    return source ? source() : std::rand();
}

void VtRand_Seed(unsigned int seed)
{
    std::srand(seed);
}

int VtRand_Max()
{
    return RAND_MAX;
}

void VtRand_SetSource(std::function<int()> source)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_source = std::move(source);
}
