/*
 * Draws a number from the replacement source when one is set, otherwise from the system generator.
 * The mutex guards only the stored function, not the draw.
 */
#include "port/crypto/RandomNumber.h"

#include <openssl/rand.h>

#include <mutex>
#include <random>

namespace port {
namespace {

struct RandomSource {
    std::mutex mutex;
    RandomNumber::Source source;
};

RandomSource& Replacement()
{
    static RandomSource replacement;
    return replacement;
}

uint32_t SystemUniform32()
{
    uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) == 1)
        return value;
    // The generator could not be seeded; the operating system's device still gives a draw.
    std::random_device device;
    return static_cast<uint32_t>(device());
}

} // namespace

uint32_t RandomNumber::Uniform32()
{
    RandomNumber::Source source;
    {
        std::lock_guard<std::mutex> lock(Replacement().mutex);
        // Copied so that it runs outside the lock: a source may call SetSource, but must itself
        // cope with calls from several threads at once.
        source = Replacement().source;
    }
    return source ? source() : SystemUniform32();
}

void RandomNumber::SetSource(Source source)
{
    std::lock_guard<std::mutex> lock(Replacement().mutex);
    Replacement().source = std::move(source);
}

} // namespace port
