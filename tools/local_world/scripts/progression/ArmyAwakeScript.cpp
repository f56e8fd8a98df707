/*
 * Awakens one army unit for blue or leaf. The unit and its table row are checked first, then the
 * price is worked out and taken from a loaded copy of the player, and only then are the player and
 * the army list saved. A refusal on the way is thrown before either save and so leaves the store
 * as it was.
 */
#include "tools/local_world/scripts/progression/ArmyAwakeScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/Payment.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/progression/ProgressionTable.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <cmath>
#include <vector>

namespace localworld {

namespace {

constexpr int64_t kBlue = 0;
constexpr int64_t kBlueRetry = 1;
constexpr int64_t kLeaf = 2;
// "ret" of an awakening done.
constexpr int kAwakened = 0;
constexpr float kPerMille = 1000.0f;
constexpr float kLargestDiscount = 0.9f;
constexpr float kSmallestShare = 0.1f;

} // namespace

void ArmyAwakeScript::Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t index = params.Int("armyindex");
    std::vector<ArmyRecord> armies = m_store.Armies(account.seq);
    // Points into the loaded list, so the changes made through it below are in the list that
    // ReplaceArmies stores.
    const auto army =
        std::find_if(armies.begin(), armies.end(), [index](const ArmyRecord& owned) { return owned.index == index; });
    const testsupport::CharacterFileRow* row = ProgressionTable::Character(index);
    if (army == armies.end() || !row || army->awakeLevel >= row->maximumEvolutions)
        throw ScriptRefusal("no awakening for that army unit");
    const int64_t flag = params.Int("flag");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // Must come before the unit changes, as the prices depend on its present level and awakening
    // level.
    PriceOf(*row, *army, flag).TakeFrom(&player);
    // Uses the awakening level before it is raised. With a base cap of 30, 5 levels per evolution
    // and awakening level 2, the old cap is 40 and the unit gets level 41; raising the awakening
    // level first would give 46.
    army->level = row->baseMaximumLevel + army->awakeLevel * row->levelsPerEvolution + 1;
    army->awakeLevel += 1;
    m_store.SavePlayer(account.seq, player);
    m_store.ReplaceArmies(account.seq, armies);
    reply->Int("ret", kAwakened).Text("msg", "").Int("flag", flag).Int("leaf", player.leaf).Int("blue", player.blue);
    reply->Int("armyindex", index).Int("armylevel", army->level).Int("awakelevel", army->awakeLevel);
}

Payment ArmyAwakeScript::PriceOf(const testsupport::CharacterFileRow& row, const ArmyRecord& army, int64_t flag)
{
    switch (flag) {
    case kBlue:
    case kBlueRetry:
        return Payment{(army.awakeLevel + 1) * row.evolutionPrice, 0};
    case kLeaf:
        return Payment{0, LeafPrice(row, army.level)};
    default:
        throw ScriptRefusal("no such awakening");
    }
}

// The game's price, in single precision: the discount grows with the unit's level and
// stops at 90 %.
int64_t ArmyAwakeScript::LeafPrice(const testsupport::CharacterFileRow& row, int64_t level)
{
    const float base = row.jewelEvolutionPrice;
    // A unit without a leaf price awakens free, and the division below never meets a zero.
    if (base <= 0.0f)
        return 0;
    const float perLevel = static_cast<float>(row.jewelEvolutionDiscount) / kPerMille;
    // The discount is rounded up, in the player's favour. With a base of 100 and 125 per mille,
    // level 1 gives 12.5, taken as 13, for a price of 87; level 8 gives the full 100, which is
    // over the limit, so the price is a tenth, 10.
    const int64_t discount = static_cast<int64_t>(std::ceil(base * perLevel * static_cast<float>(level)));
    if (static_cast<float>(discount) / base > kLargestDiscount)
        return static_cast<int64_t>(std::ceil(base * kSmallestShare));
    return static_cast<int64_t>(base) - discount;
}

} // namespace localworld
