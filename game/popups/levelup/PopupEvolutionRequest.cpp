// The awakening popup's request: the currency check and warning, "army_awake.php", its
// reply (own ids only) and the decision on the device when the request fails.

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "game/store/CurrencyShop.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kFinished = 2;
constexpr int kAwakened = 0;
constexpr int kAttemptFailed = 2;
constexpr int kSkipWheelFlag = 2;
constexpr int kBlueWarningFlag = 4;
constexpr int kLeafWarningFlag = 5;
constexpr int kBlueShopTab = 2;
constexpr int kLeafShopTab = 1;
constexpr int kRatePerMille = 1000;
constexpr const char* kServerError = "serv_msg_101";
// ApplyReply refuses a reply that lacks one of these. "ret" isn't listed because RecvAwake has
// already read it by then.
constexpr const char* kReplyFields[] = {"flag", "leaf", "blue", "armyindex", "armylevel", "awakelevel"};

// Passes the found text straight to atoi, so the child has to exist: call it only after
// HasEveryField has returned true. Text that isn't a number reads as 0.
int ReadInt(const TiXmlElement& server, const char* name)
{
    return std::atoi(XmlFindChildText(&server, name));
}

bool HasEveryField(const TiXmlElement& server)
{
    return std::all_of(std::begin(kReplyFields), std::end(kReplyFields),
                       [&server](const char* name) { return XmlFindChildText(&server, name) != nullptr; });
}

} // namespace

// Stores the kind before anything else, because SendAwakeRequest sends m_state as "flag" and
// AwakeLocally picks the currency by it. The balance is tested before the warning, and an exact
// balance is enough: a price of 100 with 100 held goes on.
void PopupEvolution::TryAwaken(int kind)
{
    m_state = kind;
    const PlayerValues* values = Player()->GetPlayerValues();
    if (kind == kLeaf) {
        if (GetLeafPrice() > values->leaf) {
            OpenCurrencyBox(false);
            CurrencyShop::SetTab(kLeafShopTab);
        } else if (Player()->GetOnceFlag(kLeafWarningFlag)) {
            SendAwakeRequest();
        } else {
            OpenWarningBox("evolution_jewel_warning");
        }
        return;
    }
    if (GetBluePrice() > values->blue) {
        OpenCurrencyBox(true);
        CurrencyShop::SetTab(kBlueShopTab);
        return;
    }
    const ArmySlot* army = Army();
    const CharacterProperty* record = Record();
    // With the army or its record missing this is false, so the warning is shown. A unit at level
    // 30 with a baseMaximumLevel of 30 goes ahead without it.
    const bool atBaseCap = army && record && army->level >= record->baseMaximumLevel;
    if (kind == kBlueRetry || Player()->GetOnceFlag(kBlueWarningFlag) || atBaseCap)
        SendAwakeRequest();
    else
        OpenWarningBox("evolution_warning");
}

void PopupEvolution::SendAwakeRequest()
{
    UserDataManager* player = Player();
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("armyindex", m_armyIndex);
    params.SetInt("flag", m_state);
    // Counts blue retries in a row: a first blue attempt stores 0, the next two retries 1 and 2,
    // and any other kind sets it back to 0. It is stored before sending so that AwakeLocally finds
    // the right bonus if the request fails.
    player->SetAwakeningRetryCount(m_state == kBlueRetry ? player->GetAwakeningRetryCount() + 1 : 0);
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + "army_awake.php";
    // The error paths in RecvAwake and AwakeLocally undo this with ReleaseShownValues; a new early
    // exit there needs the same call.
    HoldShownValues();
    RXHttp::GetInstance()->RequestAfterSave(HP_EVOLUTION, url.c_str(), params);
    m_indicator = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, 24, "");
}

// Polls for the answer and does nothing until one has arrived. The indicator is closed before the
// status is looked at, so success and failure both remove it.
void PopupEvolution::UpdateHttp()
{
    RXHttp* http = RXHttp::GetInstance();
    RXHttpRequest* reply = http->TakeOwnResponse(HP_EVOLUTION);
    if (!reply)
        return;
    PopupManager::GetInstance()->ClosePopup(m_indicator);
    m_indicator = -1;
    if (reply->status != kFinished) {
        OnFailedRequest(*reply);
        return;
    }
    // The request goes out after a save, so the reply taken here can be the save's own; that one
    // is handed on and changes nothing about the awakening.
    if (reply->id == HP_SAVE_DATA)
        http->RecvSaveData(reply, true);
    else
        RecvAwake(*reply);
}

void PopupEvolution::OnFailedRequest(const RXHttpRequest& reply)
{
    // A failed save counts as well when the awakening was still waiting behind it, since the
    // awakening can then get no answer of its own. The toast is shown in either case.
    if (reply.id == HP_EVOLUTION || RXHttp::GetInstance()->GetDeferredRequestId() == HP_EVOLUTION)
        AwakeLocally();
    ShowToast(kServerError);
}

// "ret" 0 awakened, 2 the attempt failed, anything else an error that changes nothing.
void PopupEvolution::RecvAwake(const RXHttpRequest& reply)
{
    // The document owns the parsed elements, so it has to live as long as server is used.
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server) {
        VtDebug_Log("PopupEvolution::RecvAwake reply without server");
        ReleaseShownValues();
        ShowToast(kServerError);
        return;
    }
    const int ret = XmlGetChildInt(server, "ret");
    if (ret != kAwakened && ret != kAttemptFailed) {
        const char* key = XmlGetChildText(server, "msg");
        ReleaseShownValues();
        ShowServerMessage(*key ? key : kServerError);
        return;
    }
    if (!ApplyReply(*server, ret)) {
        ReleaseShownValues();
        ShowToast(kServerError);
        return;
    }
    const bool success = ret == kAwakened;
    // ApplyReply has returned true here, so "flag" is known to be present. Flag 2 opens the result
    // at once, any other value spins the wheel first.
    if (ReadInt(*server, "flag") == kSkipWheelFlag) {
        SetSuccess(success);
        OpenResult();
    } else {
        StartRoulette(success);
    }
}

// Every field must be there and the army must be the one sent; otherwise nothing changes.
bool PopupEvolution::ApplyReply(const TiXmlElement& server, int ret)
{
    if (!HasEveryField(server) || ReadInt(server, "armyindex") != m_armyIndex) {
        VtDebug_Log("PopupEvolution::RecvAwake incomplete reply");
        return false;
    }
    UserDataManager* player = Player();
    const PlayerValues* values = player->GetPlayerValues();
    const int blue = ReadInt(server, "blue");
    const int leaf = ReadInt(server, "leaf");
    const int level = ReadInt(server, "armylevel");
    const int awakening = ReadInt(server, "awakelevel");
    // Logged before the setters, because the amounts spent are the stored balances minus those in
    // the reply: 500 blue held and 380 in the reply logs 120.
    GameLogManager::GetInstance()->LogArmyEvolution(m_armyIndex, level, awakening, values->blue - blue,
                                                    values->leaf - leaf, ret == kAwakened);
    player->SetBlue(blue);
    player->SetLeaf(leaf);
    ArmySlot* army = Army();
    army->level = level;
    army->awakeLevel = awakening;
    return true;
}

// Leaf always succeeds; blue draws against the unit's chance plus the retry bonus and is
// charged either way.
void PopupEvolution::AwakeLocally()
{
    const CharacterProperty* record = Record();
    ArmySlot* army = Army();
    // At the maximum number of evolutions nothing is charged, drawn or saved.
    if (!record || !army || army->awakeLevel >= record->maximumEvolutions) {
        ReleaseShownValues();
        return;
    }
    UserDataManager* player = Player();
    const PlayerValues* values = player->GetPlayerValues();
    bool success = true;
    if (m_state == kLeaf) {
        player->SetLeaf(values->leaf - GetLeafPrice());
    } else {
        // Chance in thousandths: level 32 with a value54 of 0.015625 gives 500. Each retry adds a
        // tenth, so two retries make it 600 and a draw below 600 succeeds. The bonus stops at the
        // chance itself, which at most doubles it, and a chance under 10 gets none because the
        // division gives 0.
        const int chance = static_cast<int>(army->level * (record->value54 * kRatePerMille));
        const int bonus = std::min(player->GetAwakeningRetryCount() * (chance / 10), chance);
        success = VtRand_Next() % kRatePerMille < chance + bonus;
        player->SetBlue(values->blue - GetBluePrice());
    }
    if (success) {
        // Has to come before the increment, since LevelCap needs the old awakening level: with a
        // present cap of 30 the unit starts again at 31.
        army->level = LevelCap(*record, army->awakeLevel) + 1;
        ++army->awakeLevel;
    }
    if (m_state == kLeaf) {
        SetSuccess(success);
        OpenResult();
    } else {
        StartRoulette(success);
    }
    // Saved last, so the charge and the new level go into the file together.
    player->SaveDataFile();
}
