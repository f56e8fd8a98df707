/*
 * Tells whether the stage tied to a tutorial category is cleared, by splitting its number into
 * world and stage and testing one of that world's clear bits.
 */
#include "game/foundation/managers/EquipmentTutorial.h"

#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageTable.h"

bool EquipmentTutorial::IsCategoryStageCleared(int category)
{
    const int stageNumber = TutorialManager::GetInstance()->GetCategoryStage(category);
    const int world = stageNumber / kStagesPerWorld;
    const int stage = stageNumber % kStagesPerWorld;
    if (stageNumber < 0 || stage < 1)
        return false;
    // Stages count from 1 but bits from 0, so stage 3 tests bit 2.
    return (UserDataManager::GetInstance()->GetWorldClearBits(world) >> (stage - 1)) & 1u;
}
