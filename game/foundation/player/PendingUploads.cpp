/*
 * Stores offline items as separately allocated copies grouped by kind, and battle results by value
 * in one list. Lookups check their range and return null instead of failing.
 */
#include "game/foundation/player/PendingUploads.h"

#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerItems.h"

PendingUploads::PendingUploads() = default;
PendingUploads::~PendingUploads() = default;
PendingUploads::PendingUploads(PendingUploads&&) noexcept = default;
PendingUploads& PendingUploads::operator=(PendingUploads&&) noexcept = default;

int PendingUploads::GetItemCountOfKind(int kind) const
{
    auto found = m_items.find(kind);
    return found != m_items.end() ? static_cast<int>(found->second.size()) : 0;
}

// The pointer stays valid while more items are added, until ClearItems or the owner's end.
ItemData* PendingUploads::GetItem(int kind, int n)
{
    auto found = m_items.find(kind);
    if (found == m_items.end() || n < 0 || n >= static_cast<int>(found->second.size()))
        return nullptr;
    return found->second[static_cast<size_t>(n)].get();
}

void PendingUploads::AddItem(int kind, const ItemData& item)
{
    // Other kinds are dropped silently.
    if (kind >= 0 && kind < PlayerItems::kItemKinds)
        m_items[kind].push_back(std::make_unique<ItemData>(item));
}

void PendingUploads::ClearItems()
{
    m_items.clear();
}

BattleResultRecord* PendingUploads::GetBattleResult(int n)
{
    if (n < 0 || n >= GetBattleResultCount())
        return nullptr;
    // Points into the vector, so adding another result may invalidate it.
    return &m_battleResults[static_cast<size_t>(n)];
}
