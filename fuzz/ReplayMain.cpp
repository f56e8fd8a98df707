// The fuzz targets in a normal build: `fuzz_replay <target> <input>...` feeds every file named
// on the command line (a folder stands for the files in it, in name order; a packed input,
// ".gz", unpacked) to the target once, so the test run replays each seed and each input that
// once broke a reader. No input at all is a failure: a corpus that went missing must not pass
// unnoticed. The target may serve the files beside its input (FuzzEnvironment::InputPath).

#include "fuzz/FuzzEnvironment.h"
#include "tests/support/app/RegressionInputs.h"

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ReplayTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

#include "ReplayTargets.inc"

const ReplayTarget* FindTarget(const char* name)
{
    for (const ReplayTarget& target : kReplayTargets)
        if (std::strcmp(target.name, name) == 0)
            return &target;
    return nullptr;
}

std::vector<std::string> Inputs(int argc, char** argv)
{
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) {
            files.push_back(path.string());
            continue;
        }
        std::vector<std::string> inFolder;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            if (entry.is_regular_file())
                inFolder.push_back(entry.path().string());
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    const ReplayTarget* target = argc > 1 ? FindTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <input or folder>...\n");
        return 2;
    }
    size_t replayed = 0;
    for (const std::string& file : Inputs(argc, argv)) {
        std::string bytes;
        if (!testsupport::RegressionInputs::Read(file, &bytes)) {
            std::fprintf(stderr, "replay: [%s] cannot be read\n", file.c_str());
            return 1;
        }
        FuzzEnvironment::SetInputPath(file);
        target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    std::printf("replayed %zu inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
