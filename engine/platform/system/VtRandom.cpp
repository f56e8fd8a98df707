/*
 * Keeps one 128-bit state for the whole process; each draw advances it with NextState and then
 * mixes it into a result with Temper. Initialize or SeedWithTime must run first, because an
 * all-zero state only produces zeros. Equal seeds give equal sequences.
 */
#include "engine/platform/system/VtRandom.h"

#include "port/core/Clock.h"

namespace {

constexpr uint32_t kMat1 = 0;
constexpr uint32_t kMat2 = 0;
constexpr uint32_t kTmat = 0;
constexpr int kPreLoop = 8;

uint32_t g_status[4] = {};

void NextState()
{
    uint32_t y = g_status[3];
    uint32_t x = (g_status[0] & 0x7FFFFFFFu) ^ g_status[1] ^ g_status[2];
    x ^= x << 1;
    y ^= (y >> 1) ^ x;
    g_status[0] = g_status[1];
    g_status[1] = g_status[2];
    g_status[2] = x ^ (y << 10);
    g_status[3] = y;
    if (y & 1u) {
        g_status[1] ^= kMat1;
        g_status[2] ^= kMat2;
    }
}

uint32_t Temper()
{
    uint32_t t1 = g_status[0] + (g_status[2] >> 8);
    uint32_t t0 = g_status[3] ^ t1;
    if (t1 & 1u)
        t0 ^= kTmat;
    return t0;
}

} // namespace

void VtRandom::Initialize(uint32_t seed)
{
    g_status[0] = seed;
    g_status[1] = kMat1;
    g_status[2] = kMat2;
    g_status[3] = kTmat;
    for (uint32_t i = 1; i < 8; ++i) {
        uint32_t s = g_status[(i - 1) & 3];
        g_status[i & 3] ^= i + 1812433253u * (s ^ (s >> 30));
    }
    // The top bit of the first word does not take part in the step, so it is masked here too. A
    // state that is zero apart from it would never leave zero.
    if ((g_status[0] & 0x7FFFFFFFu) == 0 && g_status[1] == 0 && g_status[2] == 0 && g_status[3] == 0) {
        g_status[0] = 'T';
        g_status[1] = 'I';
        g_status[2] = 'N';
        g_status[3] = 'Y';
    }
    for (int i = 0; i < kPreLoop; ++i)
        NextState();
}

void VtRandom::SeedWithTime()
{
    Initialize(static_cast<uint32_t>(static_cast<long long>(port::Clock::RealTime())));
}

uint32_t VtRandom::Next()
{
    NextState();
    return Temper();
}

int VtRandom::Range(int a, int b)
{
    // Without this the span would be 0 and the modulo would divide by zero. No number is drawn.
    if (a == b)
        return b;
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    // Unsigned subtraction holds spans too wide for an int. For -5 and 5 the span is 10, and a
    // draw ending in 7 gives -5 + 7 = 2.
    uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
    return static_cast<int>(static_cast<uint32_t>(lo) + Next() % span);
}

int VtRandom::Range(int n)
{
    return Range(0, n);
}

int VtRandom::Percent()
{
    return static_cast<int>(Next() % 100u);
}
