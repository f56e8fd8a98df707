#pragma once
// The automatic equipping pass: every hero slot takes the best item the player's level
// allows, then every owned army unit, highest level first, takes for its two slots the best
// unworn item its class may wear when that beats what it wears. It changes the live
// equipment records; the inventory page runs it on the frame thread with Run and reads the
// before and after numbers of the hero slots and the army units that changed.

#include "engine/platform/system/CThread.h"
#include "game/items/ItemComparison.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class AutoEquimentSimulation : public CThread, public ItemComparison {
  public:
    using HeroSeqs = std::array<int32_t, kHeroSlots>;

    AutoEquimentSimulation();
    ~AutoEquimentSimulation() override;

    // Nothing to prepare.
    void Initialize() {}
    // The whole pass; ends the running flag, then sets done.
    void Run() override;
    bool IsDone() const { return m_done; }
    // True when the pass changed no hero slot and no army slot.
    bool IsUnchanged() const { return m_unchanged; }
    // Item numbers of hero slots 0-4 when the pass began and what it put there; -1 for none.
    const HeroSeqs& GetBefore() const { return m_before; }
    const HeroSeqs& GetAfter() const { return m_after; }
    // One entry per army slot changed, in the order of the changes.
    int GetChangedArmyCount() const { return static_cast<int>(m_changedArmies.size()); }
    int32_t GetChangedArmy(int index) const { return m_changedArmies[static_cast<size_t>(index)]; }
    // Only clears done.
    void Reset() { m_done = false; }

  private:
    // Number of hero slots whose item changed.
    int EquipHero();

    bool m_unchanged = false;
    HeroSeqs m_before;
    HeroSeqs m_after;
    std::atomic<bool> m_done{false};
    std::vector<ArmyEntry> m_armies;
    std::vector<int32_t> m_changedArmies;
};
