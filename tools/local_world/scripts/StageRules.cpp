/*
 * Indexes the stage rows by world and stage and answers lookups from that map. An unknown stage
 * yields a neutral value (price 0, one star, no reward) instead of an error, so a caller that must
 * refuse one asks Knows first.
 */
#include "tools/local_world/scripts/StageRules.h"

#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/StageFileRow.h"

namespace localworld {

namespace {

// The game reads the price as one byte.
int64_t RevivalPriceOf(const testsupport::StageFileRow& row)
{
    // A table value of 300 becomes 44.
    return row.petRevivalPrice & 0xFF;
}

// The captive units are the low 16 bits of the reward code.
StageRules::Reward RewardOfRow(const testsupport::StageFileRow& row)
{
    // A low half of 5 has bits 0 and 2 set, so units 0 and 2 are captives.
    return StageRules::Reward{row.stageRewardKind, row.stageRewardId, int64_t{row.rewardCode & 0xFFFFu}};
}

} // namespace

StageRules::StageRules() : StageRules(testsupport::SampleGameData::StageRows()) {}

StageRules::StageRules(const std::vector<testsupport::StageFileRow>& rows)
{
    // If a world and stage occur twice, the later row replaces the earlier one.
    for (const testsupport::StageFileRow& row : rows)
        m_stages[{row.world, row.stage}] =
            Stage{row.soulCost, row.threeStarTime, RevivalPriceOf(row), RewardOfRow(row)};
}

bool StageRules::Knows(int64_t world, int64_t stage) const
{
    return Find(world, stage) != nullptr;
}

int64_t StageRules::SoulPrice(int64_t world, int64_t stage) const
{
    const Stage* found = Find(world, stage);
    return found ? found->soulPrice : 0;
}

int64_t StageRules::RevivalPrice(int64_t world, int64_t stage) const
{
    const Stage* found = Find(world, stage);
    return found ? found->revivalPrice : 0;
}

int64_t StageRules::Stars(int64_t world, int64_t stage, int64_t playTime) const
{
    const Stage* found = Find(world, stage);
    if (!found)
        return 1;
    // Here `playTime` is a percentage where more is better, so this has to return before the time
    // comparison, where less is better.
    if (world >= kFirstDefenceWorld)
        return playTime >= kThreeStarDefencePercent ? 3 : playTime >= kTwoStarDefencePercent ? 2 : 1;
    if (playTime < found->threeStarTime)
        return 3;
    // playTime < 1.2 x the three-star time, in integers.
    return playTime * 5 < found->threeStarTime * 6 ? 2 : 1;
}

StageRules::Reward StageRules::RewardOf(int64_t world, int64_t stage) const
{
    const Stage* found = Find(world, stage);
    return found ? found->reward : Reward();
}

// The pointer leads into m_stages, which only the constructor fills, and is null for an unknown
// stage.
const StageRules::Stage* StageRules::Find(int64_t world, int64_t stage) const
{
    auto found = m_stages.find({world, stage});
    return found != m_stages.end() ? &found->second : nullptr;
}

} // namespace localworld
