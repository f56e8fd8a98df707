/*
 * Works out what a player would own on reaching a given stage by replaying the stages before it.
 * Before gets the ordered list from Road, passes each stage to Clear to collect its rewards, and
 * derives the hero level from the number cleared. All of this stays inside the object until Apply
 * writes it to the player record, which must already exist with its level thresholds set.
 */
#include "tests/support/player/SampleCampaignPlayer.h"

#include "game/foundation/player/UserDataManager.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleCampaign.h"

#include <algorithm>

#include <map>

namespace testsupport {

namespace {

// The number of low bits of a stage's reward code that Clear examines, one per army unit.
constexpr int kCaptiveBits = 16;

std::map<std::pair<int, int>, StageFileRow> StagesByKey()
{
    std::map<std::pair<int, int>, StageFileRow> stages;
    // If two rows share a world and stage, the later one replaces the earlier.
    for (const StageFileRow& row : SampleCampaign::StageRows())
        stages[{row.world, row.stage}] = row;
    return stages;
}

// The deck positions of the newest `count` of `owned` (in the order won), -1 for the others.
std::vector<int> NewestInDeck(size_t owned, size_t count)
{
    std::vector<int> positions(owned, -1);
    // The comparison keeps the unsigned subtraction from wrapping. Owning 5 with a count of 3
    // starts at 2 and gives -1, -1, 0, 1, 2; owning 2 gives 0, 1.
    const size_t first = owned > count ? owned - count : 0;
    for (size_t i = first; i < owned; ++i)
        positions[i] = static_cast<int>(i - first);
    return positions;
}

// The deck positions of the first `count` of `owned`, -1 for the others.
std::vector<int> FirstInDeck(size_t owned, size_t count)
{
    std::vector<int> positions(owned, -1);
    for (size_t i = 0; i < owned && i < count; ++i)
        positions[i] = static_cast<int>(i);
    return positions;
}

} // namespace

SampleCampaignPlayer SampleCampaignPlayer::Before(int world, int stage)
{
    SampleCampaignPlayer player;
    for (const auto& [clearedWorld, clearedStage] : Road(world, stage))
        player.Clear(clearedWorld, clearedStage);
    // Done after the replay because it needs the final count. The division rounds down, so the
    // hero stays at level 1 until kStagesPerHeroLevel stages are cleared.
    player.m_heroLevel = std::min(MinimumGameData::kHeroMaximumLevel, 1 + player.m_clearedStages / kStagesPerHeroLevel);
    return player;
}

std::vector<std::pair<int, int>> SampleCampaignPlayer::Road(int world, int stage)
{
    // Every road starts with the first mode of world 0, cut short only when the target lies inside
    // it. Other worlds between world 0 and the target are not included.
    const int firstWorldStages =
        world == 0 && stage < SampleCampaign::kStagesPerMode ? stage : SampleCampaign::kStagesPerMode;
    std::vector<std::pair<int, int>> road;
    for (int cleared = 0; cleared < firstWorldStages; ++cleared)
        road.emplace_back(0, cleared);
    if (world < SampleCampaign::kFirstSpecialWorld) {
        // For world 0 the loop resumes where the first one ended, so no stage is listed twice.
        // Special worlds add no stages of their own.
        const int first = world == 0 ? SampleCampaign::kStagesPerMode : 0;
        for (int cleared = first; cleared < stage; ++cleared)
            road.emplace_back(world, cleared);
    }
    return road;
}

void SampleCampaignPlayer::Clear(int world, int stage)
{
    // Built on the first call and then shared by all players.
    static const std::map<std::pair<int, int>, StageFileRow> stages = StagesByKey();
    const auto found = stages.find({world, stage});
    // A stage without a row gives nothing and does not count towards the hero level.
    if (found == stages.end())
        return;
    const StageFileRow& row = found->second;
    ++m_clearedStages;
    if (row.stageRewardKind == SampleCampaign::kArmyReward)
        Win(&m_army, row.stageRewardId);
    if (row.stageRewardKind == SampleCampaign::kSkillReward)
        Win(&m_skills, row.stageRewardId);
    if (row.stageRewardKind == SampleCampaign::kPetReward)
        m_petType = row.stageRewardId;
    for (int unit = 0; unit < kCaptiveBits; ++unit) {
        // A code of 5 wins units 0 and 2.
        if (row.rewardCode & (1u << unit))
            Win(&m_army, unit);
    }
}

void SampleCampaignPlayer::Win(std::vector<int>* owned, int id)
{
    // A unit won again keeps its first place in the list, and NewestInDeck relies on that order.
    if (std::find(owned->begin(), owned->end(), id) == owned->end())
        owned->push_back(id);
}

void SampleCampaignPlayer::Apply() const
{
    PlayerStateBuilder player;
    const std::vector<int> armyDeck = NewestInDeck(m_army.size(), kDeckCount);
    // Slots follow the order of winning, not the unit ids. Slots past the list are not touched, so
    // units from an earlier setup would remain there.
    for (size_t slot = 0; slot < m_army.size(); ++slot) {
        const int index = static_cast<int>(slot);
        player.Army(index, true, static_cast<uint8_t>(m_army[slot]), 1, 0).ArmyDeck(index, armyDeck[slot]);
    }
    const std::vector<int> skillDeck = FirstInDeck(m_skills.size(), kDeckCount);
    for (size_t slot = 0; slot < m_skills.size(); ++slot) {
        const int index = static_cast<int>(slot);
        player.Skill(index, true, static_cast<uint8_t>(m_skills[slot]), kSkillUses).SkillDeck(index, skillDeck[slot]);
    }
    player.DeckCount(kDeckCount);
    UserDataManager* user = UserDataManager::GetInstance();
    // A type of 0 means no pet, and the record's pets and selection are then left alone.
    if (m_petType != 0) {
        player.Pet(static_cast<uint8_t>(m_petType), 1, 0);
        user->SelectPet(m_petType);
    }
    // Thresholds are indexed from 0, so level 1 uses entry 0 and the hero starts exactly at the
    // threshold of the level.
    user->SetExp(user->GetLevelExpThreshold(m_heroLevel - 1));
}

} // namespace testsupport
