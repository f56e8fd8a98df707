#pragma once
// The co-op friends panel's scripts. "coop_manage_friends_delete.php" takes the player
// "friendsseq" names off the friend list, or turns down its friend request;
// "coop_manage_friends_accept.php" takes up that player's friend request, making the two
// friends of each other. Both answer with "friendsseq". The world's players have no
// Facebook ids, so "coop_manage_facebook_friends_soul_present.php" is refused, as is a
// player who is neither a friend nor asked to be one.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class CoopFriendScripts {
  public:
    explicit CoopFriendScripts(WorldStore& store) : m_store(store) {}

    void Delete(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Accept(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void PresentSoul(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
