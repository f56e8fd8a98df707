/*
 * Answers the reward board with fixed rank and grade, and with counts taken from the stored
 * friends and posts.
 */
#include "tools/local_world/scripts/social/DefenceRewardScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/social/DefenceRankScript.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>

namespace localworld {

void DefenceRewardScript::Answer(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    const size_t friends = m_store.Friends(account.seq, 0, std::numeric_limits<int>::max()).size();
    // The player is counted along with the friends: 3 friends give 4, and none gives 1.
    reply->Int("ret", 1).Text("msg", "").Int("isplayer", static_cast<long long>(friends) + 1);
    reply->Int("myrank", 1).Int("mygrade", DefenceRankScript::kNoResultGrade);
    reply->Int("mypostcount", static_cast<long long>(m_store.Posts(account.seq).size()));
}

} // namespace localworld
