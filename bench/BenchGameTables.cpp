#include "bench/BenchGameTables.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "tests/support/tables/MinimumGameData.h"

#include <cstdio>
#include <string>

namespace bench {

bool LoadMinimumGameTables(const char* program)
{
    std::string error;
    if (!testsupport::MinimumGameData().WriteInto(UserDataManager::GetInstance()->GetSaveFolderPath(), &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    GameTableLoader loader;
    int result = -1;
    while (result < 0)
        result = loader.LoadNextTable();
    return result == 0;
}

} // namespace bench
