/*
 * Finds players for the co-op search and records friend requests between them. The two searches
 * differ only in the store query they make and share AddPlayers for the rows, one page at most. A
 * request stored here waits until the player asked accepts or deletes it in CoopFriendScripts.
 */
#include "tools/local_world/scripts/coop/CoopSearchScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/coop/CoopPlayerSeq.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>
#include <string>

namespace localworld {

void CoopSearchScripts::ByNickname(const AccountRecord&, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const std::string nickname = params.Text("nickname");
    if (nickname.empty())
        throw ScriptRefusal("no nickname");
    reply->Int("ret", 1).Text("retmsg", "");
    AddPlayers(m_store.AccountsNamed(nickname, kPageSize), reply);
}

void CoopSearchScripts::Recommend(const AccountRecord& account, const ScriptParams& params,
                                  testsupport::XmlReply* reply)
{
    const int64_t before = params.Int("reqidx");
    // A negative or too large "reqidx" becomes the largest account number: -1 gives 2147483647, so
    // nothing is cut off the first page, while 57 stays 57. The result fits the cast to int below.
    const int64_t below =
        before < 0 || before > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : before;
    reply->Int("ret", 1).Text("retmsg", "");
    AddPlayers(m_store.Strangers(account.seq, static_cast<int>(below), kPageSize), reply);
}

void CoopSearchScripts::AskToBeFriends(const AccountRecord& account, const ScriptParams& params,
                                       testsupport::XmlReply* reply)
{
    const int other = CoopPlayerSeq::Require(account, params);
    // CoopPlayerSeq checks only the number's form, so the account's existence is checked here.
    if (!m_store.FindAccount(other) || m_store.IsFriend(account.seq, other))
        throw ScriptRefusal("no player to ask");
    // The player asked comes first and the asker second. CoopFriendScripts takes the request with
    // its own account first, so the two orders must stay matched.
    m_store.AddFriendRequest(other, account.seq);
    reply->Int("ret", 1).Text("retmsg", "").Int("friendsseq", other);
}

void CoopSearchScripts::InviteFacebookFriend(const AccountRecord&, const ScriptParams&, testsupport::XmlReply*)
{
    throw ScriptRefusal("no player has a Facebook id");
}

void CoopSearchScripts::AddPlayers(const std::vector<AccountRecord>& players, testsupport::XmlReply* reply)
{
    for (const AccountRecord& player : players) {
        const std::string seq = std::to_string(player.seq);
        // Experience is not read from the account record but from the player's own, at one
        // LoadPlayer call per row.
        reply->Row("data", {{"index", seq},
                            {"seq", seq},
                            {"nickname", player.nickname},
                            {"exp", std::to_string(m_store.LoadPlayer(player.seq).exp)},
                            {"sec", "0"}});
    }
}

} // namespace localworld
