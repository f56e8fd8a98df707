#pragma once
// The stages the world's game tables define, with the values the world needs from
// them: the soul price of starting one, the leaf price of a revival in its battle and the
// play time under which a clear earns three stars (under 1.2 times that time, two;
// otherwise one) and the reward of its first clear. A defence battle reports the defended
// object's hit points left, in percent, for its play time: 70 or more earns three stars, 30
// or more two, as the result screen reveals them.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace testsupport {
struct StageFileRow;
}

namespace localworld {

class StageRules {
  public:
    // A stage's reward: its kind (-1 none, 100 an army unit, 101 a skill, 102 a pet; item
    // kinds are not given), the unit, skill or pet type, and the captive army units (bit i:
    // unit i).
    struct Reward {
        int64_t kind = -1;
        int64_t id = 0;
        int64_t captives = 0;
    };

    // The stages of the sample game data.
    StageRules();
    explicit StageRules(const std::vector<testsupport::StageFileRow>& rows);

    bool Knows(int64_t world, int64_t stage) const;
    // 0 for a stage it does not know.
    int64_t SoulPrice(int64_t world, int64_t stage) const;
    // The leaf price of a revival or of the pet form in a battle of the stage; 0 for a
    // stage it does not know.
    int64_t RevivalPrice(int64_t world, int64_t stage) const;
    // Worlds from here on are the defence mode's.
    static constexpr int64_t kFirstDefenceWorld = 101;
    static constexpr int64_t kThreeStarDefencePercent = 70;
    static constexpr int64_t kTwoStarDefencePercent = 30;

    int64_t Stars(int64_t world, int64_t stage, int64_t playTime) const;
    // None for a stage it does not know.
    Reward RewardOf(int64_t world, int64_t stage) const;

  private:
    struct Stage {
        int64_t soulPrice = 0;
        int64_t threeStarTime = 0;
        int64_t revivalPrice = 0;
        Reward reward;
    };

    const Stage* Find(int64_t world, int64_t stage) const;

    std::map<std::pair<int64_t, int64_t>, Stage> m_stages;
};

} // namespace localworld
