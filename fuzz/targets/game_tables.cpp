// The downloaded game tables: the first byte picks one table file, the rest replaces it in a
// consistent set, and the loader runs every step over the set.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "tests/support/tables/MinimumGameData.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testsupport::MinimumGameData tables;
    const std::string saveFolder = FuzzEnvironment::Get().SaveFolder();
    static const bool written = [&] {
        std::string error;
        return tables.WriteInto(saveFolder, &error);
    }();
    if (!written || size == 0)
        return 0;
    const testsupport::TableFixtureFile& file = tables.Files()[data[0] % tables.Files().size()];
    const std::string path = saveFolder + "/" + file.RelativePath();
    FuzzEnvironment::WriteFile(path, data + 1, size - 1);
    GameTableLoader loader;
    for (int step = 0; loader.LoadNextTable() < 0 && step < 100; ++step) {
    }
    const std::string original = file.Bytes();
    FuzzEnvironment::WriteFile(path, reinterpret_cast<const uint8_t*>(original.data()), original.size());
    return 0;
}
