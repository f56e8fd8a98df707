/*
 * Raises an army unit, a hero upgrade or a skill by one level for a price. The three scripts take
 * the same path: find the thing and its table row, refuse at the cap, take the price from a loaded
 * player, raise the level, save and answer. The price is reckoned from the level before the raise.
 * Refusals are thrown before the first save, so a failed request changes nothing in the store.
 */
#include "tools/local_world/scripts/progression/LevelUpScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/Payment.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/progression/ProgressionTable.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <iterator>
#include <vector>

namespace localworld {

namespace {

// The hero upgrades' levels by upgrade type: base, mana maximum, mana speed, cool time, luck
// and experience.
constexpr int64_t PlayerRecord::*kUpgradeLevels[] = {&PlayerRecord::lvBase,      &PlayerRecord::lvManaMax,
                                                     &PlayerRecord::lvManaSpeed, &PlayerRecord::lvCooltime,
                                                     &PlayerRecord::lvLucky,     &PlayerRecord::lvExp};
constexpr int32_t kLeafCurrency = 1;
constexpr float kPerMille = 1000.0f;

// Finds the record with the given index or throws, so callers need no check against the end. The
// iterator points into the caller's vector: a change made through it is in the list stored
// afterwards, and the vector must not grow or shrink while it is in use.
template <class Record> typename std::vector<Record>::iterator Owned(std::vector<Record>& records, int64_t index)
{
    const auto found =
        std::find_if(records.begin(), records.end(), [index](const Record& record) { return record.index == index; });
    if (found == records.end())
        throw ScriptRefusal("not owned");
    return found;
}

} // namespace

void LevelUpScripts::Army(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    std::vector<ArmyRecord> armies = m_store.Armies(account.seq);
    const auto army = Owned(armies, params.Int("byArmyIndex"));
    const testsupport::CharacterFileRow* row = ProgressionTable::Character(army->index);
    // With a base cap of 30, 5 levels per evolution and awakening level 2 the cap is 40: a unit at
    // 39 may still rise, one at 40 is refused. ArmyAwakeScript then sets it to 41 under a new cap
    // of 45, which opens this script to it again.
    if (!row || army->level >= row->baseMaximumLevel + army->awakeLevel * row->levelsPerEvolution)
        throw ScriptRefusal("the army unit is at its maximum level");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    Payment{ArmyPrice(*row, army->level), 0}.TakeFrom(&player);
    army->level += 1;
    m_store.SavePlayer(account.seq, player);
    m_store.ReplaceArmies(account.seq, armies);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("byArmyIndex", army->index);
    reply->Int("byArmyLevel", army->level).Int("nMyBlue", player.blue).Int("nMyLeaf", player.leaf);
}

void LevelUpScripts::Base(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t type = params.Int("byTypeIDX");
    const testsupport::LevelUpFileRow* row = ProgressionTable::Upgrade(type);
    // The type also indexes kUpgradeLevels, so its range is checked here even when the table has a
    // row for it.
    if (!row || type < 0 || type >= static_cast<int64_t>(std::size(kUpgradeLevels)))
        throw ScriptRefusal("no such upgrade");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // A reference into the loaded player, so raising it below changes the record that SavePlayer
    // stores.
    int64_t& level = player.*kUpgradeLevels[type];
    if (level >= row->maximumLevel)
        throw ScriptRefusal("the upgrade is at its maximum level");
    // With a base price of 100 and 50 per level, an upgrade at level 3 costs 250 to raise to 4.
    const int64_t price = row->basePrice + row->pricePerLevel * level;
    Payment payment;
    (row->priceCurrency == kLeafCurrency ? payment.leaf : payment.blue) = price;
    payment.TakeFrom(&player);
    level += 1;
    m_store.SavePlayer(account.seq, player);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("byTypeIDX", type).Int("byTypeLevel", level);
    reply->Int("nMyBlue", player.blue).Int("nMyLeaf", player.leaf);
}

void LevelUpScripts::Skill(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    std::vector<SkillRecord> skills = m_store.Skills(account.seq);
    const auto skill = Owned(skills, params.Int("bySkillIndex"));
    const testsupport::SkillFileRow* row = ProgressionTable::Skill(skill->index);
    if (!row || skill->level >= kMaximumSkillLevel)
        throw ScriptRefusal("the skill is at its maximum level");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // A skill's price is the same at each level, unlike those of army units and upgrades.
    Payment{row->value6, 0}.TakeFrom(&player);
    skill->level += 1;
    m_store.SavePlayer(account.seq, player);
    m_store.ReplaceSkills(account.seq, skills);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("bySkillIndex", skill->index);
    reply->Int("bySkillLevel", skill->level).Int("nMyBlue", player.blue).Int("nMyLeaf", player.leaf);
}

// The game's price: the unit's price times its level, raised by the surcharge rate (per
// mille) above the base cap, in single precision and cut to an integer.
int64_t LevelUpScripts::ArmyPrice(const testsupport::CharacterFileRow& row, int64_t level)
{
    // At 10 per level, a base cap of 30 and a rate of 500, a unit at level 30 pays 300 without
    // surcharge, while one at level 40 pays 400 plus half of it, 600. Levels above the base cap
    // are reached only by awakened units, as Army refuses the others at that cap.
    float price = static_cast<float>(row.levelUpPrice * level);
    if (level > row.baseMaximumLevel)
        price += price * (static_cast<float>(row.levelSurchargeRate) / kPerMille);
    return static_cast<int64_t>(price);
}

} // namespace localworld
