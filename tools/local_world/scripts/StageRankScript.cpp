/*
 * Answers a stage's ranking: the stage is checked against the rules, then the player's score and
 * the friends' scores go from the store into the reply. The rows keep the order the store returns
 * them in; nothing is sorted here.
 */
#include "tools/local_world/scripts/StageRankScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/store/WorldStore.h"

#include <string>

namespace localworld {

void StageRankScript::Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t world = params.Int("world");
    const int64_t stage = params.Int("stage");
    // Checked before the first element is written, so a refusal leaves no half-built reply.
    if (!m_rules.Knows(world, stage))
        throw ScriptRefusal("no such stage");
    reply->Int("ret", 1).Text("retmsg", "");
    reply->Int("myscore", m_store.StageScore(account.seq, world, stage).value_or(0));
    for (const StageScoreRecord& ranked : m_store.FriendStageScores(account.seq, world, stage))
        reply->Row("rank", {{"seq", std::to_string(ranked.seq)}, {"score", std::to_string(ranked.score)}});
}

} // namespace localworld
