#pragma once
// "heroalivepacket.php", a purchase in a battle of a stage ("world", "stage"): the hero's
// revival ("alivetype" 0) or the pet form (1), both at the stage's revival price in leaf.
// Without the leaf it answers "ret" 0 with "serv_msg_008" and charges nothing; both
// replies carry the player's leaf and blue. A stage the tables do not have, or another
// kind, is refused.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class StageRules;
class WorldStore;

class RevivalScript {
  public:
    RevivalScript(WorldStore& store, const StageRules& rules) : m_store(store), m_rules(rules) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
    const StageRules& m_rules;
};

} // namespace localworld
