/*
 * Equips the hero, then the armies, and records what changed. Build comes before EquipHero reads
 * the item lists, and EquipArmies reports its changes through a callback. The hero goes first, so
 * the items taken for the hero are already flagged as worn when the armies choose. An object
 * serves one pass, as the results are not cleared between runs.
 */
#include "game/items/AutoEquimentSimulation.h"

#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"

namespace {

constexpr int32_t kNone = -1;

} // namespace

AutoEquimentSimulation::AutoEquimentSimulation()
{
    m_before.fill(kNone);
    m_after.fill(kNone);
}

AutoEquimentSimulation::~AutoEquimentSimulation()
{
    Reset();
}

void AutoEquimentSimulation::Run()
{
    Build();
    int changes = EquipHero();
    m_armies = ListOwnedArmies();
    EquipArmies(m_armies, [this, &changes](int armyId, ItemData&) {
        ++changes;
        m_changedArmies.push_back(armyId);
    });
    if (changes < 1)
        m_unchanged = true;
    // Done is the pass's last write: its owner may delete it as soon as it sees it.
    Stop();
    m_done = true;
}

int AutoEquimentSimulation::EquipHero()
{
    CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
    if (!hero)
        return 0;
    UserDataManager* player = UserDataManager::GetInstance();
    const int32_t level = PlayerLevel();
    int changes = 0;
    for (int slot = 0; slot < kHeroSlots; ++slot) {
        if (hero->equipment[slot])
            m_before[slot] = hero->equipment[slot]->databaseSequenceNumber;
        // Takes the first entry the level allows, so the best item is found only if the list is
        // sorted best first. The break ends the search even when the item lookup fails.
        for (const ItemScoreEntry& entry : GetList(slot)) {
            if (entry.requiredLevel > level)
                continue;
            ItemData* winner = player->FindItemBySeq(entry.seq);
            if (winner) {
                ItemData*& worn = hero->equipment[slot];
                // The old flag is cleared before the new one is set; if the hero already wears the
                // winner, the reverse order would leave it unflagged.
                if (worn)
                    worn->equippedFlag = 0;
                worn = winner;
                winner->equippedFlag = 1;
                m_after[slot] = winner->databaseSequenceNumber;
            }
            break;
        }
        if (m_after[slot] != m_before[slot])
            ++changes;
    }
    return changes;
}
