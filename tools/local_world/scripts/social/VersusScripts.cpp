/*
 * Lists the player's VS battles beside this week's totals, and lets a running battle be dropped.
 * List hands each stored battle to AddBattle, which shapes the row by state; GiveUp removes both
 * players' records of a battle.
 */
#include "tools/local_world/scripts/social/VersusScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/social/FriendSeq.h"
#include "tools/local_world/scripts/social/RankingWeek.h"
#include "tools/local_world/store/WorldStore.h"

#include <string>

namespace localworld {

void VersusScripts::List(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    // One reading of the week serves both the tally and "weeknum", so they cannot disagree at a
    // week's turn.
    const int64_t week = RankingWeek::Current();
    const VersusTally thisWeek = m_store.VersusInWeek(account.seq, week);
    reply->Int("ret", 1).Text("retmsg", "").Int("mywin", thisWeek.wins).Int("mylose", thisWeek.losses);
    reply->Int("weeknum", week);
    for (const VersusRecord& battle : m_store.VersusBattles(account.seq))
        AddBattle(account.seq, battle, reply);
}

void VersusScripts::GiveUp(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int friendSeq = FriendSeq::Require(m_store, account, params, FriendSeq::Self::Refused);
    const std::optional<VersusRecord> running = m_store.FindVersus(account.seq, friendSeq);
    // An ended battle is left for VersusPlayScripts::EndCheck to show. With nothing to drop the
    // reply still reports success.
    if (running && running->state != VersusRecord::kEnded) {
        // Both mirrored records have to go; one left behind would keep the battle alive for that
        // player.
        m_store.RemoveVersus(account.seq, friendSeq);
        m_store.RemoveVersus(friendSeq, account.seq);
    }
    reply->Int("ret", 1).Text("retmsg", "");
}

void VersusScripts::AddBattle(int seq, const VersusRecord& battle, testsupport::XmlReply* reply)
{
    // A battle whose opponent's account is not found gets no row.
    const std::optional<AccountRecord> opponent = m_store.FindAccount(battle.friendSeq);
    if (!opponent)
        return;
    const VersusTally tally = m_store.VersusAgainst(seq, battle.friendSeq);
    testsupport::XmlReply::Fields fields = {
        {"seq", std::to_string(battle.friendSeq)},
        {"nickname", opponent->nickname},
        {"herolv", std::to_string(m_store.LoadPlayer(battle.friendSeq).heroLevel)},
    };
    // An ended row carries "result", where a tie reads "0" just like a loss; a running one carries
    // the state number as "turn".
    if (battle.state == VersusRecord::kEnded)
        fields.emplace_back("result", battle.result == VersusRecord::kWon ? "1" : "0");
    else
        fields.emplace_back("turn", std::to_string(battle.state));
    fields.emplace_back("win", std::to_string(tally.wins));
    fields.emplace_back("lose", std::to_string(tally.losses));
    reply->Row(battle.state == VersusRecord::kEnded ? "enddata" : "data", fields);
}

} // namespace localworld
