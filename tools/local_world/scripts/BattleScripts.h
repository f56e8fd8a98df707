#pragma once
// The scripts around a battle: "use_soul_for_game.php" pays the stage's soul price
// (bonus soul first; "ret" 0 when the soul does not suffice), "game_result_info.php"
// stores the stage record (best stars, best time, clear count + 1) and, for a clear, the
// best stage score, with the experience and blue the battle reports, and
// "game_result_item.php" keeps the chosen items under new database numbers.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class StageRules;
class WorldStore;

class BattleScripts {
  public:
    BattleScripts(WorldStore& store, const StageRules& rules) : m_store(store), m_rules(rules) {}

    void UseSoul(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void StageResult(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void ItemResult(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // Throws ScriptRefusal for a stage the tables do not have.
    void RequireStage(int64_t world, int64_t stage) const;
    int64_t OwnedArmyBits(int seq);

    WorldStore& m_store;
    const StageRules& m_rules;
};

} // namespace localworld
