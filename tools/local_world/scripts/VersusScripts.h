#pragma once
// The social hub's VS battles: "vs_list.php" answers with the player's wins and losses this
// week and the current week, and "vs_giveup.php" gives up the battle with the friend that
// "frndseq" names. The world keeps no VS battles, so the list names none and every friend
// is one to challenge; a give-up leaves the friend in that state and is refused for an
// account that is not the player's friend.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class VersusScripts {
  public:
    explicit VersusScripts(WorldStore& store) : m_store(store) {}

    void List(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void GiveUp(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
