/*
 * Keeps the count in an atomic, so threads may add and read concurrently.
 */
#include "port/audio/Vibration.h"

#include <atomic>

namespace port {
namespace {

std::atomic<int> g_playCount{0};

} // namespace

void Vibration::Play()
{
    ++g_playCount;
}

int Vibration::PlayCount()
{
    return g_playCount;
}

} // namespace port
