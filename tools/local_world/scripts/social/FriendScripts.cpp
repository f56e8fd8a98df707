/*
 * Pages through an account's friends and applies the game's changes to the list. Both ways answer
 * through one record builder, which gathers a friend's player, social and army data from the
 * store. Name lists arrive as one string and are split before use.
 */
#include "tools/local_world/scripts/social/FriendScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/store/ShownEmail.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <limits>
#include <optional>

namespace localworld {

namespace {

// Army indexes 0 to 11 are answered.
constexpr int kArmyKinds = 12;

} // namespace

void FriendScripts::Page(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t start = params.Int("frndseqstart");
    // Limited before the cast, so a start beyond int becomes the largest int instead of a wrong
    // number, and a negative one begins at the first friend.
    const int after = start < 0 ? 0 : static_cast<int>(std::min<int64_t>(start, std::numeric_limits<int>::max()));
    reply->Int("limitcnt", kPageSize);
    for (const AccountRecord& friendAccount : m_store.Friends(account.seq, after, kPageSize))
        AddRecord(friendAccount, account, reply);
}

void FriendScripts::Sync(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const std::vector<std::string> gone = Names(params.Text("delfriendlist"));
    // Removals run before additions, so an account named in both lists ends up as a friend.
    for (const AccountRecord& friendAccount : m_store.Friends(account.seq, 0, std::numeric_limits<int>::max())) {
        // The name compared is the one this account sees. With nothing to drop, the empty check
        // skips working out the shown names.
        if (!gone.empty() &&
            std::find(gone.begin(), gone.end(), ShownEmail::Of(m_store, friendAccount, account.seq)) != gone.end())
            m_store.RemoveFriend(account.seq, friendAccount.seq);
    }
    for (const std::string& name : Names(params.Text("addfriendlist"))) {
        const std::optional<AccountRecord> added = m_store.FindAccount(name);
        if (!added || added->seq == account.seq)
            continue;
        // There is no check for an existing friendship here, so a name that is already a friend is
        // still answered with a record.
        m_store.AddFriend(account.seq, added->seq);
        AddRecord(*added, account, reply);
    }
}

void FriendScripts::AddRecord(const AccountRecord& friendAccount, const AccountRecord& viewer,
                              testsupport::XmlReply* reply)
{
    const PlayerRecord player = m_store.LoadPlayer(friendAccount.seq);
    testsupport::XmlReply::Fields fields = {
        {"szemail", ShownEmail::Of(m_store, friendAccount, viewer.seq)},
        {"nseqfriends", std::to_string(friendAccount.seq)},
        {"nexp", std::to_string(player.exp)},
        {"ninfinityscore", "0"},
        {"recvsoulusable", m_store.Social(friendAccount.seq).soulReceivable ? "1" : "0"},
        {"byrestuser", "0"},
        {"shpettype", std::to_string(player.petType)}};
    for (const ArmyRecord& army : m_store.Armies(friendAccount.seq)) {
        // An index outside the range gets no field, and neither does an army the friend has no
        // record of.
        if (army.index >= 0 && army.index < kArmyKinds)
            fields.emplace_back("byarmy_" + std::to_string(army.index) + "_level", std::to_string(army.level));
    }
    reply->Row("data", fields);
}

std::vector<std::string> FriendScripts::Names(const std::string& joined)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < joined.size()) {
        // Without a further dot, find gives npos, which min turns into the string's length, so the
        // last name is taken too.
        const size_t dot = std::min(joined.find('.', start), joined.size());
        // Skips empty pieces: "a..b." gives "a" and "b".
        if (dot > start)
            names.push_back(joined.substr(start, dot - start));
        start = dot + 1;
    }
    return names;
}

} // namespace localworld
