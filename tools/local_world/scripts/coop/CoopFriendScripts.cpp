/*
 * Settles friendships between two accounts in the shared WorldStore. Delete and Accept both get
 * the other player's number from CoopPlayerSeq, so a bad "friendsseq" is refused before the store
 * is asked anything, and both write the reply only once the store has changed.
 */
#include "tools/local_world/scripts/coop/CoopFriendScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/coop/CoopPlayerSeq.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void CoopFriendScripts::Delete(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int other = CoopPlayerSeq::Require(account, params);
    const bool wasFriend = m_store.IsFriend(account.seq, other);
    // Taken in a statement of its own, so that it also runs for a present friend; inside the
    // condition below, short-circuiting would skip it.
    const bool hadAsked = m_store.TakeFriendRequest(account.seq, other);
    if (!wasFriend && !hadAsked)
        throw ScriptRefusal("neither a friend nor asked to be one");
    m_store.RemoveFriend(account.seq, other);
    reply->Int("ret", 1).Text("retmsg", "").Int("friendsseq", other);
}

void CoopFriendScripts::Accept(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int other = CoopPlayerSeq::Require(account, params);
    if (!m_store.TakeFriendRequest(account.seq, other))
        throw ScriptRefusal("no friend request from that player");
    // One call for each side, so that each player has the other as a friend.
    m_store.AddFriend(account.seq, other);
    m_store.AddFriend(other, account.seq);
    reply->Int("ret", 1).Text("retmsg", "").Int("friendsseq", other);
}

void CoopFriendScripts::PresentSoul(const AccountRecord&, const ScriptParams&, testsupport::XmlReply*)
{
    throw ScriptRefusal("no player has a Facebook id");
}

} // namespace localworld
