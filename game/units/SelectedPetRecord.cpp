/*
 * Looks the selected pet's record up by its table id on every call, so a change of pet shows at
 * once.
 */
#include "game/units/SelectedPetRecord.h"

#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"

const CharacterProperty* SelectedPetRecord()
{
    const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet();
    return pet ? GameDataTable::GetInstance()->FindCharacter(pet->dataTableId) : nullptr;
}
