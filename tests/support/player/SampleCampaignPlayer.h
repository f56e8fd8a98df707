#pragma once
// What the sample campaign has given a plain new player who cleared every stage before a
// stage, once each: the new account's army units 0 and 1 and skill 0, then each earlier
// stage's first-clear reward (an army unit, a skill or a pet) and the captive units it frees,
// and a hero one level up for every three stages cleared, up to the hero's highest level. The
// road to a stage: the first world's normal stages in turn; its hard stages and the second
// world after all of them; the special worlds' stages after the first world's normal ones.
// Its deck holds the newest units, as a player slots each new one when the deck warning asks,
// and the first skills won (the arrow rain, the one that reaches flyers, stays). No GoogleTest here.

#include <utility>
#include <vector>

namespace testsupport {

class SampleCampaignPlayer {
  public:
    // The new account's deck count.
    static constexpr int kDeckCount = 3;
    static constexpr int kSkillUses = 5;
    static constexpr int kStagesPerHeroLevel = 3;

    // The player about to play (world, stage) of the sample campaign.
    static SampleCampaignPlayer Before(int world, int stage);

    // Army unit ids and skill ids in the order they were won.
    const std::vector<int>& Army() const { return m_army; }
    const std::vector<int>& Skills() const { return m_skills; }
    // 0 for none.
    int PetType() const { return m_petType; }
    int HeroLevel() const { return m_heroLevel; }

    // Into the player data (tables loaded): the owned units at level 1 and skills with
    // kSkillUses uses, the deck, the pet chosen and the hero's experience for its level.
    void Apply() const;

  private:
    // The stages cleared on the road to (world, stage), in the order played.
    static std::vector<std::pair<int, int>> Road(int world, int stage);
    void Clear(int world, int stage);
    void Win(std::vector<int>* owned, int id);

    std::vector<int> m_army = {0, 1};
    std::vector<int> m_skills = {0};
    int m_petType = 0;
    int m_heroLevel = 1;
    int m_clearedStages = 0;
};

} // namespace testsupport
