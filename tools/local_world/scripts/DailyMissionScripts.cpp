/*
 * Shows the daily mission board and pays its slot and line rewards. Missions and lines come from a
 * board loaded once at construction, while the account's taken rewards are two bit sets stored
 * with their day number. Each request reads them through Today, which gives empty sets once the
 * day has changed, so no separate reset has to run. A claim checks its bit, sets it, pays the
 * player and saves both records before it replies.
 */
#include "tools/local_world/scripts/DailyMissionScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <ctime>
#include <string>
#include <vector>

namespace localworld {

namespace {

using testsupport::XmlReply;

constexpr std::time_t kSecondsPerDay = 24 * 3600;
constexpr int64_t kBlue = 1;
constexpr int64_t kLeaf = 2;
constexpr int64_t kSoul = 3;
constexpr int64_t kSkillUses = 4;
// The text key of the board's description.
constexpr const char* kBoardDescription = "odm_desc";

// Counts whole days since the epoch of std::time, which on the usual platforms means that the day
// changes at midnight UTC, whatever the local time zone.
int64_t DayNumber()
{
    return std::time(nullptr) / kSecondsPerDay;
}

// The index a request names, refused unless it is below `count`.
size_t Index(const ScriptParams& params, const char* name, size_t count)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    const int64_t index = params.Int(name);
    if (index < 0 || static_cast<size_t>(index) >= count)
        throw ScriptRefusal(std::string(name) + " is out of range");
    return static_cast<size_t>(index);
}

} // namespace

DailyMissionScripts::DailyMissionScripts(WorldStore& store)
    : m_store(store), m_board(testsupport::DailyMissionFiles::StandardBoard())
{
}

void DailyMissionScripts::Board(const AccountRecord& account, const ScriptParams&, XmlReply* reply)
{
    const DailyRecord daily = Today(account.seq);
    std::vector<XmlReply::Fields> missions;
    for (const testsupport::DailyMission& mission : m_board.MissionRecords())
        missions.push_back({{"missionidx", std::to_string(mission.id)}});
    std::vector<XmlReply::Fields> lines;
    for (const testsupport::DailyLineReward& line : m_board.LineRewardRecords())
        lines.push_back({{"bingoidx", std::to_string(line.id)}});
    // In these replies "ret" 0 stands for success, unlike the battle and reward scripts, which
    // answer 1.
    reply->Int("ret", 0).Text("retmsg", "").Int("daynum", daily.day).Int("slotbit", daily.slotBits);
    reply->Int("linebit", daily.lineBits).Int("perfectcount", 0).Text("description", kBoardDescription);
    reply->Rows("mission", "data", missions).Rows("bingo", "data", lines);
}

void DailyMissionScripts::ClaimSlot(const AccountRecord& account, const ScriptParams& params, XmlReply* reply)
{
    const auto& missions = m_board.MissionRecords();
    const size_t slot = Index(params, "slotidx", missions.size());
    const testsupport::DailyMission& mission = missions[slot];
    DailyRecord daily = Today(account.seq);
    // The request has to name both the slot and the mission in it, so a claim made from a
    // different board is refused. The bit test stops a second claim on the same day: slot 3 uses
    // bit value 8.
    if (params.Int("missionidx") != mission.id || (daily.slotBits & (1 << slot)) != 0)
        throw ScriptRefusal("the slot's reward is not there to take");
    daily.slotBits |= 1 << slot;
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    AddCurrency(mission.rewardType, mission.rewardValue, &player);
    m_store.SavePlayer(account.seq, player);
    m_store.PutDaily(account.seq, daily);
    AddBalances(daily, player, reply);
    reply->Int("slotidx", static_cast<int64_t>(slot)).Int("missionidx", mission.id);
}

void DailyMissionScripts::ClaimLine(const AccountRecord& account, const ScriptParams& params, XmlReply* reply)
{
    const auto& lines = m_board.LineRewardRecords();
    const size_t line = Index(params, "bingoidx", lines.size());
    const testsupport::DailyLineReward& reward = lines[line];
    DailyRecord daily = Today(account.seq);
    if (params.Int("rewardidx") != reward.id || (daily.lineBits & (1 << line)) != 0)
        throw ScriptRefusal("the line's reward is not there to take");
    daily.lineBits |= 1 << line;
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    std::vector<XmlReply::Fields> skills;
    // AddCurrency is called first for its effect: it pays blue, leaf or soul and returns true,
    // which skips this block. Only a type it does not know gets as far as the test for skill uses.
    if (!AddCurrency(reward.rewardType, reward.rewardValue, &player) && reward.rewardType == kSkillUses) {
        std::vector<SkillRecord> owned = m_store.Skills(account.seq);
        for (SkillRecord& skill : owned) {
            if (skill.index != reward.rewardSubType)
                continue;
            skill.count += reward.rewardValue;
            skills.push_back(
                {{"skillindex", std::to_string(skill.index)}, {"skillcount", std::to_string(skill.count)}});
        }
        // The whole list is handed back, including the skills that did not change, because it
        // replaces what the store holds for the account.
        m_store.ReplaceSkills(account.seq, owned);
    }
    m_store.SavePlayer(account.seq, player);
    m_store.PutDaily(account.seq, daily);
    AddBalances(daily, player, reply);
    reply->Int("bingoidx", static_cast<int64_t>(line)).Int("rewardidx", reward.id);
    for (const XmlReply::Fields& skill : skills)
        reply->Row("skilldata", skill);
}

DailyRecord DailyMissionScripts::Today(int seq)
{
    const int64_t today = DayNumber();
    const DailyRecord stored = m_store.Daily(seq);
    // A record of another day is answered with a blank one but not overwritten here; the store
    // changes only when a claim saves it. Merely opening the board therefore writes nothing.
    return stored.day == today ? stored : DailyRecord{today, 0, 0};
}

bool DailyMissionScripts::AddCurrency(int64_t type, int64_t value, PlayerRecord* player)
{
    switch (type) {
    case kBlue:
        player->blue += value;
        return true;
    case kLeaf:
        player->leaf += value;
        return true;
    case kSoul:
        // Soul rewards go to the bonus soul, so soul and soulMax are not touched.
        player->soulBonus += value;
        return true;
    default:
        return false;
    }
}

// Both claims call this after the reward is added, so the balances are the new ones, and each then
// appends its own index fields.
void DailyMissionScripts::AddBalances(const DailyRecord& daily, const PlayerRecord& player, XmlReply* reply)
{
    reply->Int("ret", 0).Text("retmsg", "").Int("daynum", daily.day).Int("slotbit", daily.slotBits);
    reply->Int("leaf", player.leaf).Int("blue", player.blue).Int("soul", player.soul);
    reply->Int("soulbonus", player.soulBonus);
}

} // namespace localworld
