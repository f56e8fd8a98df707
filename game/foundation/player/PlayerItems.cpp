/*
 * Holds the player's owned items in one list per kind, sorted by item level, next to a queue of
 * incoming items that have no bag position yet. PlaceIncoming moves the queue into free page
 * positions and passes each item through Add, which sorts it in and links worn items to the hero.
 * The lists own the items, while lookups and the hero's equipment hold plain pointers that end
 * with the item. Page capacities must be set before placing, or nothing finds room.
 */
#include "game/foundation/player/PlayerItems.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"

#include <algorithm>

#include <cstring>
#include <string>

namespace {

bool IsItemKind(int kind)
{
    return kind >= 0 && kind < PlayerItems::kItemKinds;
}

// The adjective of an option of type 1-4, from that type's value range.
std::string OptionPrefix(const ItemData& item, const ItemProperty& property, int type, int value)
{
    const int16_t ranges[4][2] = {{property.optionRange1Minimum, property.optionRange1Maximum},
                                  {property.optionRange2Minimum, property.optionRange2Maximum},
                                  {property.optionRange3Minimum, property.optionRange3Maximum},
                                  {property.optionRange4Minimum, property.optionRange4Maximum}};
    // Types count from 1 and rows from 0, so type 3 reads row 2. A type outside 1-4 would read
    // past the table; RefreshNames checks this before calling.
    return ItemPropertyManager::GetInstance()->GetItemPrefix(item.kind, item.grade, type, value, ranges[type - 1][0],
                                                             ranges[type - 1][1]);
}

} // namespace

PlayerItems::PlayerItems() = default;
PlayerItems::~PlayerItems() = default;
PlayerItems::PlayerItems(PlayerItems&&) noexcept = default;
PlayerItems& PlayerItems::operator=(PlayerItems&&) noexcept = default;

// Returns the first match. Items rolled on the device share the number -1, so it does not tell
// them apart.
ItemData* PlayerItems::FindBySeq(int32_t databaseSequenceNumber)
{
    for (auto& kind : m_owned) {
        for (auto& item : kind.second) {
            if (item->databaseSequenceNumber == databaseSequenceNumber)
                return item.get();
        }
    }
    return nullptr;
}

InventoryRecord* PlayerItems::GetPage(int page)
{
    return page >= 0 && page < static_cast<int>(m_pages.size()) ? &m_pages[static_cast<size_t>(page)] : nullptr;
}

int32_t PlayerItems::GetCountOfKind(int kind) const
{
    const auto list = m_owned.find(kind);
    return list == m_owned.end() ? 0 : static_cast<int32_t>(list->second.size());
}

int32_t PlayerItems::GetCount() const
{
    int32_t count = 0;
    // Asks for each valid kind in turn; a kind without a list counts as 0.
    for (int kind = 0; kind < kItemKinds; ++kind)
        count += GetCountOfKind(kind);
    return count;
}

ItemData* PlayerItems::Get(int kind, int n)
{
    if (!IsItemKind(kind) || n < 0 || n >= GetCountOfKind(kind))
        return nullptr;
    // The count check above has shown that the list exists, so the subscript does not create an
    // empty one.
    return m_owned[kind][static_cast<size_t>(n)].get();
}

// Stores its own copy, so the caller's item stays untouched and later changes to it have no effect
// here.
void PlayerItems::Add(const ItemData& item, bool isNew)
{
    if (!IsItemKind(item.kind)) {
        VtDebug_Log("UserDataManager : item kind %d refused", item.kind);
        return;
    }
    auto copy = std::make_unique<ItemData>(item);
    copy->newFlag = isNew ? 1 : 0;
    if (copy->equippedFlag) {
        // The address remains right after the move into the list below, because moving a
        // unique_ptr does not move the item.
        if (CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroCharacterId))
            hero->equipment[copy->kind] = copy.get();
    }
    // The property's limit replaces the one that came with the item; without a property the item's
    // own limit stays.
    if (const ItemProperty* property =
            ItemPropertyManager::GetInstance()->FindItemProperty(copy->kind, copy->itemIndex))
        copy->upgradeLimit = property->upgradeLimit;
    ItemList& list = m_owned[copy->kind];
    // Finds the first item of a higher level, so the list stays ascending and equal levels keep
    // their order of arrival. Adding level 5 to 3, 5, 8 puts it just before the 8.
    const auto place = std::find_if(list.begin(), list.end(), [&copy](const std::unique_ptr<ItemData>& owned) {
        return owned->itemLevel > copy->itemLevel;
    });
    list.insert(place, std::move(copy));
}

// Matches by address and destroys the item, so the pointer passed in is dead afterwards. Null or
// an item not owned here changes nothing.
void PlayerItems::Delete(ItemData* item)
{
    if (!item)
        return;
    for (auto& kind : m_owned) {
        ItemList& list = kind.second;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [item](const std::unique_ptr<ItemData>& owned) { return owned.get() == item; });
        if (found != list.end()) {
            list.erase(found);
            return;
        }
    }
}

// Hands ownership to the caller, or returns null when no item has the number.
std::unique_ptr<ItemData> PlayerItems::RemoveBySeq(int32_t databaseSequenceNumber)
{
    for (auto& kind : m_owned) {
        ItemList& list = kind.second;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->databaseSequenceNumber == databaseSequenceNumber) {
                // Moved out before the erase, which would otherwise destroy the item.
                std::unique_ptr<ItemData> removed = std::move(*it);
                list.erase(it);
                return removed;
            }
        }
    }
    return nullptr;
}

// The characters wearing owned items let go of them first.
void PlayerItems::Clear()
{
    GameDataTable* tables = GameDataTable::GetInstance();
    // The range includes the hero's own id, and ids without a character are skipped.
    for (int id = 0; id <= kHeroCharacterId; ++id) {
        if (CharacterProperty* character = tables->FindCharacter(id))
            std::fill(std::begin(character->equipment), std::end(character->equipment), nullptr);
    }
    m_owned.clear();
}

void PlayerItems::ClearPages()
{
    // The number of pages stays, but each capacity falls to 0, so PlaceIncoming places nothing
    // until the pages are filled in again.
    std::fill(m_pages.begin(), m_pages.end(), InventoryRecord{});
}

void PlayerItems::RenumberSlots()
{
    for (auto& kind : m_owned) {
        // Numbering restarts at 0 for each kind, so items of different kinds can share a slot
        // number. It also overwrites the positions PlaceIncoming gave.
        for (size_t i = 0; i < kind.second.size(); ++i)
            kind.second[i]->bagSlot = static_cast<int16_t>(i);
    }
}

void PlayerItems::RefreshNames()
{
    for (auto& kind : m_owned) {
        for (auto& item : kind.second) {
            const ItemProperty* property =
                ItemPropertyManager::GetInstance()->FindItemProperty(item->kind, item->itemIndex);
            // An item without a property keeps its present name.
            if (!property)
                continue;
            std::string name;
            // The first option's prefix comes before the second's, and the base name closes; no
            // separator is added here.
            if (item->option1Type == 1 || item->option1Type == 2)
                name += OptionPrefix(*item, *property, item->option1Type, item->option1Value);
            if (item->option2Type == 3 || item->option2Type == 4)
                name += OptionPrefix(*item, *property, item->option2Type, item->option2Value);
            name += property->name;
            // The copy below adds no terminator, so the buffer is zeroed first and at most 63
            // bytes are written, which cuts longer names and leaves the last byte zero.
            std::memset(item->name, 0, sizeof item->name);
            name.copy(item->name, sizeof item->name - 1);
        }
    }
}

void PlayerItems::AddIncoming(const ItemData& item)
{
    auto copy = std::make_unique<ItemData>(item);
    // Until the item is placed, bagSlot holds the queue length at its arrival: the first gets 0,
    // the next 1.
    copy->bagSlot = static_cast<int16_t>(m_incoming.size());
    m_incoming.push_back(std::move(copy));
}

// Searches by the stored slot number, not by the position in the queue.
ItemData* PlayerItems::FindIncoming(int slot)
{
    for (auto& item : m_incoming) {
        if (item->bagSlot == slot)
            return item.get();
    }
    return nullptr;
}

ItemData* PlayerItems::FindIncomingBySeq(int32_t databaseSequenceNumber)
{
    for (auto& item : m_incoming) {
        if (item->databaseSequenceNumber == databaseSequenceNumber)
            return item.get();
    }
    return nullptr;
}

// Destroys the first match and returns false when there is none; the remaining items keep their
// slot numbers.
bool PlayerItems::RemoveIncoming(int32_t databaseSequenceNumber)
{
    const auto found = std::find_if(m_incoming.begin(), m_incoming.end(),
                                    [databaseSequenceNumber](const std::unique_ptr<ItemData>& item) {
                                        return item->databaseSequenceNumber == databaseSequenceNumber;
                                    });
    if (found == m_incoming.end())
        return false;
    m_incoming.erase(found);
    return true;
}

void PlayerItems::ClearIncoming()
{
    m_incoming.clear();
}

std::vector<bool> PlayerItems::OccupiedPositions(int page, int capacity) const
{
    // A negative capacity is treated as 0. Items of all kinds share the page, and slots outside
    // the capacity are ignored, so the index below stays within the vector.
    std::vector<bool> occupied(static_cast<size_t>(std::max(capacity, 0)), false);
    for (const auto& kind : m_owned) {
        for (const auto& item : kind.second) {
            if (item->bagNumber == page && item->bagSlot >= 0 && item->bagSlot < capacity)
                occupied[static_cast<size_t>(item->bagSlot)] = true;
        }
    }
    return occupied;
}

// Fills pages in order, oldest item first. With capacity 4 and positions 0 and 2 taken, three
// incoming items go to 1, 3 and the next page with room. Whatever does not fit stays in the queue.
void PlayerItems::PlaceIncoming()
{
    for (int page = 0; page < static_cast<int>(m_pages.size()) && !m_incoming.empty(); ++page) {
        const int capacity = m_pages[static_cast<size_t>(page)].capacity;
        // One snapshot per page is enough, because positions only rise and no position is used
        // twice.
        const std::vector<bool> occupied = OccupiedPositions(page, capacity);
        for (int position = 0; position < capacity && !m_incoming.empty(); ++position) {
            if (occupied[static_cast<size_t>(position)])
                continue;
            std::unique_ptr<ItemData> item = std::move(m_incoming.front());
            m_incoming.erase(m_incoming.begin());
            item->bagNumber = static_cast<int8_t>(page);
            item->bagSlot = static_cast<int16_t>(position);
            // Add stores a copy marked as new, and the queued original is destroyed at the end of
            // this step, so pointers from FindIncoming do not carry over.
            Add(*item, true);
        }
    }
}
