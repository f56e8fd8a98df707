// Unpacking a patch archive of many small entries: 100,000 empty files in 100 folders,
// written into a fresh target each run (the cost is per entry: names, folders, temporaries,
// the flush to disk and the renames).

#include "bench/BenchEnvironment.h"
#include "engine/ios/VtZipArchive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kEntries = 100000;
constexpr int kFolders = 100;

void Put(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The archive, written once. Past 65,535 entries an archive needs the zip64 end records,
// which minizip's writer does not make, so the few records of empty stored entries are
// written here.
const std::string& ManyEntriesArchive()
{
    static const std::string path = [] {
        std::string body;
        std::string directory;
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = "f" + std::to_string(i % kFolders) + "/e" + std::to_string(i) + ".txt";
            const uint64_t offset = body.size();
            // Version 2.0, no flags, stored, a 1 January 2020 date, no CRC, no sizes.
            Put(body, 0x04034b50, 4);
            Put(body, 20, 2);
            Put(body, 0, 4);
            Put(body, 0x50210000, 4);
            Put(body, 0, 12);
            Put(body, name.size(), 2);
            Put(body, 0, 2);
            body += name;
            Put(directory, 0x02014b50, 4);
            Put(directory, 20, 2);
            Put(directory, 20, 2);
            Put(directory, 0, 4);
            Put(directory, 0x50210000, 4);
            Put(directory, 0, 12);
            Put(directory, name.size(), 2);
            Put(directory, 0, 12);
            Put(directory, offset, 4);
            directory += name;
        }
        const uint64_t directoryOffset = body.size();
        std::string end;
        Put(end, 0x06064b50, 4); // zip64 end of central directory
        Put(end, 44, 8);
        Put(end, 45, 2);
        Put(end, 45, 2);
        Put(end, 0, 8);
        Put(end, kEntries, 8);
        Put(end, kEntries, 8);
        Put(end, directory.size(), 8);
        Put(end, directoryOffset, 8);
        Put(end, 0x07064b50, 4); // its locator
        Put(end, 0, 4);
        Put(end, directoryOffset + directory.size(), 8);
        Put(end, 1, 4);
        Put(end, 0x06054b50, 4); // end of central directory, counts in the zip64 record
        Put(end, 0, 4);
        Put(end, 0xFFFF, 2);
        Put(end, 0xFFFF, 2);
        Put(end, 0xFFFFFFFF, 4);
        Put(end, 0xFFFFFFFF, 4);
        Put(end, 0, 2);
        const std::string archive = BenchEnvironment::Get().Bundle() + "/many.zip";
        std::ofstream(archive, std::ios::binary) << body << directory << end;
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
