/*
 * Checks the id, the reported mask and the stored rewarded bits before it changes the player or
 * the masks, so a refused request leaves the store as it was.
 */
#include "tools/local_world/scripts/AchievementRewardScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/progression/ProgressionTable.h"
#include "tools/local_world/store/WorldStore.h"

#include <charconv>
#include <string>

namespace localworld {

namespace {

constexpr int64_t kMaximumIds = 64;
constexpr int kBlueReward = 0;
constexpr int kLeafReward = 1;

} // namespace

void AchievementRewardScript::Answer(const AccountRecord& account, const ScriptParams& params,
                                     testsupport::XmlReply* reply)
{
    const int64_t id = params.Int("achievmentid");
    const testsupport::AchievementFileRow* row = ProgressionTable::Achievement(id);
    // The range check has to come before the shift below, because shifting a 64-bit value by a
    // negative count or by 64 and more is undefined.
    if (!row || id < 0 || id >= kMaximumIds)
        throw ScriptRefusal("no such achievement");
    const uint64_t completed = CompletedMask(params);
    const uint64_t bit = uint64_t{1} << id;
    AchievementRecord achievements = m_store.Achievements(account.seq);
    if ((completed & bit) == 0 || (static_cast<uint64_t>(achievements.rewardedBits) & bit) != 0)
        throw ScriptRefusal("the reward is not due");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    if (row->rewardKind == kBlueReward)
        player.blue += row->rewardAmount;
    else if (row->rewardKind == kLeafReward)
        player.leaf += row->rewardAmount;
    // Takes in all the bits the game reports, not just this one, and keeps the earlier ones: 5
    // stored and 8 reported become 13. The unsigned casts let achievement 63 use the sign bit.
    achievements.completedBits = static_cast<int64_t>(static_cast<uint64_t>(achievements.completedBits) | completed);
    achievements.rewardedBits = static_cast<int64_t>(static_cast<uint64_t>(achievements.rewardedBits) | bit);
    m_store.SavePlayer(account.seq, player);
    m_store.PutAchievements(account.seq, achievements);
    reply->Int("ret", 1).Text("retmsg", "").Int("achievment_idx", id);
    reply->Int("myblue", player.blue).Int("myleaf", player.leaf).Int("pet", 0);
}

uint64_t AchievementRewardScript::CompletedMask(const ScriptParams& params)
{
    const std::string text = params.Text("bitmask");
    uint64_t mask = 0;
    // For an unsigned target from_chars accepts no sign and no leading space, and reports a value
    // past 64 bits as an error. It stops at the first other character, so the comparison of end
    // refuses text such as 12x.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mask);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw ScriptRefusal("the completed mask does not read");
    return mask;
}

} // namespace localworld
