#pragma once
// The social hub's VS battles: "vs_list.php" answers with the player's wins and losses this
// week, the current week, the ended battles the player has yet to see ("enddata") and the
// running challenges ("data", with whose turn it is); no weekly VS reward is won.
// "vs_giveup.php" drops the running challenge with the friend that "frndseq" names, for
// both players and uncounted, and is refused for an account that is not the player's
// friend.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
struct VersusRecord;
class ScriptParams;
class WorldStore;

class VersusScripts {
  public:
    explicit VersusScripts(WorldStore& store) : m_store(store) {}

    void List(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void GiveUp(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    void AddBattle(int seq, const VersusRecord& battle, testsupport::XmlReply* reply);

    WorldStore& m_store;
};

} // namespace localworld
