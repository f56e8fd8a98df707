#pragma once
// The automatic selling pass: proposes every item that can never be the best choice. In a
// hero slot that is every unworn item the player may use that scores below the best usable
// one, and every unworn copy of the best score after the first; in the army slots every
// unworn item that no owned unit would take in a simulated automatic equipping. The
// simulation changes the army records and then puts every unit's items back as they were.
// Run does the pass on the calling thread; Start runs it on a worker thread, during which
// nothing else may touch the inventory or the equipment records.

#include "engine/platform/system/CThread.h"
#include "game/items/ItemComparison.h"
#include "game/items/ItemSellList.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ItemAutoSell : public CThread, public ItemComparison {
  public:
    ItemAutoSell() = default;
    ~ItemAutoSell() override = default;

    // Nothing to prepare.
    void Initialize() {}
    // The whole pass; ends the running flag, then sets done.
    void Run() override;
    // Clears done and runs the pass on a new thread; false when no thread could start.
    bool Start();
    // True once after a finished pass.
    bool TakeDone() { return m_done.exchange(false); }
    // A copy of the proposed item numbers: hero slots 0-4, then slots 5 and 6.
    ItemSellList GetSellList() const;
    // Forgets the scores and the army list.
    void Reset();

  private:
    void ProposeHeroSlot(int slot, int32_t level);
    // Saves what each unit wears, simulates the army choice and puts everything back;
    // returns the item numbers the simulation gave out.
    std::vector<int32_t> SimulateArmies();
    void RestoreArmies(const std::vector<int32_t>& assigned);
    void ProposeArmySlot(int slot, const std::vector<int32_t>& assigned);

    std::vector<int32_t> m_sellList;
    std::atomic<bool> m_done{false};
    std::vector<ArmyEntry> m_armies;
};
