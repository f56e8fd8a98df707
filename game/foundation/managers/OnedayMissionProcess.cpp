#include "game/foundation/managers/OnedayMissionProcess.h"

#include "engine/platform/input/VtTimer.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/text/TextScript.h"

#include <bitset>
#include <cstdio>
#include <string>

namespace {

constexpr int kCoopKind = 8;
// Kind-0 reports carry a unit id; the definitions hold the id minus this.
constexpr int kUnitIdBase = 12;
// Kinds reported by the battle many times a second: the battle scene saves them at its end.
constexpr int kBattleKinds[] = {0, 1, 5};
constexpr int kAnySubKind = -1;

bool IsBattleKind(int kind)
{
    for (int battleKind : kBattleKinds) {
        if (battleKind == kind)
            return true;
    }
    return false;
}

int UnlockedLines(int completedLines)
{
    if (completedLines >= 8)
        return 4;
    if (completedLines >= 5)
        return 3;
    if (completedLines >= 3)
        return 2;
    return completedLines >= 1 ? 1 : 0;
}

} // namespace

OnedayMissionProcess* OnedayMissionProcess::GetInstance()
{
    static OnedayMissionProcess* instance = [] {
        auto* process = new OnedayMissionProcess();
        process->Initialize();
        return process;
    }();
    return instance;
}

void OnedayMissionProcess::Initialize()
{
    m_missions.clear();
    m_lineRewards.clear();
    m_dayNumber = 0;
    m_completedMask = 0;
    m_lineMask = 0;
    m_dayStamp = -1;
    ResetBoard();
    ReadMissionTable();
    ReadLineRewardTable();
    FileLoad();
}

void OnedayMissionProcess::ResetProgress()
{
    UserDataManager::GetInstance()->DeleteSaveFile(kProgressFile);
    Initialize();
}

void OnedayMissionProcess::Clear()
{
    *this = OnedayMissionProcess();
}

void OnedayMissionProcess::ResetBoard()
{
    for (OnedayMissionSlot& slot : m_slots)
        slot = OnedayMissionSlot();
    for (OnedayMissionLine& line : m_lines)
        line = OnedayMissionLine();
}

bool OnedayMissionProcess::Take(bool* flag)
{
    const bool was = *flag;
    *flag = false;
    return was;
}

OnedayMissionSlot* OnedayMissionProcess::GetSlot(int index)
{
    return index >= 0 && index < kSlotCount ? &m_slots[index] : nullptr;
}

OnedayMissionLine* OnedayMissionProcess::GetLine(int index)
{
    return index >= 0 && index < kLineCount ? &m_lines[index] : nullptr;
}

const OnedayMissionDef* OnedayMissionProcess::FindMission(int id) const
{
    const auto found = m_missions.find(id);
    return found == m_missions.end() ? nullptr : &found->second;
}

const OnedayLineRewardDef* OnedayMissionProcess::FindLineReward(int id) const
{
    const auto found = m_lineRewards.find(id);
    return found == m_lineRewards.end() ? nullptr : &found->second;
}

void OnedayMissionProcess::SetSlotMission(int index, int id)
{
    OnedayMissionSlot* slot = GetSlot(index);
    const OnedayMissionDef* definition = FindMission(id);
    if (!slot || !definition)
        return;
    slot->missionId = id;
    slot->definition = definition;
}

void OnedayMissionProcess::SetLineReward(int index, int id)
{
    OnedayMissionLine* line = GetLine(index);
    const OnedayLineRewardDef* definition = FindLineReward(id);
    if (!line || !definition)
        return;
    line->rewardId = id;
    line->definition = definition;
}

bool OnedayMissionProcess::IsMatching(const OnedayMissionSlot& slot, int kind, int subKind) const
{
    if (slot.state != OnedayMissionSlot::kInProgress || slot.missionId == -1 || !slot.definition)
        return false;
    if (slot.definition->kind != kind)
        return false;
    if (subKind != kAnySubKind && subKind != slot.definition->subKind)
        return false;
    return kind != kCoopKind || m_coopFlag;
}

void OnedayMissionProcess::AddProgress(int kind, int subKind, int amount)
{
    if (kind == 0)
        subKind -= kUnitIdBase;
    bool matched = false;
    for (OnedayMissionSlot& slot : m_slots) {
        if (!IsMatching(slot, kind, subKind))
            continue;
        matched = true;
        slot.progress += amount;
        if (slot.progress >= slot.definition->goal) {
            slot.progress = slot.definition->goal;
            slot.state = OnedayMissionSlot::kCompleted;
            ShowCompleted(kind);
        }
    }
    if (matched && !IsBattleKind(kind))
        FileSave();
}

void OnedayMissionProcess::ShowCompleted(int kind)
{
    char key[32];
    std::snprintf(key, sizeof key, "odm_%02d", kind);
    TextScript* texts = TextScript::GetInstance();
    const std::string title = texts->GetText(key);
    if (title.empty())
        return;
    const std::string banner = title + " " + texts->GetText("odm_desc");
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kBannerParam, banner.c_str());
}

void OnedayMissionProcess::CheckCompleted()
{
    for (OnedayMissionSlot& slot : m_slots) {
        if (slot.state == OnedayMissionSlot::kInProgress && slot.definition && slot.progress >= slot.definition->goal) {
            slot.progress = slot.definition->goal;
            slot.state = OnedayMissionSlot::kCompleted;
        }
    }
}

void OnedayMissionProcess::UpdateBingo()
{
    m_completedMask = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_slots[i].state == OnedayMissionSlot::kReceived)
            m_completedMask |= 1 << i;
    }
    m_lineMask = 0;
    for (int bit = 0; bit < kBingoLineCount; ++bit) {
        if ((m_completedMask & kBingoLineSlots[bit]) == kBingoLineSlots[bit])
            m_lineMask |= 1 << bit;
    }
    const int unlocked = UnlockedLines(static_cast<int>(std::bitset<kBingoLineCount>(m_lineMask).count()));
    for (int i = 0; i < unlocked; ++i) {
        if (m_lines[i].state == OnedayMissionLine::kLocked)
            m_lines[i].state = OnedayMissionLine::kClaimable;
    }
}

int OnedayMissionProcess::TodaysDay()
{
    VtLocalDate date;
    VtTimer::GetLocalDate(&date);
    return date.day;
}
