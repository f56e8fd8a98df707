// Unpacking a patch archive of many small entries: 100,000 empty files in 100 folders,
// written into a fresh target each run (the cost is per entry: names, folders, temporaries,
// the flush to disk and the renames).

#include "bench/BenchEnvironment.h"
#include "engine/ios/VtZipArchive.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kEntries = 100000;
constexpr int kFolders = 100;

// The archive, written once with the engine's own zip writer.
const std::string& ManyEntriesArchive()
{
    static const std::string path = [] {
        const std::string base = BenchEnvironment::Get().Bundle();
        const std::string empty = base + "/empty.txt";
        std::ofstream(empty).flush();
        const std::string archive = base + "/many.zip";
        VtZipArchive writer;
        writer.CreateZipFile2(archive.c_str());
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = "f" + std::to_string(i % kFolders) + "/e" + std::to_string(i) + ".txt";
            writer.addFileToZip(empty.c_str(), name.c_str());
        }
        writer.CloseZipFile2();
        return archive;
    }();
    return path;
}

void BM_UnzipManyEmptyEntries(benchmark::State& state)
{
    const std::string& archive = ManyEntriesArchive();
    const std::string target = BenchEnvironment::Get().Bundle() + "/unpacked";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(target);
        state.ResumeTiming();
        VtZipArchive reader;
        const bool done = reader.UnzipOpenFile(archive.c_str()) && reader.UnzipFileTo(target.c_str(), true);
        reader.UnzipCloseFile();
        if (!done)
            state.SkipWithError("unzip failed");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_UnzipManyEmptyEntries)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
