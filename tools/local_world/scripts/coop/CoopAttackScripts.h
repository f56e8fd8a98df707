#pragma once
// The co-op attacks on a stage's boss. "coop_attack_information.php" lists the attacks on
// the stage ("world", "stage") that the player may see: its own under "my_stage", its
// friends' running ones under "tm_stage", and the won ones whose reward it has still to
// take under "reward_stage". "coop_attack_information_join_list.php" lists the members of
// one of them ("gameidx") with their damage. "coop_attack_join.php" joins a running attack
// of the player's own or of a friend's ("gameidx", "world", "stage" must name it) and
// answers with the boss's health. "coop_game_reward_complete.php" pays a member of a won
// attack its reward once, with the members' shares of the damage. Anything else is
// refused. A battle on an attack ends in "game_result_info.php" with the damage its member
// dealt, which DealDamage takes off the boss's health; the attack is won at none left.
// Owners and members show by ShownEmail.

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/store/WorldRecords.h"

#include <cstdint>
#include <optional>

namespace localworld {

class ScriptParams;
class StageRules;
class WorldStore;

class CoopAttackScripts {
  public:
    static constexpr int64_t kMaximumMembers = 4;
    static constexpr int64_t kRewardBlue = 100;

    CoopAttackScripts(WorldStore& store, const StageRules& rules) : m_store(store), m_rules(rules) {}

    void List(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Members(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Join(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Reward(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    // The stage result of a battle with friends ("byWithFriendsStage" 1): adds the damage
    // ("nWithFriendsDamage", at most the health left) to the member's and takes it off the
    // attack ("nWithFriendsGameIDX") the player joined on that stage. Other results change
    // nothing.
    void DealDamage(const AccountRecord& account, const ScriptParams& params);

  private:
    enum class Shown { Own, Friends, Reward, Hidden };

    Shown ShownAs(const AccountRecord& account, const CoopAttackRecord& attack);
    // The attack "gameidx" names, when the player may see it.
    CoopAttackRecord RequireShown(const AccountRecord& account, const ScriptParams& params);
    // The attack's row as `viewer` sees it.
    testsupport::XmlReply::Fields AttackFields(const CoopAttackRecord& attack, const AccountRecord& viewer);
    // The player's record in the attack, if it joined it.
    std::optional<CoopMemberRecord> FindMember(int seq, int64_t gameIndex);

    WorldStore& m_store;
    const StageRules& m_rules;
};

} // namespace localworld
