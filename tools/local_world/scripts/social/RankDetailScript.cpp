/*
 * Resolves the requested account, which may be the player's own, and reports the furthest of its
 * stored stages together with fixed zero scores.
 */
#include "tools/local_world/scripts/social/RankDetailScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/social/FriendSeq.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <vector>

namespace localworld {

void RankDetailScript::Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int seq = FriendSeq::Require(m_store, account, params, FriendSeq::Self::Allowed);
    const std::vector<StageRecord> stages = m_store.Stages(seq);
    const auto furthest =
        std::max_element(stages.begin(), stages.end(), [](const StageRecord& a, const StageRecord& b) {
            // World outranks stage, so world 2 stage 1 lies beyond world 1 stage 30.
            return a.world != b.world ? a.world < b.world : a.stage < b.stage;
        });
    // An account without stages gets a default StageRecord, because the end iterator must not be
    // dereferenced.
    const StageRecord reached = furthest != stages.end() ? *furthest : StageRecord();
    reply->Int("ret", 1).Text("retmsg", "");
    reply->Int("world", reached.world).Int("stage", reached.stage).Int("star", reached.stars);
    reply->Int("infinityscore", 0).Int("scoreattack", 0).Int("scoreskill", 0).Int("scoretime", 0);
}

} // namespace localworld
