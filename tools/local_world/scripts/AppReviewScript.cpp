/*
 * Pays the review reward by marking the account as rewarded, adding the leaf to the stored player
 * and replying with the new balances.
 */
#include "tools/local_world/scripts/AppReviewScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

constexpr const char* kRewardMessage = "serv_msg_009";

} // namespace

void AppReviewScript::Answer(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    if (m_store.HasAppReview(account.seq))
        throw ScriptRefusal("already rewarded");
    // The mark is what makes the check above refuse the next request, so it has to be stored along
    // with the leaf.
    m_store.AddAppReview(account.seq);
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    player.leaf += kRewardLeaf;
    m_store.SavePlayer(account.seq, player);
    reply->Int("ret", 1).Text("retmsg", kRewardMessage).Int("leaf", player.leaf).Int("blue", player.blue);
}

} // namespace localworld
