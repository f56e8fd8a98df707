/*
 * Answers the ranking of the defence stage without reading any stored results: the account and its
 * friends alike get kNoResultGrade, level 1 and score 0. The player's balances and the friend list
 * do come from the store.
 */
#include "tools/local_world/scripts/DefenceRankScript.h"

#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tools/local_world/scripts/RankingWeek.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>
#include <string>

namespace localworld {

void DefenceRankScript::Answer(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    using testsupport::MinimumGameData;
    const PlayerRecord player = m_store.LoadPlayer(account.seq);
    reply->Int("leaf", player.leaf).Int("blue", player.blue).Int("soul", player.soul);
    // The price is asked for the same world and stage that the next line sends, so the two must
    // change together.
    reply->Int("needsoul", m_rules.SoulPrice(MinimumGameData::kDefenceWorld, MinimumGameData::kDefenceStage));
    reply->Int("mapworld", MinimumGameData::kDefenceWorld).Int("mapstage", MinimumGameData::kDefenceStage);
    reply->Int("time", RankingWeek::SecondsLeft());
    reply->Int("mygrade", kNoResultGrade).Int("mygamelv", 1).Int("myscore", 0);
    // The largest int as the limit keeps the friend list uncut; without friends the reply gets no
    // "data" row.
    for (const AccountRecord& friendAccount : m_store.Friends(account.seq, 0, std::numeric_limits<int>::max())) {
        reply->Row("data", {{"seq", std::to_string(friendAccount.seq)},
                            {"grade", std::to_string(kNoResultGrade)},
                            {"gamelv", "1"},
                            {"score", "0"}});
    }
}

} // namespace localworld
