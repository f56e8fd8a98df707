// Particle updates without drawing: emitter steps of the two stored bursts and a rain of
// 30 drops. Each benchmark also reports the heap allocations made per step (expected 0
// for emitter steps).

#include "engine/platform/input/VtTimer.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/ui/ParticleEmitter.h"
#include "game/foundation/ui/ParticleEmitterDesc.h"
#include "game/foundation/ui/ParticleRain.h"
#include "port/core/Clock.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

// Below 13 frames a second every update is one emitter step.
void MeasureTenFramesASecond()
{
    static double now = 1000.0;
    port::Clock::SetMonotonicSource([] { return now; });
    VtTimer::Initialize();
    for (int i = 0; i < 12; ++i) {
        now += 0.1;
        VtTimer::Tick();
    }
}

void EmitterSteps(benchmark::State& state)
{
    MeasureTenFramesASecond();
    VtSpriteNSymbol symbol;
    symbol.sourceRect = VtRect::Make(0, 0, 16, 16);
    ParticleEmitter emitter;
    emitter.Create(ParticleEmitterDesc::FromBytes(ParticleEmitterDesc::kStored[state.range(0)].data()), 400, 240,
                   &symbol);
    const long long before = g_allocations;
    long long steps = 0;
    for (auto _ : state) {
        if (emitter.IsFinished())
            emitter.Restart();
        emitter.Update();
        ++steps;
    }
    state.counters["allocations/step"] = static_cast<double>(g_allocations - before) / static_cast<double>(steps);
}
BENCHMARK(EmitterSteps)->Arg(0)->Arg(1);

void RainUpdates(benchmark::State& state)
{
    ParticleRain rain;
    rain.Init(30, 1.0f, true);
    while (rain.GetElementCount() < 30)
        rain.Update();
    const long long before = g_allocations;
    long long updates = 0;
    for (auto _ : state) {
        rain.Update();
        ++updates;
    }
    state.counters["allocations/update"] = static_cast<double>(g_allocations - before) / static_cast<double>(updates);
    rain.Release();
}
BENCHMARK(RainUpdates);

} // namespace

// Counts every allocation; the library's operator delete frees with free().
void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

BENCHMARK_MAIN();
