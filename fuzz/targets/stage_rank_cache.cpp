// A world's stage-rank cache file in the save folder, read by the stage selection.
#include "fuzz/FuzzEnvironment.h"
#include "game/stageselect/StageRankCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    FuzzEnvironment::WriteFile(StageRankCache::FilePath(1), data, size);
    StageRankCache cache;
    cache.Read(1);
    return 0;
}
