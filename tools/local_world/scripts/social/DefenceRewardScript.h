#pragma once
// "defense_reward.php" and "defense_rewardlastweek.php", the defence mode's reward board of
// the running and of the finished week. The world keeps no defence results, so, as in the
// defence ranking, the player and every friend stand at grade 100 with score 0 and share
// rank 1; the sample tables hold no reward brackets, so the board lists none. The player's
// post count comes along.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class DefenceRewardScript {
  public:
    explicit DefenceRewardScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
