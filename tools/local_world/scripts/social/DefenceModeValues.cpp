/*
 * Writes one shared block of defence-mode fields into a reply, from the player record and level
 * the caller hands over.
 */
#include "tools/local_world/scripts/social/DefenceModeValues.h"

#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/scripts/social/DefenceRankScript.h"
#include "tools/local_world/scripts/social/RankingWeek.h"
#include "tools/local_world/store/WorldRecords.h"

namespace localworld {

// Nothing is read from the store here: a caller that has just charged the player or raised the
// level must pass the new values, as DefenceStepScript does.
void DefenceModeValues::Add(const PlayerRecord& player, int64_t level, const StageRules& rules,
                            testsupport::XmlReply* reply)
{
    using testsupport::MinimumGameData;
    reply->Int("leaf", player.leaf).Int("blue", player.blue).Int("soul", player.soul);
    // The price is looked up for the same world and stage that are sent next, so the three fields
    // must change together.
    reply->Int("needsoul", rules.SoulPrice(MinimumGameData::kDefenceWorld, MinimumGameData::kDefenceStage));
    reply->Int("mapworld", MinimumGameData::kDefenceWorld).Int("mapstage", MinimumGameData::kDefenceStage);
    reply->Int("time", RankingWeek::SecondsLeft());
    reply->Int("mygrade", DefenceRankScript::kNoResultGrade).Int("mygamelv", level).Int("myscore", 0);
}

} // namespace localworld
