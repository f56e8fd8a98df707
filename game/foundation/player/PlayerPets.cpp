/*
 * Keeps the pets in a vector that each lookup walks from the front, so Set can hold one record per
 * type by overwriting a match. The pointers handed out lead into that vector and may dangle once
 * Set appends, or Remove or Clear runs.
 */
#include "game/foundation/player/PlayerPets.h"

#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"

#include <algorithm>

void PlayerPets::Set(const PetRecord& pet)
{
    for (PetRecord& existing : m_pets) {
        if (existing.petType == pet.petType) {
            existing = pet;
            return;
        }
    }
    m_pets.push_back(pet);
}

PetRecord* PlayerPets::GetSelected()
{
    for (PetRecord& pet : m_pets) {
        if (pet.selected)
            return &pet;
    }
    return nullptr;
}

PetRecord* PlayerPets::Find(int petType)
{
    for (PetRecord& pet : m_pets) {
        if (pet.petType == petType)
            return &pet;
    }
    return nullptr;
}

PetRecord* PlayerPets::GetAt(int index)
{
    return index >= 0 && index < GetCount() ? &m_pets[static_cast<size_t>(index)] : nullptr;
}

void PlayerPets::Remove(int petType)
{
    m_pets.erase(std::remove_if(m_pets.begin(), m_pets.end(),
                                [petType](const PetRecord& pet) { return pet.petType == petType; }),
                 m_pets.end());
}

bool PlayerPets::Select(int petType)
{
    const int selected = petType <= 0 ? -1 : petType;
    if (SocialUser* me = SocialManager::GetInstance()->GetMyUser())
        me->m_shPetType = static_cast<int16_t>(selected);
    m_selectedType = static_cast<int16_t>(petType);
    for (PetRecord& pet : m_pets)
        pet.selected = 0;
    if (selected == -1)
        return false;
    // The type was noted above before this lookup, so it is remembered even without a record:
    // selecting 7 with no pet 7 returns false, leaves every pet unmarked and still keeps 7.
    PetRecord* pet = Find(selected);
    if (!pet)
        return false;
    pet->selected = 1;
    return true;
}
