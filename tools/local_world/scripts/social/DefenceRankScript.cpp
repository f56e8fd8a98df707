/*
 * Builds the ranking reply in three parts: the player's own values, the steps for sale, then one
 * row per friend with the level read from the store.
 */
#include "tools/local_world/scripts/social/DefenceRankScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/social/DefenceModeValues.h"
#include "tools/local_world/scripts/social/DefenceStepPrices.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>
#include <string>

namespace localworld {

void DefenceRankScript::Answer(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    DefenceModeValues::Add(m_store.LoadPlayer(account.seq), m_store.DefenceLevel(account.seq), m_rules, reply);
    DefenceStepPrices::AddTo(reply);
    // Starting after number 0 with the largest int as limit asks for the whole friend list at
    // once, where FriendScripts::Page asks for 20.
    for (const AccountRecord& friendAccount : m_store.Friends(account.seq, 0, std::numeric_limits<int>::max())) {
        reply->Row("data", {{"seq", std::to_string(friendAccount.seq)},
                            {"grade", std::to_string(kNoResultGrade)},
                            {"gamelv", std::to_string(m_store.DefenceLevel(friendAccount.seq))},
                            {"score", "0"}});
    }
}

} // namespace localworld
