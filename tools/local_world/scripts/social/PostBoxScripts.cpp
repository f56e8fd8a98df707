/*
 * Keeps soul presents as posts in the receiver's box until they are collected. SendPresent adds a
 * post to another account, List shows the box unchanged, and Receive turns the chosen posts into
 * soul through Apply, deletes them and saves the player.
 */
#include "tools/local_world/scripts/social/PostBoxScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/SoulClock.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>
#include <string>
#include <vector>

namespace localworld {

void PostBoxScripts::List(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    for (const PostRecord& post : m_store.Posts(account.seq)) {
        reply->Row("data", {{"idx", std::to_string(post.idx)},
                            {"seq", std::to_string(post.sender)},
                            {"type", std::to_string(post.type)},
                            {"recvcount", "1"},
                            {"msg", post.message}});
    }
}

void PostBoxScripts::Receive(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t idx = params.Int("idx");
    // The matches are copied out first, so removing posts below does not disturb the list being
    // walked.
    std::vector<PostRecord> received;
    for (const PostRecord& post : m_store.Posts(account.seq)) {
        if (idx < 0 || post.idx == idx)
            received.push_back(post);
    }
    // An empty box is refused as well, even when a negative index asked for everything.
    if (received.empty())
        throw ScriptRefusal("no such post");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // Every post works on the same loaded player, who is saved once after the loop. With soul 4 of
    // 5, two soul presents give soul 5 and one bonus soul.
    for (const PostRecord& post : received) {
        Apply(post, &player);
        m_store.RemovePost(account.seq, post.idx);
    }
    m_store.SavePlayer(account.seq, player);
    reply->Int("ret", 1).Text("msg", "").Int("idx", idx).Int("leaf", player.leaf).Int("blue", player.blue);
    reply->Int("mysoul", player.soul).Int("mysoulbonus", player.soulBonus).Int("mysoulmax", player.soulMax);
    reply->Int("mysoultime", SoulClock(m_store).SecondsToNextCharge(account.seq, player, LoginSessions::Now()));
}

void PostBoxScripts::SendPresent(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    // The range is checked before the narrowing cast, so an oversized number cannot wrap into
    // another account's seq.
    const int64_t friendSeq = params.Int("friendsseq");
    if (friendSeq == account.seq || friendSeq <= 0 || friendSeq > std::numeric_limits<int>::max() ||
        !m_store.FindAccount(static_cast<int>(friendSeq)))
        throw ScriptRefusal("no such friend");
    if (!m_store.Social(static_cast<int>(friendSeq)).soulReceivable)
        throw ScriptRefusal("the friend takes no presents");
    // The sender's nickname travels as the message, which List returns as "msg".
    m_store.AddPost(static_cast<int>(friendSeq), {0, account.seq, PostRecord::kSoulPresent, account.nickname});
    reply->Int("ret", 0).Child(
        "socialpoint",
        testsupport::XmlReply().Int("mypoint", 0).Int("maxpoint", 0).Int("todaypoint", 0).Int("maxtodaypoint", 0));
}

void PostBoxScripts::Apply(const PostRecord& post, PlayerRecord* player)
{
    // Posts of other types change nothing here, yet Receive still removes them.
    if (post.type != PostRecord::kSoulPresent)
        return;
    if (player->soul < player->soulMax)
        ++player->soul;
    else
        ++player->soulBonus;
}

} // namespace localworld
