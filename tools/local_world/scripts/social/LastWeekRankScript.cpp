/*
 * Answers with the stored player's currencies and soul, the current week number and one zero-score
 * row for each friend the store returns; it writes nothing to the store.
 */
#include "tools/local_world/scripts/social/LastWeekRankScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/social/RankingWeek.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>
#include <string>

namespace localworld {

void LastWeekRankScript::Answer(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    const PlayerRecord player = m_store.LoadPlayer(account.seq);
    reply->Int("ret", 0).Text("retmsg", "").Int("myscore", 0).Int("weeknum", RankingWeek::Current());
    reply->Int("leaf", player.leaf).Int("blue", player.blue);
    reply->Int("soul", player.soul).Int("soulbonus", player.soulBonus);
    // The bounds 0 and the largest int ask for the whole friend list; without friends the reply
    // has no rows.
    for (const AccountRecord& friendAccount : m_store.Friends(account.seq, 0, std::numeric_limits<int>::max()))
        reply->Row("lastrank", {{"seq", std::to_string(friendAccount.seq)}, {"score", "0"}});
}

} // namespace localworld
