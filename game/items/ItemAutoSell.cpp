/*
 * Picks the owned items to sell, judging hero slots and army slots by different rules. Run builds
 * the scores, goes through the hero slots against the player's level, and for the army slots lets
 * EquipArmies hand out items on the live records, which are put back before those slots are
 * judged. The proposals gather in one list, which the owner copies out once the done flag is set.
 */
#include "game/items/ItemAutoSell.h"

#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"

#include <algorithm>

namespace {

constexpr int32_t kNone = -1;

bool Contains(const std::vector<int32_t>& seqs, int32_t seq)
{
    return std::find(seqs.begin(), seqs.end(), seq) != seqs.end();
}

ItemData* FindItem(int32_t seq)
{
    return UserDataManager::GetInstance()->FindItemBySeq(seq);
}

CharacterProperty* FindCharacter(int id)
{
    return GameDataTable::GetInstance()->FindCharacter(id);
}

int32_t SeqOf(const ItemData* item)
{
    return item ? item->databaseSequenceNumber : kNone;
}

} // namespace

void ItemAutoSell::Run()
{
    Build();
    const int32_t level = PlayerLevel();
    for (int slot = 0; slot < kHeroSlots; ++slot)
        ProposeHeroSlot(slot, level);
    const std::vector<int32_t> assigned = SimulateArmies();
    for (int slot = kFirstArmySlot; slot <= kLastArmySlot; ++slot)
        ProposeArmySlot(slot, assigned);
    // Done is the pass's last write: its owner may delete it as soon as it sees it.
    Stop();
    m_done = true;
}

bool ItemAutoSell::Start()
{
    // Cleared before the thread starts, since a quick pass could finish and set the flag before
    // Start returns.
    m_done = false;
    return CThread::Start();
}

ItemSellList ItemAutoSell::GetSellList() const
{
    ItemSellList list;
    list.seqs = m_sellList;
    return list;
}

void ItemAutoSell::Reset()
{
    // Build appends to the lists, so scores kept from an earlier pass would appear twice in the
    // next one.
    Clear();
    m_armies.clear();
}

// Of the items sharing the best usable score the first in list order stays, whatever its
// level; worn items are never proposed, and nothing better than the best usable one is.
void ItemAutoSell::ProposeHeroSlot(int slot, int32_t level)
{
    const std::vector<ItemScoreEntry>& list = GetList(slot);
    const auto usable = std::find_if(list.begin(), list.end(),
                                     [level](const ItemScoreEntry& entry) { return entry.requiredLevel <= level; });
    // The list runs from the highest score down, so the first usable entry is the best. At level
    // 10 with unworn scores 90 (needs level 12), 70, 70 and 50, best is 70: the 90 stays, and the
    // second 70 and the 50 are proposed.
    const int32_t best = usable == list.end() ? 0 : usable->total;
    int32_t keeper = kNone;
    for (const ItemScoreEntry& entry : list) {
        const ItemData* item = FindItem(entry.seq);
        if (!item)
            continue;
        if (!item->equippedFlag && entry.total < best && entry.requiredLevel <= level)
            m_sellList.push_back(entry.seq);
        if (entry.total == best) {
            if (keeper == kNone)
                keeper = entry.seq;
            if (entry.seq != keeper && !item->equippedFlag)
                m_sellList.push_back(entry.seq);
        }
    }
}

std::vector<int32_t> ItemAutoSell::SimulateArmies()
{
    m_armies = ListOwnedArmies();
    for (ArmyEntry& army : m_armies) {
        if (const CharacterProperty* record = FindCharacter(army.armyId)) {
            // Read before EquipArmies runs, because it overwrites these slots.
            army.savedSlot5Seq = SeqOf(record->equipment[kFirstArmySlot]);
            army.savedSlot6Seq = SeqOf(record->equipment[kLastArmySlot]);
        }
    }
    std::vector<int32_t> assigned;
    EquipArmies(m_armies, [&assigned](int, ItemData& item) { assigned.push_back(item.databaseSequenceNumber); });
    RestoreArmies(assigned);
    return assigned;
}

void ItemAutoSell::RestoreArmies(const std::vector<int32_t>& assigned)
{
    std::vector<int32_t> saved;
    for (const ArmyEntry& army : m_armies) {
        saved.push_back(army.savedSlot5Seq);
        saved.push_back(army.savedSlot6Seq);
    }
    // Clears the marks of items the simulation took from the unworn stock; items worn before it
    // get theirs back in the loop below.
    for (int32_t seq : assigned) {
        ItemData* item = FindItem(seq);
        if (item && !Contains(saved, seq)) {
            item->equippedFlag = 0;
            item->wornBy = kNone;
        }
    }
    for (const ArmyEntry& army : m_armies) {
        CharacterProperty* record = FindCharacter(army.armyId);
        if (!record)
            continue;
        const int32_t savedSeqs[] = {army.savedSlot5Seq, army.savedSlot6Seq};
        for (int slot = kFirstArmySlot; slot <= kLastArmySlot; ++slot) {
            const int32_t seq = savedSeqs[slot - kFirstArmySlot];
            ItemData* item = seq == kNone ? nullptr : FindItem(seq);
            // An empty saved slot writes null here, which takes out whatever the simulation put
            // in.
            record->equipment[slot] = item;
            if (item) {
                item->equippedFlag = 1;
                item->wornBy = army.armyId;
            }
        }
    }
}

void ItemAutoSell::ProposeArmySlot(int slot, const std::vector<int32_t>& assigned)
{
    for (const ItemScoreEntry& entry : GetList(slot)) {
        const ItemData* item = FindItem(entry.seq);
        // The worn marks are the restored ones by now, so an item the simulation chose can look
        // unworn and only `assigned` holds it back.
        if (!item || item->equippedFlag || Contains(assigned, entry.seq))
            continue;
        m_sellList.push_back(entry.seq);
    }
}
