/*
 * Sends the battle's server requests and settles their outcomes, from the reply or, when a request
 * fails, from the player's local values. SendRequest starts a request; DispatchReplies later picks
 * up its reply, and HandleReply or HandleFailedRequest passes the outcome to the scene's handler
 * for that request id. The settlement methods here update the currencies and the scene's start
 * permission or hero, and close the waiting box opened with the request. With no server known,
 * SendRequest runs the failure path before it returns, so its callers set their state and open
 * their boxes first.
 */
#include "game/battle/GameRequests.h"

#include "engine/platform/system/VtDebug.h"
#include "game/battle/BattleStartSoul.h"
#include "game/battle/GameCamera.h"
#include "game/battle/RevivalOverlay.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/store/CurrencyShop.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateMoveWalk.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

// The status of a completed exchange; HandleReply treats other values as a failure, except for the
// skill report.
constexpr int kFinished = 2;
constexpr int kFaceRight = 1;
constexpr double kRevivalWaitDelay = 1.5;
constexpr int kLeafTab = 1;
// Sent as "alivetype" to the script shared by both revivals.
constexpr int kHeroAlive = 0;
constexpr int kPetAlive = 1;
constexpr int kSkillCountFields = 12;

// The field as a number, or `missing` when the reply does not carry it.
int FieldOr(const TiXmlElement* server, const char* name, int missing)
{
    // Only an absent field gives `missing`. Text that is not a number comes out of atoi as 0,
    // which for "ret" means a refusal.
    const char* text = XmlFindChildText(server, name);
    return text ? std::atoi(text) : missing;
}

RequestParams StageParams()
{
    const StageMapData* map = StageMapData::GetInstance();
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("world", map->GetWorld()).SetInt("stage", map->GetStage());
    return params;
}

// Keep these ids the same as the list in TakeOwnReply; an id left out here would have the save
// reply it waits behind ignored.
bool IsOwnRequest(int id)
{
    return id == HP_INGAME_SOUL_USE || id == HP_INGAME_HERO_ALIVE || id == HP_INGAME_SKILL_USE ||
           id == HP_INGAME_PET_ALIVE;
}

} // namespace

GameRequests::GameRequests(SceneGame& scene) : m_scene(scene)
{
    m_nextScene = SceneGame::kLobbyScene;
}

// Defined here because the header only forward-declares RevivalOverlay and CurrencyShop, and
// unique_ptr needs the complete types to delete them.
GameRequests::~GameRequests() = default;

void GameRequests::ClosePopups()
{
    PopupManager* popups = PopupManager::GetInstance();
    for (int handle : {m_revivalWait, m_petRevivalWait, m_leaveWait})
        popups->ClosePopup(handle);
}

void GameRequests::SendRequest(int id, const char* script, const RequestParams& params)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    if (!base) {
        // No server to ask: the request ends as a failed one would.
        VtDebug_Log("SceneGame : no game server for request %d", id);
        HandleFailedRequest(id);
        return;
    }
    const std::string url = std::string(base) + script;
    // The request may be held back behind an upload of the save; TakeOwnReply watches for that
    // upload's reply.
    RXHttp::GetInstance()->RequestAfterSave(id, url.c_str(), params);
}

void GameRequests::RequestUseSoul()
{
    SendRequest(HP_INGAME_SOUL_USE, "use_soul_for_game.php", StageParams());
}

// Both revivals go to the same script. "alivetype" tells the server which one is meant, and the
// request id decides which handler gets the answer.
void GameRequests::SendRevivalRequest(int id, int aliveType)
{
    RequestParams params = StageParams();
    params.SetInt("alivetype", aliveType);
    SendRequest(id, "heroalivepacket.php", params);
}

void GameRequests::RequestRevival()
{
    // The box opens first: a request that fails at once closes it in its fallback.
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_revivalWait);
    // The open handle also marks an accept in flight: UpdateRevivalCountdown holds the countdown
    // until it is -1 again.
    m_revivalWait = popups->OpenPopup(kPopupIndicator, SceneGame::kPopupFrame,
                                      TextScript::GetInstance()->GetText("game_hero_alive_now"));
    SendRevivalRequest(HP_INGAME_HERO_ALIVE, kHeroAlive);
}

void GameRequests::RequestPetRevival()
{
    // Paused before sending, because a failure inside SendRequest may already run the handler that
    // resumes the clock. Pausing afterwards would then leave the game standing.
    TimeManager::GetInstance()->Pause();
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_petRevivalWait);
    m_petRevivalWait = popups->OpenPopup(kPopupNetworkIndicator, SceneGame::kPopupFrame, "");
    SendRevivalRequest(HP_INGAME_PET_ALIVE, kPetAlive);
}

void GameRequests::LeaveBattle(int nextScene)
{
    // Stored before sending, since OnSkillCountReply changes to this scene and may be reached from
    // inside SendRequest.
    m_nextScene = nextScene;
    UserDataManager* user = UserDataManager::GetInstance();
    const int16_t* counts = user->GetUsageMirror();
    bool used = false;
    for (int i = 0; i < UserDataManager::kUsageCounterCount; ++i)
        used = used || counts[i] > 0;
    if (!used) {
        m_scene.ChangeScene(nextScene);
        return;
    }
    RequestParams params = RequestParams::ForPlayer();
    // The report carries si0 to si11 whatever the number of counters kept; a field without a
    // counter is sent as 0.
    for (int i = 0; i < kSkillCountFields; ++i) {
        const std::string name = "si" + std::to_string(i);
        params.SetInt(name.c_str(), i < UserDataManager::kUsageCounterCount ? counts[i] : 0);
    }
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_leaveWait);
    m_leaveWait = popups->OpenPopup(kPopupNetworkIndicator, SceneGame::kPopupFrame, "");
    user->SetInBattle(false);
    SendRequest(HP_INGAME_SKILL_USE, "skillcount_set.php", params);
}

// Takes the first reply found in the order of the list and leaves the others for later calls. A
// save reply is taken only while a request of this battle waits behind it, so that other save
// uploads are left to whoever started them.
RXHttpRequest* GameRequests::TakeOwnReply()
{
    RXHttp* http = RXHttp::GetInstance();
    for (int id : {HP_INGAME_SOUL_USE, HP_INGAME_HERO_ALIVE, HP_INGAME_SKILL_USE, HP_INGAME_PET_ALIVE}) {
        if (RXHttpRequest* reply = http->TakeResponseById(id))
            return reply;
    }
    // The save upload runs ahead of a request of this battle that it holds back.
    if (IsOwnRequest(http->GetDeferredRequestId()))
        return http->TakeResponseById(HP_SAVE_DATA);
    return nullptr;
}

void GameRequests::DispatchReplies()
{
    if (RXHttpRequest* reply = TakeOwnReply())
        HandleReply(reply);
}

void GameRequests::HandleReply(RXHttpRequest* reply)
{
    RXHttp* http = RXHttp::GetInstance();
    if (reply->id == HP_SAVE_DATA) {
        // When the save failed, a waiting skill report is still sent, while a waiting soul price
        // or revival is settled locally as if its own request had failed.
        if (reply->status == kFinished)
            http->RecvSaveData(reply, true);
        else if (http->GetDeferredRequestId() == HP_INGAME_SKILL_USE)
            http->SendDeferredRequest();
        else
            HandleFailedRequest(http->GetDeferredRequestId());
        return;
    }
    // A failed skill report goes on to its normal handler, because OnSkillCountReply changes the
    // scene with or without a reply.
    if (reply->status != kFinished && reply->id != HP_INGAME_SKILL_USE) {
        HandleFailedRequest(reply->id);
        return;
    }
    // Declared outside the switch so that the parsed reply stays alive while a handler reads
    // `server`.
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    // The answers go to the scene's handlers, not straight to the methods of the same names in
    // this class.
    switch (reply->id) {
    case HP_INGAME_SOUL_USE:
        m_scene.OnUseSoulReply(server);
        break;
    case HP_INGAME_HERO_ALIVE:
        m_scene.OnReviveReply(server);
        break;
    case HP_INGAME_PET_ALIVE:
        m_scene.OnPetReviveReply(server);
        break;
    case HP_INGAME_SKILL_USE:
        m_scene.OnSkillCountReply(server);
        break;
    default:
        break;
    }
}

void GameRequests::HandleFailedRequest(int id)
{
    switch (id) {
    case HP_INGAME_SOUL_USE:
        m_scene.OnUseSoulOffline();
        break;
    case HP_INGAME_HERO_ALIVE:
        m_scene.OnReviveOffline();
        break;
    case HP_INGAME_PET_ALIVE:
        m_scene.OnPetReviveOffline();
        break;
    case HP_INGAME_SKILL_USE:
        // The report has nothing to settle locally; a null reply just leads on to the next scene.
        m_scene.OnSkillCountReply(nullptr);
        break;
    default:
        break;
    }
}

// Both soul settlements call this after SetSoul, so the battle's starting values are the souls
// left once the price is paid.
void GameRequests::TakeBattleStartSoul()
{
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    BattleStartSoul = values->soul;
    BattleStartMaxSoul = values->maxSoul;
}

void GameRequests::OnUseSoulReply(const TiXmlElement* server)
{
    m_scene.m_startPermission = SceneGame::kNoPermission;
    // A missing "ret" or -1 is a server failure, 0 is a refusal for lack of souls, and other
    // values let the battle start.
    const int ret = FieldOr(server, "ret", -1);
    if (!server || ret == -1) {
        m_scene.m_startPermission = SceneGame::kServerFailure;
        return;
    }
    UserDataManager* user = UserDataManager::GetInstance();
    // The server's soul counts replace the local ones on a refusal too, not just when the battle
    // may start.
    user->SetSoul(FieldOr(server, "soul", 0), FieldOr(server, "soulbonus", 0), FieldOr(server, "soulmax", 0),
                  FieldOr(server, "soultime", 0));
    if (ret == 0) {
        m_scene.m_startPermission = SceneGame::kNotEnoughSoul;
        return;
    }
    m_scene.m_startPermission = SceneGame::kMayStart;
    TakeBattleStartSoul();
    const StageMapData* map = StageMapData::GetInstance();
    // Stages of the infinity world are not logged. With no pet selected the log gets -1 as the pet
    // type.
    if (map->GetWorld() != SceneGame::kInfinityWorld) {
        const PetRecord* pet = user->GetSelectedPet();
        GameLogManager::GetInstance()->LogStageStart(map->GetWorld(), map->GetStage(), pet ? pet->petType : -1);
    }
}

// Bonus souls go first; the rest of the price comes from the souls.
void GameRequests::OnUseSoulOffline()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const PlayerValues* values = user->GetPlayerValues();
    int soul = values->soul;
    int bonus = values->bonusSoul;
    const StageRecord* record = m_scene.CurrentStage();
    const int price = record ? record->soulCost : 0;
    // Tested before anything is taken, so none of the branches below can bring the souls under
    // zero.
    if (soul + bonus - price < 0) {
        m_scene.m_startPermission = SceneGame::kNotEnoughSoul;
        return;
    }
    // With 5 souls, 2 bonus souls and a price of 3, the last branch leaves 5 + 2 - 3 = 4 souls and
    // no bonus. With 4 bonus souls the first branch leaves 1 bonus and all 5 souls.
    if (bonus >= price) {
        bonus -= price;
    } else if (bonus < 1) {
        soul -= price;
    } else {
        soul = soul + bonus - price;
        bonus = 0;
    }
    m_scene.m_startPermission = SceneGame::kMayStart;
    user->SetSoul(soul, bonus, values->maxSoul, -1);
    TakeBattleStartSoul();
    // Saved after SetSoul so that the file holds the paid price.
    user->SaveDataFile();
}

void GameRequests::SetCurrenciesFrom(const TiXmlElement* server)
{
    UserDataManager* user = UserDataManager::GetInstance();
    // A field the reply lacks keeps its currency.
    if (const char* leaf = XmlFindChildText(server, "leaf"))
        user->SetLeaf(std::atoi(leaf));
    if (const char* blue = XmlFindChildText(server, "blue"))
        user->SetBlue(std::atoi(blue));
}

void GameRequests::ShowBanner(const char* text)
{
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, SceneGame::kPopupFrame, text);
}

void GameRequests::OpenShop()
{
    // A shop that is already open is kept as it is, with its tab and list.
    if (m_shop)
        return;
    CurrencyShop::SetTab(kLeafTab);
    m_shop = std::make_unique<CurrencyShop>(false);
    m_shop->SetDisplayFlags(true, true);
    m_shop->RefreshList();
}

// One price serves both the hero's revival and the pet form. It is 0 without a stage record, which
// OfferRevival takes as nothing to offer.
int GameRequests::RevivalPrice() const
{
    const StageRecord* record = m_scene.CurrentStage();
    return record ? record->petRevivalPrice : 0;
}

// Brings the hero back and returns the battle to fighting. It takes no payment: the callers check
// the outcome before it and set the currencies after it.
void GameRequests::Revive()
{
    m_scene.CreateHero();
    m_scene.m_phase = SceneGame::kFighting;
    if (m_scene.m_hero) {
        GameCamera::GetInstance()->SetTarget(m_scene.m_hero->GetBody(), 0.0);
        m_scene.m_hero->SetDirection(kFaceRight);
        m_scene.m_hero->GetFSM()->ChangeState(StateMoveWalk::Instance());
        m_scene.m_hero->SetWaitDelay(kRevivalWaitDelay);
    }
    // Also resumes the game clock, which OfferRevival paused; this happens even if no hero was
    // created.
    CloseRevival();
    SoundManager::GetInstance()->PlaySound(kSoundCheer);
}

void GameRequests::OnReviveReply(const TiXmlElement* server)
{
    PopupManager::GetInstance()->ClosePopup(m_revivalWait);
    m_revivalWait = -1;
    if (!server)
        return;
    UserDataManager* user = UserDataManager::GetInstance();
    // A missing "ret" counts as a refusal. The refusal text is looked up by the key that the
    // server sends in "retmsg".
    if (FieldOr(server, "ret", 0) == 0) {
        ShowBanner(TextScript::GetInstance()->GetText(XmlGetChildText(server, "retmsg")));
        OpenShop();
    } else {
        Revive();
        const StageMapData* map = StageMapData::GetInstance();
        const PlayerValues* values = user->GetPlayerValues();
        // Logged before SetCurrenciesFrom stores the new balances, because the amount spent is the
        // old balance minus the one in the reply: 50 leaf held and 40 in the reply logs 10. A
        // field the reply lacks logs 0.
        GameLogManager::GetInstance()->LogHeroRevival(map->GetWorld(), map->GetStage(), values->level,
                                                      values->blue - FieldOr(server, "blue", values->blue),
                                                      values->leaf - FieldOr(server, "leaf", values->leaf));
    }
    SetCurrenciesFrom(server);
}

void GameRequests::OnReviveOffline()
{
    PopupManager::GetInstance()->ClosePopup(m_revivalWait);
    m_revivalWait = -1;
    UserDataManager* user = UserDataManager::GetInstance();
    // The price must be covered in full: 12 leaf against a price of 15 gives -3 and a refusal,
    // while exactly 15 leaves 0 and is accepted.
    const int leafAfter = user->GetPlayerValues()->leaf - RevivalPrice();
    if (leafAfter < 0) {
        ShowBanner(TextScript::GetInstance()->GetText("serv_msg_008"));
        OpenShop();
        return;
    }
    Revive();
    user->SetLeaf(leafAfter);
    user->SaveDataFile();
}

void GameRequests::OnPetReviveReply(const TiXmlElement* server)
{
    // Undoes the pause of RequestPetRevival before the early return below, so that the game runs
    // on whatever the reply holds.
    TimeManager::GetInstance()->Resume();
    PopupManager::GetInstance()->ClosePopup(m_petRevivalWait);
    m_petRevivalWait = -1;
    if (!server)
        return;
    UserDataManager* user = UserDataManager::GetInstance();
    // A refusal shows its text but opens no shop, unlike the hero's revival.
    if (FieldOr(server, "ret", 0) == 0) {
        ShowBanner(TextScript::GetInstance()->GetText(XmlGetChildText(server, "retmsg")));
    } else {
        if (m_scene.m_hero)
            m_scene.m_hero->TransformToPet();
        SoundManager::GetInstance()->PlaySound(kSoundCheer);
        const StageMapData* map = StageMapData::GetInstance();
        const PlayerValues* values = user->GetPlayerValues();
        GameLogManager::GetInstance()->LogHeroRevivalFromHud(map->GetWorld(), map->GetStage(), values->level,
                                                             values->blue - FieldOr(server, "blue", values->blue),
                                                             values->leaf - FieldOr(server, "leaf", values->leaf));
    }
    SetCurrenciesFrom(server);
}

void GameRequests::OnPetReviveOffline()
{
    TimeManager::GetInstance()->Resume();
    PopupManager::GetInstance()->ClosePopup(m_petRevivalWait);
    m_petRevivalWait = -1;
    UserDataManager* user = UserDataManager::GetInstance();
    const int leafAfter = user->GetPlayerValues()->leaf - RevivalPrice();
    // Refused without payment; the clock is already running again, so the battle goes on.
    if (leafAfter < 0) {
        ShowBanner(TextScript::GetInstance()->GetText("serv_msg_008"));
        return;
    }
    if (m_scene.m_hero)
        m_scene.m_hero->TransformToPet();
    SoundManager::GetInstance()->PlaySound(kSoundCheer);
    user->SetLeaf(leafAfter);
    user->SaveDataFile();
}

// The last step of leaving, reached with a reply or with null. The scene changes either way; a
// reply without "blue" leaves that currency alone.
void GameRequests::OnSkillCountReply(const TiXmlElement* server)
{
    if (const char* blue = XmlFindChildText(server, "blue"))
        UserDataManager::GetInstance()->SetBlue(std::atoi(blue));
    m_scene.ChangeScene(m_nextScene);
    PopupManager::GetInstance()->ClosePopup(m_leaveWait);
    m_leaveWait = -1;
}
