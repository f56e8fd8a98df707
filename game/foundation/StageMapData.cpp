#include "game/foundation/StageMapData.h"

// The local static makes later calls return the same pointer.
StageMapData* StageMapData::GetInstance()
{
    static StageMapData* instance = new StageMapData();
    return instance;
}

