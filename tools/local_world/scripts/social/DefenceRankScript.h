#pragma once
// "defense_rank.php", the social hub's defence ranking: the player's defence-mode values
// (DefenceModeValues), the steps on offer (DefenceStepPrices), and a row for every friend.
// The world keeps no defence results, so everyone stands at grade 100 and score 0, on the
// level of the last step bought (1 before any).

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class StageRules;
class WorldStore;

class DefenceRankScript {
  public:
    // The grade of a player without a defence result.
    static constexpr int kNoResultGrade = 100;

    DefenceRankScript(WorldStore& store, const StageRules& rules) : m_store(store), m_rules(rules) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
    const StageRules& m_rules;
};

} // namespace localworld
