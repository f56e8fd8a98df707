#pragma once
// A stage's reward, given to the player on its first clear: an army unit or a skill (level 1,
// a skill with 5 uses) or a pet (level 1) the player lacks, and the captive army units the
// player lacks. The reply names the unit, skill or pet in "cR_Type" and "shR_Index"; the
// captives show in the owned units' bits.

#include "tools/local_world/scripts/StageRules.h"

#include <cstdint>

namespace localworld {

class WorldStore;

class FirstClearReward {
  public:
    explicit FirstClearReward(WorldStore& store) : m_store(store) {}

    // Stores what the player lacks of the reward; returns it as the reply names it.
    StageRules::Reward Give(int seq, const StageRules::Reward& reward);

  private:
    // The army unit, skill or pet the reward names; false when it names none.
    bool GiveNamed(int seq, const StageRules::Reward& reward);
    void GiveArmy(int seq, int64_t index);
    void GiveSkill(int seq, int64_t index);
    void GivePet(int seq, int64_t type);

    WorldStore& m_store;
};

} // namespace localworld
