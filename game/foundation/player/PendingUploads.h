#pragma once
// What the binary save of offline progress holds for the next upload: items made on the
// device, by kind (0-6), and battle results the server has not seen. Owned by the player
// record. Frame thread only.

#include "game/foundation/player/BattleResultRecord.h"

#include <map>
#include <memory>
#include <vector>

class ItemData;

class PendingUploads {
  public:
    PendingUploads();
    ~PendingUploads();
    PendingUploads(PendingUploads&&) noexcept;
    PendingUploads& operator=(PendingUploads&&) noexcept;

    int GetItemCountOfKind(int kind) const;
    // Null for a kind or position without an item.
    ItemData* GetItem(int kind, int n);
    // Appends a copy to the kind's list (kinds 0-6).
    void AddItem(int kind, const ItemData& item);
    void ClearItems();

    int GetBattleResultCount() const { return static_cast<int>(m_battleResults.size()); }
    BattleResultRecord* GetBattleResult(int n);
    void AddBattleResult(const BattleResultRecord& result) { m_battleResults.push_back(result); }
    void ClearBattleResults() { m_battleResults.clear(); }

  private:
    std::vector<BattleResultRecord> m_battleResults;
    std::map<int, std::vector<std::unique_ptr<ItemData>>> m_items;
};
