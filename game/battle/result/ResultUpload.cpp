/*
 * Sends the result screen's three requests, the stage result, the item choices and the inventory
 * size, and collects their replies. Send picks a row of a small table by kind, builds that kind's
 * parameters from the player's data, the outcome and the items page, and hands them to RXHttp with
 * a randomly picked server. Replies come back separately through TakeOwnReply, which the owner has
 * to call. Building the stage result also writes to the shared outcome, noting whether a real
 * friend's support was used.
 */
#include "game/battle/result/ResultUpload.h"

#include "engine/platform/system/VtDebug.h"
#include "game/battle/result/ResultItemsPage.h"
#include "game/battle/result/ResultOutcome.h"
#include "game/battle/result/ResultSettlement.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"

#include <algorithm>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Sent as the play time when the battle record holds no positive end time.
constexpr int kNoPlayTime = 9999;
constexpr int kSupportSlots = 2;
// Both ends belong to the range TakeOwnReply walks, so it depends on the numeric order of the
// request ids.
constexpr int kFirstDroppedId = HP_PETSHOP_BUY;
constexpr int kLastDroppedId = HP_CREDIT_MINIGAME;
constexpr const char* kStageResultScript = "game_result_info.php";
constexpr const char* kItemChoiceScript = "game_result_item.php";
constexpr const char* kInventoryScript = "open_inventory.php";
constexpr int kOwnReplies[] = {HP_GAME_RESULT_INFO, HP_GAME_RESULT_ITEM, HP_OPEN_INVENTORY};

// Send and RequestId index the table below by Kind, so its rows must stay in that enum's order.
struct Upload {
    int id;
    const char* script;
};
// By upload kind.
constexpr Upload kUploads[] = {{HP_GAME_RESULT_INFO, kStageResultScript},
                               {HP_GAME_RESULT_ITEM, kItemChoiceScript},
                               {HP_OPEN_INVENTORY, kInventoryScript}};

} // namespace

ResultUpload::ResultUpload(ResultOutcome& outcome, const ResultItemsPage& items) : m_outcome(outcome), m_items(items) {}

// True means the request was handed to RXHttp, not that the server has answered. False means no
// server was available and nothing was sent.
bool ResultUpload::Send(Kind kind)
{
    const Upload& upload = kUploads[kind];
    // The parameters are built before a server is looked for, so a stage result can mark support
    // as used even when Send then returns false.
    const RequestParams params = kind == kStageResult ? StageResultParams()
                                 : kind == kItems     ? ItemChoiceParams()
                                                      : InventoryParams();
    const char* base = ServerList::GetInstance()->GetRandomServer();
    if (!base) {
        VtDebug_Log("SceneResult : no game server for request %d", upload.id);
        return false;
    }
    const std::string url = std::string(base) + upload.script;
    RXHttp::GetInstance()->RequestAfterSave(upload.id, url.c_str(), params);
    return true;
}

int ResultUpload::RequestId(Kind kind)
{
    return kUploads[kind].id;
}

// Not const, because SupportValue may set the outcome's supportUsed.
RequestParams ResultUpload::StageResultParams()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const BattleRecord* record = user->GetBattle();
    // Fractions are cut off: 83.7 is sent as 83, while an end time of 0 gives 9999.
    int playTime = record->endTime > 0.0 ? static_cast<int>(record->endTime) : kNoPlayTime;
    // For a defence battle the same field carries the remaining health percentage instead of a
    // time, so 62.5 goes out as 62.
    if (user->IsDefenceBattle())
        playTime = static_cast<int>(m_outcome.defenceHpPercent);
    const PetRecord* pet = user->GetSelectedPet();
    // The damage sent from this record is capped at its hpIs: 500 dealt against 300 is reported as
    // 300.
    const AttackGameRecord& withFriends = user->GetAttackGame();

    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("byClear", static_cast<int8_t>(record->resultCode))
        .SetInt("byWorldIndex", record->world)
        .SetInt("byStageIndex", record->stage)
        .SetInt("nGetExp", record->exp)
        .SetInt("nGetBlue", user->GetBattleBlue())
        .SetInt("nPlayTime", playTime)
        .SetInt("byPetType", pet ? pet->petType : 0)
        .SetInt("nPetGetExp", record->secondGain)
        .SetInt("nInfinityScore", user->GetInfinityScore())
        .SetInt("byWithFriendsStage", m_outcome.withFriends ? 1 : 0)
        .SetInt("nWithFriendsGameIDX", withFriends.gameIdx)
        .SetInt("nWithFriendsDamage", std::min(withFriends.hpIs, withFriends.damageDealt));
    // Slots count from 0 but the keys from 1, so slot 0 goes out as nSupportSoul_1.
    for (int slot = 0; slot < kSupportSlots; ++slot)
        params.SetInt(("nSupportSoul_" + std::to_string(slot + 1)).c_str(), SupportValue(slot));
    // The base is multiplied by the defence stars, so 1000 with two stars sends 2000, and no stars
    // send 0.
    params.SetInt("nStageScore", m_outcome.scoreBase * ResultSettlement::DefenceStars());
    const int16_t* uses = user->GetUsageMirror();
    for (int i = 0; i < UserDataManager::kUsageCounterCount; ++i)
        params.SetInt(("bySkillUsed" + std::to_string(i)).c_str(), uses[i]);
    params.SetInt("nScoreAttack", m_outcome.scoreAttack)
        .SetInt("nScoreSkill", m_outcome.scoreSkill)
        .SetInt("nScoreTime", m_outcome.scoreTime)
        .SetInt("nTutorialBit", static_cast<int>(TutorialManager::GetInstance()->GetTutorialBits()))
        .SetInt("nBossPetBit", user->GetBossPetBits());
    return params;
}

// Item data goes out as eight parallel lists, where position n in each describes the same entry.
// With no entries the lists are left out and the count is 0, but the inventory figures are still
// sent.
RequestParams ResultUpload::ItemChoiceParams() const
{
    UserDataManager* user = UserDataManager::GetInstance();
    RequestParams params;
    params.SetInt("seq", user->GetUserSeq()).SetInt("byItemCount", static_cast<int>(m_items.GetEntries().size()));
    if (!m_items.GetEntries().empty()) {
        std::vector<int> lists[8];
        for (const std::unique_ptr<ResultRewardEntry>& entry : m_items.GetEntries()) {
            const ItemData& item = *entry->item;
            // The order here must match names below, since both are indexed by the same i. A field
            // moved in only one of them would be sent under another's key.
            const int values[8] = {entry->choice,    item.kind,        item.itemIndex,    item.grade,
                                   item.option1Type, item.option2Type, item.option1Value, item.option2Value};
            for (int i = 0; i < 8; ++i)
                lists[i].push_back(values[i]);
        }
        const char* names[8] = {"byType",        "byItemType",    "shItemIndex",    "byItemGrade",
                                "byOptionType1", "byOptionType2", "shOptionValue1", "shOptionValue2"};
        for (int i = 0; i < 8; ++i)
            params.SetIntList(names[i], lists[i]);
    }
    const InventoryRecord* bag = user->GetInventory(0);
    params.SetInt("userinven", user->GetItemCount()).SetInt("maxinven", bag ? bag->capacity : 0);
    return params;
}

// The value under nIsInventoryOpen is the first bag's capacity, not a yes or no, and 0 if there is
// no bag.
RequestParams ResultUpload::InventoryParams()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const InventoryRecord* bag = user->GetInventory(0);
    RequestParams params;
    params.SetInt("seq", user->GetUserSeq()).SetInt("nIsInventoryOpen", bag ? bag->capacity : 0);
    return params;
}

// Gives -1 for an empty slot, a placeholder or a random user, and otherwise the friend's sequence
// number. One real friend is enough to set supportUsed, and an empty slot doesn't clear it.
int ResultUpload::SupportValue(int slot)
{
    const SocialUser* chosen = SocialManager::GetInstance()->GetSelectedFriend(slot);
    if (!chosen || chosen->m_byPlaceholder != 0 || chosen->m_bRandomUser != 0)
        return -1;
    m_outcome.supportUsed = true;
    return chosen->m_nSeq;
}

RXHttpRequest* ResultUpload::TakeOwnReply()
{
    RXHttp* http = RXHttp::GetInstance();
    std::vector<int> ids(std::begin(kOwnReplies), std::end(kOwnReplies));
    // A save reply is claimed only while the deferred request is one of the three above. The test
    // comes before the dropped ids are added, so a deferred request from that range doesn't count.
    const int held = http->GetDeferredRequestId();
    if (std::find(ids.begin(), ids.end(), held) != ids.end())
        ids.push_back(HP_SAVE_DATA);
    // Replies in this range are also taken off the queue here, so the caller has to tell them from
    // its own by id.
    for (int id = kFirstDroppedId; id <= kLastDroppedId; ++id)
        ids.push_back(id);
    return http->TakeFirstResponseOf(ids);
}
