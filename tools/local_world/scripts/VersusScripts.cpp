/*
 * Both answers are fixed successes: List reports zero wins and losses with the current week, and
 * GiveUp only checks the named friend and writes nothing itself.
 */
#include "tools/local_world/scripts/VersusScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/FriendSeq.h"
#include "tools/local_world/scripts/RankingWeek.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void VersusScripts::List(const AccountRecord&, const ScriptParams&, testsupport::XmlReply* reply)
{
    reply->Int("ret", 1).Text("retmsg", "").Int("mywin", 0).Int("mylose", 0).Int("weeknum", RankingWeek::Current());
}

void VersusScripts::GiveUp(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    // Called for its check alone; the result is not used.
    FriendSeq::Require(m_store, account, params, FriendSeq::Self::Refused);
    reply->Int("ret", 1).Text("retmsg", "");
}

} // namespace localworld
