#pragma once
// The co-op friend search's scripts. "coop_search_bynickname.php" finds the players of a
// "nickname"; "coop_search_recommand_friends.php" pages through the players who are not
// friends yet, newest first: "reqidx" -1 for the first page, then the lowest "index" of the
// page before. Each row names a player by its number ("index" and "seq"), nickname and
// experience; the world keeps no time of the last connection, so "sec" is 0. "coop_search_registry_friends.php" asks
// the player "friendsseq" names to be friends (the friends panel's accept takes the request up) and answers with
// "friendsseq". The world's players have no Facebook ids, so "coop_search_invite_facebookfriends.php" is refused.

#include <vector>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class CoopSearchScripts {
  public:
    static constexpr int kPageSize = 10;

    explicit CoopSearchScripts(WorldStore& store) : m_store(store) {}

    void ByNickname(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Recommend(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void AskToBeFriends(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void InviteFacebookFriend(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    void AddPlayers(const std::vector<AccountRecord>& players, testsupport::XmlReply* reply);

    WorldStore& m_store;
};

} // namespace localworld
