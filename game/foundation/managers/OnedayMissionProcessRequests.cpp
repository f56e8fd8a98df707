// The daily missions' exchanges with the game server: the board, the slot rewards and the
// line rewards, each behind the wait indicator, and their replies.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"

#include <tinyxml.h>

#include <bitset>
#include <cstdlib>
#include <string>

namespace {

constexpr int kFinished = 2;
constexpr int kIndicatorParam = 24;
constexpr const char* kTransferFailed = "serv_msg_101";

bool IsOwnRequest(int id)
{
    return id == HP_ONEDAY_INIT || id == HP_ONEDAY_SLOT_COMPLETE || id == HP_ONEDAY_REWARD;
}

// The child's number when the element and its text exist; otherwise `fallback`.
int ReadInt(const TiXmlElement& element, const char* name, int fallback)
{
    const char* text = XmlFindChildText(&element, name);
    return text ? std::atoi(text) : fallback;
}

bool HasValue(const TiXmlElement& element, const char* name)
{
    return XmlFindChildText(&element, name) != nullptr;
}

int CountSlotBits(int mask)
{
    return static_cast<int>(std::bitset<OnedayMissionProcess::kSlotCount>(static_cast<unsigned>(mask)).count());
}

} // namespace

RequestParams OnedayMissionProcess::BaseParams() const
{
    UserDataManager* user = UserDataManager::GetInstance();
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("lv", user->GetLevel());
    params.SetInt("times", m_dayNumber);
    params.SetInt("completebit", m_completedMask);
    return params;
}

void OnedayMissionProcess::Send(int id, const char* script, const RequestParams& params)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + script;
    RXHttp::GetInstance()->RequestAfterSave(id, url.c_str(), params);
    ShowIndicator();
}

bool OnedayMissionProcess::RequestInitialize()
{
    m_initialized = false;
    m_newDay = false;
    Send(HP_ONEDAY_INIT, "oneday_mission.php", BaseParams());
    return true;
}

bool OnedayMissionProcess::RequestSlotReward(int slotIndex)
{
    const OnedayMissionSlot* slot = GetSlot(slotIndex);
    if (!slot || slot->missionId < 0)
        return false;
    RequestParams params = BaseParams();
    params.SetInt("slotidx", slotIndex);
    params.SetInt("missionidx", slot->missionId);
    Send(HP_ONEDAY_SLOT_COMPLETE, "oneday_rewardslot.php", params);
    return true;
}

bool OnedayMissionProcess::RequestLineReward(int lineIndex)
{
    const OnedayMissionLine* line = GetLine(lineIndex);
    if (!line || !line->definition || line->definition->id < 0)
        return false;
    RequestParams params = BaseParams();
    params.SetInt("bingoidx", lineIndex);
    params.SetInt("rewardidx", line->definition->id);
    Send(HP_ONEDAY_REWARD, "oneday_rewardline.php", params);
    return true;
}

void OnedayMissionProcess::ShowIndicator()
{
    HideIndicator();
    m_indicator = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, kIndicatorParam, "");
}

void OnedayMissionProcess::HideIndicator()
{
    if (m_indicator != -1)
        PopupManager::GetInstance()->ClosePopup(m_indicator);
    m_indicator = -1;
}

void OnedayMissionProcess::ShowError(const char* text)
{
    m_errorShown = true;
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kBannerParam, text);
}

void OnedayMissionProcess::ShowServerText(const TiXmlElement& server)
{
    ShowError(TextScript::GetInstance()->GetText(XmlGetChildText(&server, "retmsg")));
}

bool OnedayMissionProcess::HandleResponse(RXHttpRequest* record)
{
    if (!record)
        return false;
    RXHttp* http = RXHttp::GetInstance();
    if (record->id == HP_SAVE_DATA) {
        if (!IsOwnRequest(http->GetDeferredRequestId()))
            return false;
        if (record->status == kFinished)
            http->RecvSaveData(record, true);
        else
            http->SendDeferredRequest();
        return false;
    }
    if (!IsOwnRequest(record->id))
        return false;
    HideIndicator();
    TiXmlDocument document;
    const TiXmlElement* server = OpenReply(record, &document);
    if (!server)
        return true;
    if (record->id == HP_ONEDAY_INIT)
        RecvInitialize(*server);
    else if (record->id == HP_ONEDAY_SLOT_COMPLETE)
        RecvSlotReward(*server);
    else
        RecvLineReward(*server);
    return true;
}

const TiXmlElement* OnedayMissionProcess::OpenReply(RXHttpRequest* record, TiXmlDocument* document)
{
    const TiXmlElement* server = record->ServerElement(document);
    if (!server)
        ShowError(TextScript::GetInstance()->GetText(kTransferFailed));
    return server;
}

void OnedayMissionProcess::RecvInitialize(const TiXmlElement& server)
{
    const int ret = ReadInt(server, "ret", -1);
    VtDebug_Log("OnedayMissionProcess::HttpRecvInitialize [ %d ] : %s", ret, XmlGetChildText(&server, "retmsg"));
    if (ret != 0) {
        ShowServerText(server);
        return;
    }
    m_initialized = true;
    const int dayNumber = ReadInt(server, "daynum", -1);
    const int slotBits = ReadInt(server, "slotbit", 0);
    const int lineBits = ReadInt(server, "linebit", 0);
    if (const char* description = XmlFindChildText(&server, "description"))
        m_description = description;
    m_perfectCount = ReadInt(server, "perfectcount", m_perfectCount);
    m_completedMask = slotBits;
    if (dayNumber != -1 && dayNumber != m_dayNumber)
        StartNewDay(server, dayNumber);
    else if (m_dayStamp == -1)
        m_dayStamp = TodaysDay();
    for (int i = 0; i < kSlotCount; ++i) {
        if (slotBits & (1 << i))
            m_slots[i].state = OnedayMissionSlot::kReceived;
    }
    CheckCompleted();
    for (int j = 0; j < kLineCount; ++j) {
        if (lineBits & (1 << j))
            m_lines[j].state = OnedayMissionLine::kReceived;
    }
    FileSave();
    UpdateBingo();
}

void OnedayMissionProcess::StartNewDay(const TiXmlElement& server, int dayNumber)
{
    m_newDay = true;
    ResetBoard();
    m_dayNumber = dayNumber;
    m_dayStamp = TodaysDay();
    const TiXmlElement* missions = server.FirstChildElement("mission");
    int index = 0;
    for (const TiXmlElement* data = missions ? missions->FirstChildElement("data") : nullptr; data;
         data = data->NextSiblingElement("data"), ++index) {
        const int id = ReadInt(*data, "missionidx", -1);
        if (id != -1)
            SetSlotMission(index, id);
    }
    const TiXmlElement* bingo = server.FirstChildElement("bingo");
    index = 0;
    for (const TiXmlElement* data = bingo ? bingo->FirstChildElement("data") : nullptr; data;
         data = data->NextSiblingElement("data"), ++index) {
        const int id = ReadInt(*data, "bingoidx", -1);
        if (id != -1)
            SetLineReward(index, id);
    }
}

void OnedayMissionProcess::ApplyCurrencies(const TiXmlElement& server)
{
    UserDataManager* user = UserDataManager::GetInstance();
    if (HasValue(server, "leaf"))
        user->SetLeaf(ReadInt(server, "leaf", 0));
    if (HasValue(server, "blue"))
        user->SetBlue(ReadInt(server, "blue", 0));
    if (HasValue(server, "soul") && HasValue(server, "soulbonus"))
        user->SetSoul(ReadInt(server, "soul", 0), ReadInt(server, "soulbonus", 0), user->GetPlayerValues()->maxSoul,
                      -1);
}

void OnedayMissionProcess::RecvSlotReward(const TiXmlElement& server)
{
    const int ret = ReadInt(server, "ret", -1);
    const int dayNumber = ReadInt(server, "daynum", -1);
    const int slotBits = ReadInt(server, "slotbit", 0);
    if (ret == 1 || ret == 2)
        ShowServerText(server);
    if (ret != 0)
        return;
    m_completedMask = slotBits;
    const int slotIndex = ReadInt(server, "slotidx", -1);
    const int missionId = ReadInt(server, "missionidx", -1);
    ApplyCurrencies(server);
    if (slotIndex != -1 && missionId != -1) {
        if (OnedayMissionSlot* slot = GetSlot(slotIndex))
            slot->state = OnedayMissionSlot::kReceived;
    }
    m_slotRewardDone = true;
    UpdateBingo();
    FileSave();
    if (const OnedayMissionDef* definition = FindMission(missionId))
        GameLogManager::GetInstance()->LogOnedayMissionSlotReward(dayNumber, CountSlotBits(m_completedMask), slotIndex,
                                                                  missionId, definition->rewardType,
                                                                  definition->rewardValue);
}

void OnedayMissionProcess::ApplySkillCounts(const TiXmlElement& server)
{
    const TiXmlElement* skills = server.FirstChildElement("skilldata");
    for (const TiXmlElement* data = skills ? skills->FirstChildElement("data") : nullptr; data;
         data = data->NextSiblingElement("data")) {
        if (!HasValue(*data, "skillindex") || !HasValue(*data, "skillcount"))
            continue;
        SkillSlot* skill = UserDataManager::GetInstance()->GetSkill(ReadInt(*data, "skillindex", -1));
        if (skill && skill->owned)
            skill->count = ReadInt(*data, "skillcount", 0);
    }
}

void OnedayMissionProcess::RecvLineReward(const TiXmlElement& server)
{
    const int ret = ReadInt(server, "ret", -1);
    const int dayNumber = ReadInt(server, "daynum", -1);
    if (ret != 0) {
        ShowServerText(server);
        return;
    }
    const int lineIndex = ReadInt(server, "bingoidx", -1);
    const int rewardId = ReadInt(server, "rewardidx", -1);
    ApplyCurrencies(server);
    ApplySkillCounts(server);
    if (HasValue(server, "mypoint"))
        UserDataManager::GetInstance()->GetPlayerValues()->socialPoints = ReadInt(server, "mypoint", 0);
    const OnedayLineRewardDef* claimed = nullptr;
    if (lineIndex != -1 && rewardId != -1 && GetLine(lineIndex)) {
        m_lines[lineIndex].state = OnedayMissionLine::kReceived;
        claimed = m_lines[lineIndex].definition;
    }
    FileSave();
    m_lineRewardDone = true;
    if (claimed)
        GameLogManager::GetInstance()->LogOnedayMissionLineReward(dayNumber, lineIndex, rewardId, m_perfectCount,
                                                                  claimed->rewardType, claimed->rewardSubType,
                                                                  claimed->rewardValue);
}
