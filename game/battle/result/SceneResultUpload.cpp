// The result scene's requests: the stage result and the item choices, each sent after the
// local progress file when one waits, and the replies the scene takes. Without a known
// game server, or when the reply or the save upload fails, the result is settled on the
// device instead, so it is applied exactly once.

#include "engine/platform/system/VtDebug.h"
#include "game/battle/result/SceneResult.h"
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
#include "game/foundation/text/TextScript.h"

#include <algorithm>
#include <tinyxml.h>

#include <string>

namespace {

constexpr int kFinished = 2;
// Sent as the play time when the record holds no positive end time.
constexpr int kNoPlayTime = 9999;
constexpr int kSupportSlots = 2;
// Replies with ids from here to kLastDroppedId, both included, are collected only so that
// HandleReply can drop them instead of leaving them waiting.
constexpr int kFirstDroppedId = HP_PETSHOP_BUY;
constexpr int kLastDroppedId = HP_CREDIT_MINIGAME;
constexpr const char* kStageResultScript = "game_result_info.php";
constexpr const char* kItemChoiceScript = "game_result_item.php";
constexpr const char* kInventoryScript = "open_inventory.php";
constexpr int kOwnReplies[] = {HP_GAME_RESULT_INFO, HP_GAME_RESULT_ITEM, HP_OPEN_INVENTORY};

struct Upload {
    int id;
    const char* script;
};
constexpr const char* kConnectionErrorText = "server_conn_err_sceneresult";

} // namespace

void SceneResult::SendUpload()
{
    // Indexed directly by m_uploadKind, so the rows must stay in the order of the upload kinds.
    static const Upload kUploads[] = {{HP_GAME_RESULT_INFO, kStageResultScript},
                                      {HP_GAME_RESULT_ITEM, kItemChoiceScript},
                                      {HP_OPEN_INVENTORY, kInventoryScript}};
    const Upload& upload = kUploads[m_uploadKind];
    // The parameters are built before the server is looked up. For a stage result this sets
    // m_supportUsed through SupportValue, even when there turns out to be no server and the result
    // is settled on the device.
    const RequestParams params = m_uploadKind == kUploadStageResult ? StageResultParams()
                                 : m_uploadKind == kUploadItems     ? ItemChoiceParams()
                                                                    : InventoryParams();
    const char* base = ServerList::GetInstance()->GetRandomServer();
    if (!base) {
        VtDebug_Log("SceneResult : no game server for request %d", upload.id);
        // Settles inside this call, so no reply will follow for this request.
        SettleLocally(upload.id);
        return;
    }
    const std::string url = std::string(base) + upload.script;
    RXHttp::GetInstance()->RequestAfterSave(upload.id, url.c_str(), params);
}

// Collects the battle's outcome for the server. It is not const because SupportValue notes that a
// support friend was used.
RequestParams SceneResult::StageResultParams()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const BattleRecord* record = user->GetBattle();
    // Fractions are cut off: an end time of 83.7 is sent as 83, and 0 or less as 9999.
    int playTime = record->endTime > 0.0 ? static_cast<int>(record->endTime) : kNoPlayTime;
    // A defence battle replaces the time with the percentage of hit points left, in the same
    // field.
    if (user->IsDefenceBattle())
        playTime = static_cast<int>(m_outcome.defenceHpPercent);
    const PetRecord* pet = user->GetSelectedPet();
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
        .SetInt("nWithFriendsDamage", std::min(withFriends.hpIs, withFriends.timeCounter));
    // The fields count from 1 while the slots count from 0, giving nSupportSoul_1 and
    // nSupportSoul_2. A slot without a usable friend is sent as -1.
    for (int slot = 0; slot < kSupportSlots; ++slot)
        params.SetInt(("nSupportSoul_" + std::to_string(slot + 1)).c_str(), SupportValue(slot));
    const float ratio = DefenceRatio();
    // From 0.7 to 1.0 the factor is 3, from 0.3 up to but not including 0.7 it is 2, and anything
    // else gives 1. With 450 of 1000 hit points the ratio is 0.45, so a scoreBase of 1000 is sent
    // as 2000. A ratio above 1 also falls to 1, as does the infinity or NaN of a maximum of 0.
    const int estimate = ratio >= 0.7f && ratio <= 1.0f ? 3 : ratio >= 0.3f && ratio < 0.7f ? 2 : 1;
    params.SetInt("nStageScore", m_outcome.scoreBase * estimate);
    const int16_t* uses = user->GetUsageMirror();
    // These fields count from 0, unlike the support slots above.
    for (int i = 0; i < UserDataManager::kUsageCounterCount; ++i)
        params.SetInt(("bySkillUsed" + std::to_string(i)).c_str(), uses[i]);
    params.SetInt("nScoreAttack", m_outcome.scoreAttack)
        .SetInt("nScoreSkill", m_outcome.scoreSkill)
        .SetInt("nScoreTime", m_outcome.scoreTime)
        .SetInt("nTutorialBit", static_cast<int>(TutorialManager::GetInstance()->GetTutorialBits()))
        .SetInt("nBossPetBit", user->GetBossPetBits());
    return params;
}

// Sends the choices as eight parallel lists, one for each property. The same position in every
// list belongs to the same reward, so entries must never be skipped in just one of them.
RequestParams SceneResult::ItemChoiceParams() const
{
    UserDataManager* user = UserDataManager::GetInstance();
    RequestParams params;
    params.SetInt("seq", user->GetUserSeq()).SetInt("byItemCount", GetRewardEntryCount());
    // With no entries the lists are left out altogether, while the item count and the bag's
    // numbers are still sent.
    if (!m_items.GetEntries().empty()) {
        std::vector<int> lists[8];
        for (const std::unique_ptr<RewardEntry>& entry : m_items.GetEntries()) {
            const ItemData& item = *entry->item;
            // The order here must match names below, because list i is filled from values[i] and
            // sent under names[i]. Two entries with choices 1 and 0 give byType the list 1, 0.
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
    // A missing bag is reported as a capacity of 0.
    params.SetInt("userinven", user->GetItemCount()).SetInt("maxinven", bag ? bag->capacity : 0);
    return params;
}

RequestParams SceneResult::InventoryParams() const
{
    UserDataManager* user = UserDataManager::GetInstance();
    const InventoryRecord* bag = user->GetInventory(0);
    RequestParams params;
    // Despite its name, nIsInventoryOpen carries the bag's present capacity, not a yes or no.
    params.SetInt("seq", user->GetUserSeq()).SetInt("nIsInventoryOpen", bag ? bag->capacity : 0);
    return params;
}

// Returns the friend's sequence number, or -1 for an empty slot, a placeholder or a random user.
// Only a real friend sets m_supportUsed: a random user in slot 0 and friend 42 in slot 1 give -1
// and 42, and the flag is set.
int SceneResult::SupportValue(int slot)
{
    const SocialUser* chosen = SocialManager::GetInstance()->GetSelectedFriend(slot);
    if (!chosen || chosen->m_byPlaceholder != 0 || chosen->m_bRandomUser != 0)
        return -1;
    m_supportUsed = true;
    return chosen->m_nSeq;
}

float SceneResult::DefenceRatio() const
{
    const BattleRecord* record = UserDataManager::GetInstance()->GetBattle();
    // Both values are cast before dividing, so whole numbers keep their fraction: 45 of 100 gives
    // 0.45 and not 0.
    return static_cast<float>(record->defenceHp) / static_cast<float>(record->defenceMaxHp);
}

// Handles at most one reply per call.
void SceneResult::ProcessReplies()
{
    if (RXHttpRequest* reply = TakeOwnReply())
        HandleReply(reply);
}

// The first finished reply among the scene's own requests, in the order they finished;
// a save upload only while it holds one of them back.
RXHttpRequest* SceneResult::TakeOwnReply() const
{
    RXHttp* http = RXHttp::GetInstance();
    std::vector<int> ids(std::begin(kOwnReplies), std::end(kOwnReplies));
    const int held = http->GetDeferredRequestId();
    // A save upload that holds back a request of some other part of the game is not asked for
    // here.
    if (std::find(ids.begin(), ids.end(), held) != ids.end())
        ids.push_back(HP_SAVE_DATA);
    for (int id = kFirstDroppedId; id <= kLastDroppedId; ++id)
        ids.push_back(id);
    return http->TakeFirstResponseOf(ids);
}

void SceneResult::HandleReply(RXHttpRequest* reply)
{
    RXHttp* http = RXHttp::GetInstance();
    switch (reply->id) {
    case HP_GAME_RESULT_INFO:
        RecvStageResult(reply);
        return;
    case HP_GAME_RESULT_ITEM:
        RecvItemResult(reply);
        return;
    case HP_OPEN_INVENTORY:
        RecvInventoryExpansion(reply);
        return;
    case HP_SAVE_DATA:
        if (reply->status == kFinished) {
            http->RecvSaveData(reply, true);
            return;
        }
        VtDebug_Log("SceneResult : progress upload failed (status %d), settling on the device", reply->status);
        // The request behind the failed upload is settled in its place, found by its deferred id.
        SettleLocally(http->GetDeferredRequestId());
        return;
    default:
        // Replies of the requests that are no longer used are dropped.
        return;
    }
}

// Maps a request to its way of settling without the server. An id that is none of the scene's
// three requests does nothing.
void SceneResult::SettleLocally(int requestId)
{
    switch (requestId) {
    case HP_GAME_RESULT_INFO:
        SettleStageResultLocally();
        break;
    case HP_GAME_RESULT_ITEM:
        SettleItemsLocally();
        break;
    case HP_OPEN_INVENTORY:
        ExpandInventoryLocally();
        break;
    default:
        break;
    }
}

void SceneResult::RecvStageResult(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    // No server element means nothing is known of the outcome, so the device decides. A refusal
    // further down is an answer and is only shown as an error.
    if (!server) {
        VtDebug_Log("SceneResult : stage result reply missing (status %d), settling on the device", reply->status);
        SettleStageResultLocally();
        return;
    }
    CloseIndicator();
    const int success = XmlGetChildInt(server, "bySuccess");
    if (success == kSucceeded) {
        ApplyStageReply(server);
        return;
    }
    VtDebug_Log("SceneResult : stage result refused (bySuccess %d)", success);
    // The server names a text key, not the text itself; GetText turns it into the message.
    const char* key = XmlGetChildText(server, "szMessage");
    ShowErrorBox(TextScript::GetInstance()->GetText(key && *key ? key : kConnectionErrorText));
}

void SceneResult::RecvItemResult(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        VtDebug_Log("SceneResult : item reply missing (status %d), settling on the device", reply->status);
        SettleItemsLocally();
        return;
    }
    const int success = XmlGetChildInt(server, "bySuccess");
    if (success == kSucceeded) {
        // ApplyChoices decides whether the scene can be left; a refusal goes to RefuseChoices and
        // never leaves from here.
        if (m_items.ApplyChoices(server))
            LeaveAfterItems();
        return;
    }
    VtDebug_Log("SceneResult : item choices refused (bySuccess %d)", success);
    m_items.RefuseChoices(server);
}

// The choices must be settled before leaving, since LeaveAfterItems may change the scene or start
// the retry.
void SceneResult::SettleItemsLocally()
{
    CloseIndicator();
    m_items.SettleLocally();
    LeaveAfterItems();
}

void SceneResult::RecvInventoryExpansion(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        VtDebug_Log("SceneResult : bag reply missing (status %d), expanding on the device", reply->status);
        ExpandInventoryLocally();
        return;
    }
    CloseIndicator();
    // A reply that was not applied leaves the row where the player had scrolled it.
    if (m_items.ApplyPlacesReply(server))
        m_rewardRow.Rewind();
}

// Used both when no server is found and when the reply is missing, so it closes the indicator
// itself before buying the places.
void SceneResult::ExpandInventoryLocally()
{
    CloseIndicator();
    m_items.BuyPlacesLocally();
    m_rewardRow.Rewind();
}
