/*
 * Sells deck slots and skill uses. Each purchase checks the request, takes the price from a loaded
 * copy of the player, adds what was bought and then saves, so a refusal, which is thrown, comes
 * before the store is written. The reply carries the new totals and the blue and leaf left.
 */
#include "tools/local_world/scripts/progression/DeckPurchaseScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/Payment.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/progression/DeckOpenPrices.h"
#include "tools/local_world/scripts/progression/ProgressionTable.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <vector>

namespace localworld {

namespace {

constexpr int64_t kSmallPack = 10;
constexpr int64_t kMiddlePack = 30;
constexpr int64_t kLargePack = 100;
constexpr float kMiddlePackShare = 0.9f;
constexpr float kLargePackShare = 0.7f;

} // namespace

void DeckPurchaseScripts::OpenSlot(const AccountRecord& account, const ScriptParams& params,
                                   testsupport::XmlReply* reply)
{
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    Payment price;
    // The count the game sends must match the stored one, so a repeated request does not buy
    // twice: the first, sent with 4, makes it 5, and the second, still with 4, is refused. Next
    // fills the price only once the counts match.
    if (params.Int("nIsDeckOpen") != player.deckCount || !DeckOpenPrices::Next(player.deckCount, &price))
        throw ScriptRefusal("no slot to open");
    price.TakeFrom(&player);
    player.deckCount += 1;
    m_store.SavePlayer(account.seq, player);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nCount", player.deckCount);
    reply->Int("nBlue", player.blue).Int("nLeaf", player.leaf);
}

void DeckPurchaseScripts::BuySkillUses(const AccountRecord& account, const ScriptParams& params,
                                       testsupport::XmlReply* reply)
{
    const int64_t index = params.Int("skillindex");
    std::vector<SkillRecord> skills = m_store.Skills(account.seq);
    const auto skill =
        std::find_if(skills.begin(), skills.end(), [index](const SkillRecord& owned) { return owned.index == index; });
    const testsupport::SkillFileRow* row = ProgressionTable::Skill(index);
    if (skill == skills.end() || !row)
        throw ScriptRefusal("the skill is not owned");
    const int64_t count = params.Int("count");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // PackPrice also checks "count": it throws for anything but the three pack sizes, so the
    // addition below never gets zero or a negative number. The record's value3 is the price per
    // use.
    Payment{PackPrice(row->value3, count), 0}.TakeFrom(&player);
    skill->count += count;
    m_store.SavePlayer(account.seq, player);
    m_store.ReplaceSkills(account.seq, skills);
    // "isskillcount" is the new total of uses, not the number bought.
    reply->Int("ret", 1).Text("retmsg", "").Int("skillindex", index).Int("isskillcount", skill->count);
    reply->Int("leaf", player.leaf).Int("blue", player.blue);
}

// In single precision and cut to an integer, as the game shows it.
int64_t DeckPurchaseScripts::PackPrice(int64_t pricePerUse, int64_t count)
{
    // The discount is taken off the whole pack, not off each use. At 3 blue per use, 10 uses cost
    // 30, 30 cost 81 instead of 90, and 100 cost 210 instead of 300.
    const float total = static_cast<float>(pricePerUse * count);
    switch (count) {
    case kSmallPack:
        return static_cast<int64_t>(total);
    case kMiddlePack:
        return static_cast<int64_t>(total * kMiddlePackShare);
    case kLargePack:
        return static_cast<int64_t>(total * kLargePackShare);
    default:
        throw ScriptRefusal("no such pack of uses");
    }
}

} // namespace localworld
