#pragma once
// The player record's items: the owned items by kind (0-6), the bag page records, and the
// items gained but not yet placed in a bag. Owned by the player record, which saves after the
// changes that need it. Frame thread only.

#include "game/foundation/player/InventoryRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ItemData;

class PlayerItems {
  public:
    static constexpr int kItemKinds = 7;

    PlayerItems();
    ~PlayerItems();
    PlayerItems(PlayerItems&&) noexcept;
    PlayerItems& operator=(PlayerItems&&) noexcept;

    int32_t GetCountOfKind(int kind) const;
    int32_t GetCount() const;
    // Null for a kind outside 0-6 or n outside its list.
    ItemData* Get(int kind, int n);
    // First item of any kind with that database number, or null.
    ItemData* FindBySeq(int32_t databaseSequenceNumber);
    // Copies the item into its kind's list, ordered by the sort field (equal values keep
    // their order); an equipped copy is hung on the hero's slot for its kind.
    void Add(const ItemData& item, bool isNew);
    void Delete(ItemData* item);
    // Takes the item out of its list without freeing it; the caller owns it.
    std::unique_ptr<ItemData> RemoveBySeq(int32_t databaseSequenceNumber);
    // The characters wearing owned items let go of them first.
    void Clear();
    void RenumberSlots();
    // Option adjectives and the property's base name, at most 63 characters.
    void RefreshNames();

    // Null for a page that does not exist.
    InventoryRecord* GetPage(int page);
    void AddPage() { m_pages.push_back(InventoryRecord{}); }
    // Zeroes every bag page record (capacity included).
    void ClearPages();

    void AddIncoming(const ItemData& item);
    ItemData* FindIncoming(int slot);
    ItemData* FindIncomingBySeq(int32_t databaseSequenceNumber);
    bool RemoveIncoming(int32_t databaseSequenceNumber);
    void ClearIncoming();
    int32_t GetIncomingCount() const { return static_cast<int32_t>(m_incoming.size()); }
    // Puts incoming items on the free positions of every page.
    void PlaceIncoming();

  private:
    using ItemList = std::vector<std::unique_ptr<ItemData>>;

    // Positions of the page taken by owned items, as long as the page's capacity.
    std::vector<bool> OccupiedPositions(int page, int capacity) const;

    std::map<int, ItemList> m_owned;
    std::vector<InventoryRecord> m_pages;
    ItemList m_incoming;
};
