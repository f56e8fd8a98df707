/*
 * Adds the reported invitations to the account's stored total and answers with that total and the
 * player's soul values.
 */
#include "tools/local_world/scripts/social/InviteScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/SoulClock.h"
#include "tools/local_world/store/WorldStore.h"

#include <cstdint>
#include <limits>

namespace localworld {

namespace {

constexpr int64_t kNoReward = -1;

} // namespace

void InviteScript::Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t count = params.Int("count");
    SocialRecord social = m_store.Social(account.seq);
    // Subtracting keeps the check itself from overflowing and the total within 32 bits: with
    // 2147483640 invitations stored, a count of 7 passes and 8 is refused. The e-mail text only
    // has to be non-empty; it is not compared with the count.
    if (params.Text("friendsemail").empty() || count < 1 ||
        count > std::numeric_limits<int32_t>::max() - social.invites)
        throw ScriptRefusal("no invitation");
    social.invites += count;
    m_store.PutSocial(account.seq, social);
    const PlayerRecord player = m_store.LoadPlayer(account.seq);
    reply->Int("ret", 0).Text("retmsg", "").Int("invitecount", social.invites).Int("invitereward", kNoReward);
    reply->Int("soul", player.soul).Int("soulbonus", player.soulBonus).Int("soulmax", player.soulMax);
    // The wait is worked out from the current time and the player record just loaded.
    reply->Int("soultime", SoulClock(m_store).SecondsToNextCharge(account.seq, player, LoginSessions::Now()));
}

} // namespace localworld
