// The player record's items, incoming items and pets.
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"

#include <algorithm>

#include <cstring>
#include <string>

namespace {

// Keeps the player's owned items in one list per kind, a separate list of incoming items, and the
// pets. The lists own the items, while the characters' equipment slots hold plain pointers into
// them, so the slots have to be emptied before the inventory is. Incoming items wait with a
// provisional slot number until PlaceIncomingItems finds a free bag position and hands them to
// AddItem, which sorts them in by level. Pets are found by type, and SelectPet marks at most one
// of them as selected.
bool IsItemKind(int kind)
{
    return kind >= 0 && kind < UserDataManager::kItemKinds;
}

// The adjective of an option of type 1-4, from that type's value range.
std::string OptionPrefix(const ItemData& item, const ItemProperty& property, int type, int value)
{
    // The row is type - 1, so type 3 reads the third range. The caller must pass 1 to 4, as
    // nothing here checks it.
    const int16_t ranges[4][2] = {{property.optionRange1Minimum, property.optionRange1Maximum},
                                  {property.optionRange2Minimum, property.optionRange2Maximum},
                                  {property.optionRange3Minimum, property.optionRange3Maximum},
                                  {property.optionRange4Minimum, property.optionRange4Maximum}};
    return ItemPropertyManager::GetInstance()->GetItemPrefix(item.kind, item.grade, type, value, ranges[type - 1][0],
                                                             ranges[type - 1][1]);
}

} // namespace

int32_t UserDataManager::GetItemCountOfKind(int kind) const
{
    const auto list = m_inventory.find(kind);
    return list == m_inventory.end() ? 0 : static_cast<int32_t>(list->second.size());
}

int32_t UserDataManager::GetItemCount() const
{
    int32_t count = 0;
    for (int kind = 0; kind < kItemKinds; ++kind)
        count += GetItemCountOfKind(kind);
    return count;
}

ItemData* UserDataManager::GetItem(int kind, int n)
{
    if (!IsItemKind(kind) || n < 0 || n >= GetItemCountOfKind(kind))
        return nullptr;
    // The count check above has already shown that the kind has a list, so the brackets do not
    // create one.
    return m_inventory[kind][static_cast<size_t>(n)].get();
}

// Stores a copy, so the caller keeps its own item. The kind is checked first because it later
// serves as index into the hero's equipment.
void UserDataManager::AddItem(const ItemData& item, bool isNew)
{
    if (!IsItemKind(item.kind)) {
        VtDebug_Log("UserDataManager : item kind %d refused", item.kind);
        return;
    }
    auto copy = std::make_unique<ItemData>(item);
    copy->newFlag = isNew ? 1 : 0;
    if (copy->equippedFlag) {
        // The slot points at the copy and not at the caller's item. It stays valid when the list
        // moves its unique_ptrs, since the item itself does not move.
        if (CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroCharacterId))
            hero->equipment[copy->kind] = copy.get();
    }
    if (const ItemProperty* property =
            ItemPropertyManager::GetInstance()->FindItemProperty(copy->kind, copy->itemIndex))
        copy->upgradeLimit = property->upgradeLimit;
    ItemList& list = m_inventory[copy->kind];
    // Finds the first item of a higher level, which keeps the list ascending and equal levels in
    // order of arrival. With levels 1, 3, 5, a new 3 goes between the 3 and the 5.
    const auto place = std::find_if(list.begin(), list.end(), [&copy](const std::unique_ptr<ItemData>& owned) {
        return owned->itemLevel > copy->itemLevel;
    });
    list.insert(place, std::move(copy));
}

// Looks for the very same object, not an equal one, so a copy of an owned item deletes nothing. A
// match is destroyed here, and the caller's pointer must not be used afterwards.
void UserDataManager::DeleteItem(ItemData* item)
{
    if (!item)
        return;
    for (auto& kind : m_inventory) {
        ItemList& list = kind.second;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [item](const std::unique_ptr<ItemData>& owned) { return owned.get() == item; });
        if (found != list.end()) {
            list.erase(found);
            return;
        }
    }
}

std::unique_ptr<ItemData> UserDataManager::RemoveItemBySeq(int32_t databaseSequenceNumber)
{
    for (auto& kind : m_inventory) {
        ItemList& list = kind.second;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->databaseSequenceNumber == databaseSequenceNumber) {
                // Ownership is taken out before the erase, which then destroys only an empty
                // pointer. The caller owns the result.
                std::unique_ptr<ItemData> removed = std::move(*it);
                list.erase(it);
                return removed;
            }
        }
    }
    return nullptr;
}

// The characters wearing owned items let go of them first.
void UserDataManager::ClearInventory()
{
    // The equipment slots are plain pointers to items that m_inventory owns. Clearing the
    // inventory first would leave them pointing at freed items.
    GameDataTable* tables = GameDataTable::GetInstance();
    for (int id = 0; id <= kHeroCharacterId; ++id) {
        if (CharacterProperty* character = tables->FindCharacter(id))
            std::fill(std::begin(character->equipment), std::end(character->equipment), nullptr);
    }
    m_inventory.clear();
}

void UserDataManager::ClearInventories()
{
    // The number of pages stays the same; each page goes back to a default record. The items are
    // not touched.
    std::fill(m_inventoryPages.begin(), m_inventoryPages.end(), InventoryRecord{});
}

void UserDataManager::RenumberItemSlots()
{
    // Numbering starts at 0 again for each kind and follows the list order. The bag number of the
    // items stays as it is.
    for (auto& kind : m_inventory) {
        for (size_t i = 0; i < kind.second.size(); ++i)
            kind.second[i]->bagSlot = static_cast<int16_t>(i);
    }
    Save();
}

// Builds each name as the prefix of option 1, the prefix of option 2 and the table name, without
// adding separators. Option 1 counts only with type 1 or 2, option 2 only with type 3 or 4. Items
// without a table entry keep their old name.
void UserDataManager::RefreshItemNames()
{
    for (auto& kind : m_inventory) {
        for (auto& item : kind.second) {
            const ItemProperty* property =
                ItemPropertyManager::GetInstance()->FindItemProperty(item->kind, item->itemIndex);
            if (!property)
                continue;
            std::string name;
            if (item->option1Type == 1 || item->option1Type == 2)
                name += OptionPrefix(*item, *property, item->option1Type, item->option1Value);
            if (item->option2Type == 3 || item->option2Type == 4)
                name += OptionPrefix(*item, *property, item->option2Type, item->option2Value);
            name += property->name;
            // string::copy writes no terminator. The zeroed buffer and the length limit of one
            // byte less supply it, also when a long name is cut.
            std::memset(item->name, 0, sizeof item->name);
            name.copy(item->name, sizeof item->name - 1);
        }
    }
}

void UserDataManager::AddIncomingItem(const ItemData& item)
{
    auto copy = std::make_unique<ItemData>(item);
    copy->bagSlot = static_cast<int16_t>(m_incomingItems.size());
    m_incomingItems.push_back(std::move(copy));
}

ItemData* UserDataManager::FindIncomingItem(int slot)
{
    // Compares the stored number instead of indexing, because a removal shifts the list but leaves
    // the numbers of the other items alone.
    for (auto& item : m_incomingItems) {
        if (item->bagSlot == slot)
            return item.get();
    }
    return nullptr;
}

ItemData* UserDataManager::FindIncomingItemBySeq(int32_t databaseSequenceNumber)
{
    for (auto& item : m_incomingItems) {
        if (item->databaseSequenceNumber == databaseSequenceNumber)
            return item.get();
    }
    return nullptr;
}

bool UserDataManager::RemoveIncomingItem(int32_t databaseSequenceNumber)
{
    const auto found = std::find_if(m_incomingItems.begin(), m_incomingItems.end(),
                                    [databaseSequenceNumber](const std::unique_ptr<ItemData>& item) {
                                        return item->databaseSequenceNumber == databaseSequenceNumber;
                                    });
    if (found == m_incomingItems.end())
        return false;
    m_incomingItems.erase(found);
    return true;
}

void UserDataManager::ClearIncomingItems()
{
    m_incomingItems.clear();
}

// Marks the positions of one page that owned items of any kind hold. Items whose slot lies outside
// the capacity are passed over. With capacity 4 and items in slots 0 and 2 the result is true,
// false, true, false.
std::vector<bool> UserDataManager::OccupiedPositions(int page, int capacity) const
{
    // A negative capacity would turn into a huge size_t, so it counts as 0.
    std::vector<bool> occupied(static_cast<size_t>(std::max(capacity, 0)), false);
    for (const auto& kind : m_inventory) {
        for (const auto& item : kind.second) {
            if (item->bagNumber == page && item->bagSlot >= 0 && item->bagSlot < capacity)
                occupied[static_cast<size_t>(item->bagSlot)] = true;
        }
    }
    return occupied;
}

// Fills free positions page by page, oldest incoming item first. If page 0 has capacity 3 with
// slot 1 taken, the first two items get slots 0 and 2 and the third goes on to page 1. Items that
// find no position stay in the incoming list.
void UserDataManager::PlaceIncomingItems()
{
    for (int page = 0; page < static_cast<int>(m_inventoryPages.size()) && !m_incomingItems.empty(); ++page) {
        const int capacity = m_inventoryPages[static_cast<size_t>(page)].capacity;
        // One look per page is enough, since each position is visited once and new items go only
        // to positions already passed.
        const std::vector<bool> occupied = OccupiedPositions(page, capacity);
        for (int position = 0; position < capacity && !m_incomingItems.empty(); ++position) {
            if (occupied[static_cast<size_t>(position)])
                continue;
            std::unique_ptr<ItemData> item = std::move(m_incomingItems.front());
            m_incomingItems.erase(m_incomingItems.begin());
            item->bagNumber = static_cast<int8_t>(page);
            item->bagSlot = static_cast<int16_t>(position);
            AddItem(*item, true);
        }
    }
    Save();
}

PetRecord* UserDataManager::FindPet(int petType)
{
    for (PetRecord& pet : m_pets) {
        if (pet.petType == petType)
            return &pet;
    }
    return nullptr;
}

PetRecord* UserDataManager::GetPetAt(int index)
{
    return index >= 0 && index < GetPetCount() ? &m_pets[static_cast<size_t>(index)] : nullptr;
}

void UserDataManager::RemovePet(int petType)
{
    m_pets.erase(std::remove_if(m_pets.begin(), m_pets.end(),
                                [petType](const PetRecord& pet) { return pet.petType == petType; }),
                 m_pets.end());
}

// Returns true only when an owned pet was marked. On false the choice has still been stored in the
// social user and in m_selectedPetType. For 0 the social user gets -1, while m_selectedPetType
// keeps the 0.
bool UserDataManager::SelectPet(int petType)
{
    const int selected = petType <= 0 ? -1 : petType;
    if (SocialUser* me = SocialManager::GetInstance()->GetMyUser())
        me->m_shPetType = static_cast<int16_t>(selected);
    m_selectedPetType = static_cast<int16_t>(petType);
    SaveSoftData();
    // Clearing the marks first ensures that no earlier pet stays selected next to the new one.
    for (PetRecord& pet : m_pets)
        pet.selected = 0;
    if (selected == -1)
        return false;
    PetRecord* pet = FindPet(selected);
    if (!pet)
        return false;
    pet->selected = 1;
    return true;
}
