// Game data loading costs: one full table load through GameTableLoader (all fourteen steps,
// with the slowest single step, since one step runs per frame) over a large generated set,
// and LoadMap plus BuildMap of a large stage map.

#include "bench/BenchEnvironment.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/WaveFileRow.h"

#include <algorithm>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// Generated characters get ids 100 to 499.
constexpr int kCharacters = 400;
// Seven kinds of 80 make 560 generated item rows, with indexes 100 to 179 within each kind.
constexpr int kItemsPerKind = 80;
constexpr int kWaves = 5000;
constexpr int kGroundPieces = 40;
constexpr int kDecorations = 400;

// Starts from the minimum set and appends rows to three of its files. The results of Find are used
// unchecked, so the three names must exist in that set.
testsupport::MinimumGameData LargeTableSet()
{
    testsupport::MinimumGameData data;
    testsupport::TableFixtureFile* characters = data.Find("characterproperties");
    for (int id = 100; id < 100 + kCharacters; ++id) {
        testsupport::CharacterFileRow row;
        row.id = id;
        characters->Add(row);
    }
    testsupport::TableFixtureFile* items = data.Find("itemproperties");
    for (int kind = 0; kind < 7; ++kind) {
        for (int index = 100; index < 100 + kItemsPerKind; ++index) {
            testsupport::ItemFileRow row;
            row.kind = kind;
            row.index = index;
            items->Add(row);
        }
    }
    testsupport::TableFixtureFile* waves = data.Find("mapenemy");
    // World and stage cycle with periods 3 and 2, so the waves spread over six world and stage
    // pairs, 833 or 834 to each. Wave 5, for example, goes to world 2, stage 1, with trigger kind
    // 2.
    for (int n = 0; n < kWaves; ++n) {
        testsupport::WaveFileRow row;
        row.world = n % 3;
        row.stage = n % 2;
        row.triggerKind = n % 3;
        waves->Add(row);
    }
    return data;
}

// Ground pieces stand 1000 apart from x 0 to 39000, odd ones curved and even ones straight.
// Decorations stand 100 apart from 0 to 39900, so they cover the same stretch while cycling
// through layers 0 to 6. Both bases are added last.
testsupport::MapFileWriter LargeMap()
{
    testsupport::MapFileWriter map;
    for (int piece = 0; piece < kGroundPieces; ++piece) {
        testsupport::MapObjectEntry ground =
            piece % 2 ? testsupport::MapFileWriter::CurvedGround() : testsupport::MapFileWriter::StraightGround();
        ground.x = piece * 1000;
        map.Add(ground);
    }
    for (int n = 0; n < kDecorations; ++n) {
        testsupport::MapObjectEntry decoration = testsupport::MapFileWriter::Decoration(999);
        decoration.x = n * 100;
        decoration.layer = n % 7;
        map.Add(decoration);
    }
    map.Add(testsupport::MapFileWriter::PlayerBase()).Add(testsupport::MapFileWriter::EnemyBase());
    return map;
}

// Writes the generated tables and the map into the save folder once, and keeps their sizes so that
// the benchmarks can report bytes per second.
struct Environment {
    std::string saveFolder;
    int64_t tableBytes = 0;
    int64_t mapBytes = 0;

    Environment()
    {
        // The order matters: the player data must be initialised before its save folder is asked
        // for, and both fixture sets are written into that folder.
        BenchEnvironment::Get();
        UserDataManager::Initialize();
        saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
        std::string error;
        const testsupport::MinimumGameData tables = LargeTableSet();
        tables.WriteInto(saveFolder, &error);
        for (const testsupport::TableFixtureFile& file : tables.Files())
            tableBytes += static_cast<int64_t>(file.Bytes().size());
        const testsupport::MapFileWriter map = LargeMap();
        // The name carries world 0 and stage 0, the pair that LoadAndBuildMap asks for.
        map.WriteInto(saveFolder, "stage_0_0", &error);
        mapBytes = static_cast<int64_t>(map.Bytes().size());
    }
};

// The static is built on the first call and shared by both benchmarks. They call it ahead of their
// timed loops, so generating and writing the files is not measured.
Environment& Shared()
{
    static Environment environment;
    return environment;
}

// One iteration is a whole load: LoadNextTable is called until its result is no longer negative.
// Zero then means success and any positive value a failure.
void FullTableLoad(benchmark::State& state)
{
    Environment& environment = Shared();
    GameTableLoader loader;
    // The maximum over all steps of all iterations, not an average, since the longest step sets
    // the worst frame.
    double slowestStep = 0.0;
    for (auto _ : state) {
        // A negative start value lets the first step run.
        int result = -1;
        while (result < 0) {
            const auto start = std::chrono::steady_clock::now();
            result = loader.LoadNextTable();
            const std::chrono::duration<double> step = std::chrono::steady_clock::now() - start;
            slowestStep = std::max(slowestStep, step.count());
        }
        if (result != 0)
            state.SkipWithError("table load failed");
    }
    state.SetBytesProcessed(state.iterations() * environment.tableBytes);
    // The clock's durations are in seconds, hence the factor of 1000.
    state.counters["slowest_step_ms"] = slowestStep * 1000.0;
}
BENCHMARK(FullTableLoad)->Unit(benchmark::kMillisecond);

void LoadAndBuildMap(benchmark::State& state)
{
    Environment& environment = Shared();
    GameTableLoader loader;
    // The tables are loaded to the end before timing starts, so the loop measures map work alone.
    while (loader.LoadNextTable() < 0) {
    }
    for (auto _ : state) {
        // BuildMap runs only when LoadMap succeeded, because the condition short-circuits.
        if (!StageMapData::GetInstance()->LoadMap(0, 0) || !StageMapData::GetInstance()->BuildMap())
            state.SkipWithError("map load failed");
    }
    state.SetBytesProcessed(state.iterations() * environment.mapBytes);
}
BENCHMARK(LoadAndBuildMap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
