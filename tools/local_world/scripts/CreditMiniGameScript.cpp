/*
 * Adds a mini game's score to the player's blue and counts the play, with both checks made before
 * anything is saved.
 */
#include "tools/local_world/scripts/CreditMiniGameScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>

namespace localworld {

void CreditMiniGameScript::Answer(const AccountRecord& account, const ScriptParams& params,
                                  testsupport::XmlReply* reply)
{
    const int64_t score = params.Int("nBonusBlue");
    // Int yields 64 bits, so a larger score would otherwise reach the balance; 2147483647 is the
    // highest one accepted.
    if (score < 0 || score > std::numeric_limits<int32_t>::max())
        throw ScriptRefusal("no such score");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // The stored count is of plays already rewarded: at 2 the play goes through and makes it 3,
    // and the next one is refused without being counted.
    if (player.miniGamePlays >= kMaxPlays)
        throw ScriptRefusal("no play left");
    player.miniGamePlays += 1;
    player.blue += score;
    m_store.SavePlayer(account.seq, player);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nMaxPlayCount", kMaxPlays);
    reply->Int("nUserPlayCount", player.miniGamePlays).Int("nBlue", player.blue).Int("nLeaf", player.leaf);
}

} // namespace localworld
