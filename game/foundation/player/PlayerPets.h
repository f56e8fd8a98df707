#pragma once
// The player record's pets: one record per pet type, the selected one marked, and the
// selected type as the soft data keeps it. Owned by the player record. Frame thread only.

#include "game/foundation/player/PetRecord.h"

#include <cstdint>
#include <vector>

class PlayerPets {
  public:
    PetRecord* Find(int petType);
    PetRecord* GetAt(int index);
    int32_t GetCount() const { return static_cast<int32_t>(m_pets.size()); }
    // Replaces the pet of the same type, else appends.
    void Set(const PetRecord& pet);
    void Remove(int petType);
    void Clear() { m_pets.clear(); }
    // First pet whose selected byte is set, or null.
    PetRecord* GetSelected();
    // Marks the pet of the type as the only selected one and shows it on the own social
    // user; a type of 0 or less selects none. False when no pet has the type.
    bool Select(int petType);
    int16_t GetSelectedType() const { return m_selectedType; }
    // -1 for none.
    void SetSelectedType(int16_t type) { m_selectedType = type; }

  private:
    std::vector<PetRecord> m_pets;
    int16_t m_selectedType = -1;
};
