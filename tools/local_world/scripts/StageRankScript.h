#pragma once
// "stagerank.php", the ranking of one stage ("world", "stage"): the player's best stage
// score ("myscore", 0 before any) and a "rank" for each friend with a score there, highest
// first. The best scores come from the stage results and the uploaded results of a clear.
// A stage the tables do not have is refused.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class StageRules;
class WorldStore;

class StageRankScript {
  public:
    StageRankScript(WorldStore& store, const StageRules& rules) : m_store(store), m_rules(rules) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
    const StageRules& m_rules;
};

} // namespace localworld
