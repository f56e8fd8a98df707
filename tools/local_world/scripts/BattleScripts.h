#pragma once
// The scripts around a battle. "use_soul_for_game.php" pays the stage's soul price (bonus
// soul first; "ret" 0 when the soul does not suffice) and records the paid start
// (StageStarts), which the battle's results belong to. "game_result_info.php" settles the
// started stage once: it stores the stage record (best stars, best time, clear count + 1)
// and, for a clear, the best stage score, with the experience and blue the battle reports,
// each cut to what the tables let the stage give (StageRewards) and never below 0, and takes
// a co-op battle's damage off its attack. "game_result_item.php" keeps the chosen items of
// that battle under new database numbers, as many as the stage can drop and only items it
// can drop; the others are not kept ("byItemSuccess" 0). A result with no start, or of
// another stage, is refused; a result that repeats one already settled gets that first
// answer and changes nothing.

#include "tools/local_world/scripts/StageRewards.h"
#include "tools/local_world/store/WorldRecords.h"

#include <cstdint>
#include <string>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class CoopAttackScripts;
class ScriptParams;
class StageRules;
class WorldStore;

class BattleScripts {
  public:
    // How a result script settled: the answer it gave first when the request repeats a
    // result already settled (the reply then holds nothing), else what it cut from the
    // claims, for the log ("nGetBlue 500 to 75"); empty when it cut nothing.
    struct Settled {
        std::string earlierAnswer;
        std::string cuts;
    };

    BattleScripts(WorldStore& store, const StageRules& rules, CoopAttackScripts& coopAttacks)
        : m_store(store), m_rules(rules), m_coopAttacks(coopAttacks)
    {
    }

    void UseSoul(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    Settled StageResult(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    Settled ItemResult(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // Throws ScriptRefusal for a stage the tables do not have.
    void RequireStage(int64_t world, int64_t stage) const;
    // The account's latest paid start; throws ScriptRefusal when there is none.
    StageStartRecord RequireStart(const AccountRecord& account);
    // What the tables let the started stage's battle give the account.
    StageRewards::Limits LimitsOf(const AccountRecord& account, const StageStartRecord& start) const;
    int64_t OwnedArmyBits(int seq);

    WorldStore& m_store;
    const StageRules& m_rules;
    CoopAttackScripts& m_coopAttacks;
    StageRewards m_rewards;
};

} // namespace localworld
