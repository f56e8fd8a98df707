// A stage map file built into objects, ground and bases.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/maps/StageMapData.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    if (size > INT_MAX)
        return 0;
    StageMapData* map = StageMapData::GetInstance();
    map->SetRawMapData(data, static_cast<int>(size));
    map->BuildMap();
    map->Clear();
    return 0;
}
