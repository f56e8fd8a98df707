#pragma once
// "social_friends_invite.php", an invitation sent through the social network to "count"
// friends (at least one, "friendsemail" naming them): the account's invitation count
// grows by "count" and the reply ("ret" 0) carries it with the player's soul. The sample
// tables hold no invitation rewards, so none is earned ("invitereward" -1).

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class InviteScript {
  public:
    explicit InviteScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
