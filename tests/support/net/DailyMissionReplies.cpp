/*
 * Builds the daily-mission replies, where "ret" 0 means success, unlike the co-op replies. The
 * board lists its missions and line rewards as rows of ids, and the claim replies carry the day
 * number with what was given.
 */
#include "tests/support/net/DailyMissionReplies.h"

namespace testsupport {

namespace {

std::vector<XmlReply::Fields> IdRows(const char* name, const std::vector<int>& ids)
{
    // One single-field row per id, in order: {101, 102} gives rows 101 and 102. A -1 is written
    // like any other id, so later rows keep their positions.
    std::vector<XmlReply::Fields> rows;
    for (int id : ids)
        rows.push_back({{name, std::to_string(id)}});
    return rows;
}

} // namespace

XmlReply DailyMissionReplies::BoardReply(const Board& board)
{
    return XmlReply()
        .Int("ret", 0)
        .Text("retmsg", "")
        .Int("daynum", board.dayNumber)
        .Int("slotbit", board.slotBits)
        .Int("linebit", board.lineBits)
        .Text("description", board.description)
        .Int("perfectcount", 3)
        .Rows("mission", "data", IdRows("missionidx", board.missionIds))
        .Rows("bingo", "data", IdRows("bingoidx", board.lineRewardIds));
}

XmlReply DailyMissionReplies::SlotReward(int dayNumber, int slotBits, int slotIndex, int missionId, int leaf, int blue)
{
    return XmlReply()
        .Int("ret", 0)
        .Text("retmsg", "")
        .Int("daynum", dayNumber)
        .Int("slotbit", slotBits)
        .Int("slotidx", slotIndex)
        .Int("missionidx", missionId)
        .Int("leaf", leaf)
        .Int("blue", blue);
}

XmlReply DailyMissionReplies::LineReward(int dayNumber, int lineIndex, int rewardId, int leaf, int skillIndex,
                                         int skillCount)
{
    return XmlReply()
        .Int("ret", 0)
        .Text("retmsg", "")
        .Int("daynum", dayNumber)
        .Int("slotbit", 0)
        .Int("bingoidx", lineIndex)
        .Int("rewardidx", rewardId)
        .Int("leaf", leaf)
        .Rows("skilldata", "data",
              {{{"skillindex", std::to_string(skillIndex)}, {"skillcount", std::to_string(skillCount)}}});
}

XmlReply DailyMissionReplies::Refusal(int ret, const std::string& textKey)
{
    // `ret` is passed through unchanged, so callers give a value other than 0, which the other
    // replies use for success.
    return XmlReply().Int("ret", ret).Text("retmsg", textKey);
}

} // namespace testsupport
