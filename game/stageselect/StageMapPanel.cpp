#include "game/stageselect/StageMapPanel.h"

#include "game/foundation/tables/StageTable.h"

std::unique_ptr<std::vector<int>> StageMapPanel::s_worldModes;

void StageMapPanel::MakeWorldModeTable()
{
    if (!s_worldModes)
        s_worldModes = std::make_unique<std::vector<int>>(StageTable::GetInstance()->GetWorldCount(), 0);
}

std::vector<int>* StageMapPanel::GetWorldModeTable()
{
    return s_worldModes.get();
}

void StageMapPanel::ReleaseWorldModeTable()
{
    s_worldModes.reset();
}
