// The binary save of offline progress and the records that wait for its upload.

#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/saves/PlayerDataFile.h"
#include "game/foundation/saves/PlayerSaveRecord.h"
#include "game/foundation/saves/PlayerSaveSnapshot.h"

namespace {

// Saves and restores the player's offline progress in a binary file kept under the own user's id,
// and holds pending battle results and items in memory. Saving copies the player data into a
// PlayerSaveRecord before writing it, and loading takes the same way back. Without a user id these
// file methods do nothing. The pending records are read by index, and an unknown kind or index
// gives null or zero.
constexpr int kItemKindCount = 7;

const char* OwnUserId()
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    return me ? me->m_szId : nullptr;
}

} // namespace

void UserDataManager::SaveDataFile()
{
    const char* userId = OwnUserId();
    if (!userId)
        return;
    PlayerSaveRecord record;
    PlayerSaveSnapshot::Capture(this, &record);
    PlayerDataFile::Write(userId, record);
}

bool UserDataManager::LoadDataFile()
{
    const char* userId = OwnUserId();
    PlayerSaveRecord record;
    if (!userId || !PlayerDataFile::Read(userId, &record))
        return false;
    // Reached only after Read reported success, so a failed read leaves the player data as it was.
    PlayerSaveSnapshot::Restore(record, this);
    return true;
}

void UserDataManager::DeleteDataFile()
{
    if (const char* userId = OwnUserId())
        PlayerDataFile::Delete(userId);
}

bool UserDataManager::ClearPendingBattleResults()
{
    m_pendingBattleResults.clear();
    return true;
}

bool UserDataManager::ClearPendingItems()
{
    m_pendingItems.clear();
    return true;
}

int UserDataManager::GetPendingItemCountOfKind(int kind) const
{
    // Searching with find keeps the method const and adds no empty list for a kind that has none.
    auto found = m_pendingItems.find(kind);
    return found != m_pendingItems.end() ? static_cast<int>(found->second.size()) : 0;
}

ItemData* UserDataManager::GetPendingItem(int kind, int n)
{
    auto found = m_pendingItems.find(kind);
    if (found == m_pendingItems.end() || n < 0 || n >= static_cast<int>(found->second.size()))
        return nullptr;
    return found->second[static_cast<size_t>(n)].get();
}

void UserDataManager::AddPendingItem(int kind, const ItemData& item)
{
    if (kind >= 0 && kind < kItemKindCount)
        m_pendingItems[kind].push_back(std::make_unique<ItemData>(item));
}

BattleResultRecord* UserDataManager::GetPendingBattleResult(int n)
{
    if (n < 0 || n >= GetPendingBattleResultCount())
        return nullptr;
    // The caller gets the stored record itself, so the pointer must be dropped before
    // ClearPendingBattleResults.
    return &m_pendingBattleResults[static_cast<size_t>(n)];
}

void UserDataManager::AddPendingBattleResult(const BattleResultRecord& result)
{
    m_pendingBattleResults.push_back(result);
}
