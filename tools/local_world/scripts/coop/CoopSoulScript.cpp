/*
 * Reports the soul figures of one loaded player record. The seconds to the next charge are
 * reckoned by SoulClock from that same record and the present time, so the whole reply rests on a
 * single reading of the player.
 */
#include "tools/local_world/scripts/coop/CoopSoulScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/SoulClock.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void CoopSoulScript::Answer(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    const PlayerRecord player = m_store.LoadPlayer(account.seq);
    reply->Int("ret", 1).Text("retmsg", "").Int("soul", player.soul).Int("soulbonus", player.soulBonus);
    reply->Int("soulmax", player.soulMax);
    reply->Int("soultime", SoulClock(m_store).SecondsToNextCharge(account.seq, player, LoginSessions::Now()));
}

} // namespace localworld
