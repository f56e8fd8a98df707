/*
 * Turns a stage's reward into stored records, adding only what the player does not hold. The named
 * reward is handled first and the captive bits second; for each, the player's whole list is
 * loaded, searched, extended by one record and stored again. A unit or skill already held thus
 * keeps its level and uses, and giving the same reward twice changes nothing.
 */
#include "tools/local_world/scripts/FirstClearReward.h"

#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <vector>

namespace localworld {

namespace {

constexpr int64_t kArmyReward = 100;
constexpr int64_t kSkillReward = 101;
constexpr int64_t kPetReward = 102;
// Army ids run from 0 to 11; the same count limits the captive bits that Give reads.
constexpr int64_t kArmyUnits = 12;
constexpr int64_t kSkills = 11;
constexpr int64_t kSkillUses = 5;

bool Holds(const std::vector<ArmyRecord>& armies, int64_t index)
{
    return std::any_of(armies.begin(), armies.end(), [index](const ArmyRecord& army) { return army.index == index; });
}

bool Holds(const std::vector<SkillRecord>& skills, int64_t index)
{
    return std::any_of(skills.begin(), skills.end(),
                       [index](const SkillRecord& skill) { return skill.index == index; });
}

bool Holds(const std::vector<PetRecord>& pets, int64_t type)
{
    return std::any_of(pets.begin(), pets.end(), [type](const PetRecord& pet) { return pet.type == type; });
}

} // namespace

StageRules::Reward FirstClearReward::Give(int seq, const StageRules::Reward& reward)
{
    const bool named = GiveNamed(seq, reward);
    // Bit n of the captives stands for army unit n: 5 is binary 101 and gives units 0 and 2. A
    // captive that is also the named reward is found as held here and not added twice.
    for (int64_t unit = 0; unit < kArmyUnits; ++unit) {
        if (reward.captives >> unit & 1)
            GiveArmy(seq, unit);
    }
    // A named reward is returned even when the player already had it; when none was named, -1 and
    // 0 stand in its place and the captives remain.
    return named ? reward : StageRules::Reward{-1, 0, reward.captives};
}

bool FirstClearReward::GiveNamed(int seq, const StageRules::Reward& reward)
{
    // The id must fit the kind: kind 100 with id 11 gives a unit, with id 12 it names nothing. Pet
    // types start at 1 and have no upper limit here.
    if (reward.kind == kArmyReward && reward.id >= 0 && reward.id < kArmyUnits)
        GiveArmy(seq, reward.id);
    else if (reward.kind == kSkillReward && reward.id >= 0 && reward.id < kSkills)
        GiveSkill(seq, reward.id);
    else if (reward.kind == kPetReward && reward.id >= 1)
        GivePet(seq, reward.id);
    else
        return false;
    return true;
}

void FirstClearReward::GiveArmy(int seq, int64_t index)
{
    std::vector<ArmyRecord> armies = m_store.Armies(seq);
    if (Holds(armies, index))
        return;
    armies.push_back(ArmyRecord{index, 1, 0});
    m_store.ReplaceArmies(seq, armies);
}

void FirstClearReward::GiveSkill(int seq, int64_t index)
{
    std::vector<SkillRecord> skills = m_store.Skills(seq);
    if (Holds(skills, index))
        return;
    skills.push_back(SkillRecord{index, 1, kSkillUses});
    m_store.ReplaceSkills(seq, skills);
}

void FirstClearReward::GivePet(int seq, int64_t type)
{
    std::vector<PetRecord> pets = m_store.Pets(seq);
    if (Holds(pets, type))
        return;
    pets.push_back(PetRecord{type, 1, 0});
    m_store.ReplacePets(seq, pets);
}

} // namespace localworld
