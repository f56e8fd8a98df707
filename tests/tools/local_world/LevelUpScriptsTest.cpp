// The deck screen's level ups against the world: army units, hero upgrades and skills go up
// one level at the sample tables' price until their maximum, and every refusal leaves the
// player's values as they were.

#include "tools/local_world/scripts/progression/LevelUpScripts.h"

#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/LevelUpFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

// The sample army units' price per level and level cap, and the hero upgrades' prices and
// maximum, as the tables give them.
const testsupport::CharacterFileRow kArmyRow = testsupport::MinimumGameData::CharacterRows().at(0);
const testsupport::LevelUpFileRow kUpgradeRow = testsupport::MinimumGameData::LevelUpRows().at(0);

// One level-up attempt: the level the player's unit, upgrade or skill has and the blue the
// player holds before it, the query's values, and the level and blue after it (a refusal
// keeps both).
struct LevelUpCase {
    const char* what;
    int levelBefore;
    int blueBefore;
    std::string values;
    bool granted;
    int levelAfter;
    int blueAfter;
};

class LevelUpScripts : public SignedInWorld {
  protected:
    std::string Where() const { return " WHERE seq = " + std::to_string(m_seq); }
    void SetBlue(int blue) const { RunSql(Database(), "UPDATE players SET blue = " + std::to_string(blue) + Where()); }
    int64_t Blue() const { return QueryInt(Database(), "SELECT blue FROM players" + Where()); }

    // Runs every case on the level kept in `column` of `table`'s `rows`, which the reply
    // names `levelField`.
    void Run(const std::vector<LevelUpCase>& cases, const char* script, const char* levelField,
             const std::string& table, const std::string& column, const std::string& rows) const
    {
        for (const LevelUpCase& attempt : cases) {
            RunSql(Database(),
                   "UPDATE " + table + " SET " + column + " = " + std::to_string(attempt.levelBefore) + rows);
            SetBlue(attempt.blueBefore);
            const ScriptReply reply = Call(script, Seq() + attempt.values);
            ASSERT_NE(nullptr, reply.Server()) << attempt.what << " " << reply.status;
            EXPECT_EQ(attempt.granted ? 1 : 0, reply.Int("bySuccess")) << attempt.what;
            if (attempt.granted) {
                EXPECT_EQ(attempt.levelAfter, reply.Int(levelField)) << attempt.what;
                EXPECT_EQ(attempt.blueAfter, reply.Int("nMyBlue")) << attempt.what;
                EXPECT_EQ(100, reply.Int("nMyLeaf")) << attempt.what;
            } else {
                EXPECT_EQ("serv_msg_000", reply.Text("szMessage")) << attempt.what;
            }
            EXPECT_EQ(attempt.levelAfter, QueryInt(Database(), "SELECT " + column + " FROM " + table + rows))
                << attempt.what;
            EXPECT_EQ(attempt.blueAfter, Blue()) << attempt.what;
        }
    }
};

TEST_F(LevelUpScripts, AnArmyUnitRisesToItsCapAtItsPriceTimesItsLevel)
{
    const int cap = kArmyRow.baseMaximumLevel;
    const int price = kArmyRow.levelUpPrice;
    ASSERT_GT(price, 0);
    const std::vector<LevelUpCase> cases = {
        {"a new unit", 1, 1000, "&byArmyIndex=0", true, 2, 1000 - price},
        {"the price exactly", 5, 5 * price, "&byArmyIndex=0", true, 6, 0},
        {"one blue short", 5, 5 * price - 1, "&byArmyIndex=0", false, 5, 5 * price - 1},
        {"up to the cap", cap - 1, 100000, "&byArmyIndex=0", true, cap, 100000 - (cap - 1) * price},
        {"at the cap", cap, 100000, "&byArmyIndex=0", false, cap, 100000},
        {"above the cap", cap + 1, 100000, "&byArmyIndex=0", false, cap + 1, 100000},
        {"a unit not owned", 1, 1000, "&byArmyIndex=5", false, 1, 1000},
        {"an enemy", 1, 1000, "&byArmyIndex=12", false, 1, 1000},
        {"a negative index", 1, 1000, "&byArmyIndex=-1", false, 1, 1000},
        {"no index", 1, 1000, "", false, 1, 1000},
    };
    Run(cases, "level_up_army.php", "byArmyLevel", "armies", "level", Where() + " AND army_index = 0");
    EXPECT_EQ(1, QueryInt(Database(), "SELECT level FROM armies" + Where() + " AND army_index = 1"));
    EXPECT_EQ(2, QueryInt(Database(), "SELECT COUNT(*) FROM armies" + Where()));
}

// An awakened unit climbs past its base cap; from a level above that cap the price carries
// the surcharge (per mille), at the cap it does not. The sample rows charge none.
TEST(ArmyLevelUpPrice, TheSurchargeStartsAboveTheBaseCap)
{
    testsupport::CharacterFileRow row = kArmyRow;
    row.levelUpPrice = 100;
    row.baseMaximumLevel = 20;
    row.levelSurchargeRate = 500;
    const struct {
        int64_t level;
        int64_t price;
    } cases[] = {{19, 1900}, {20, 2000}, {21, 3150}, {25, 3750}};
    for (const auto& c : cases)
        EXPECT_EQ(c.price, localworld::LevelUpScripts::ArmyPrice(row, c.level)) << "level " << c.level;
}

// Every hero upgrade has its own level; the sample rows all cost blue.
TEST_F(LevelUpScripts, AHeroUpgradeRisesToItsRowsMaximumAtItsRowsPrice)
{
    const int maximum = kUpgradeRow.maximumLevel;
    const auto price = [](int level) { return kUpgradeRow.basePrice + kUpgradeRow.pricePerLevel * level; };
    ASSERT_EQ(0, kUpgradeRow.priceCurrency);
    const struct {
        const char* column;
        const char* shown;
        int type;
    } upgrades[] = {{"lv_base", "byLvBase", 0},
                    {"lv_mana_max", "byLvManaMax", 1},
                    {"lv_mana_speed", "byLvManaSpeed", 2},
                    {"lv_cooltime", "byLvCooltimeUnit", 3},
                    {"lv_lucky", "byLvLucky", 4},
                    {"lv_exp", "byLvExp", 5}};
    for (const auto& upgrade : upgrades) {
        const std::string type = "&byTypeIDX=" + std::to_string(upgrade.type);
        const std::vector<LevelUpCase> cases = {
            {upgrade.column, 0, 1000, type, true, 1, 1000 - price(0)},
            {"one blue short", 3, price(3) - 1, type, false, 3, price(3) - 1},
            {"up to the maximum", maximum - 1, price(maximum - 1), type, true, maximum, 0},
            {"at the maximum", maximum, 100000, type, false, maximum, 100000},
        };
        Run(cases, "level_up_base.php", "byTypeLevel", "players", upgrade.column, Where());
    }
    const ScriptReply data = PlayerData(m_seq);
    for (const auto& upgrade : upgrades)
        EXPECT_EQ(maximum, data.Int(upgrade.shown)) << upgrade.shown;
    for (const char* type : {"&byTypeIDX=6", "&byTypeIDX=-1", ""}) {
        SetBlue(1000);
        EXPECT_EQ(0, Call("level_up_base.php", Seq() + type).Int("bySuccess")) << type;
        EXPECT_EQ(1000, Blue()) << type;
    }
}

// The sample skills' level-up price is 0; the sample player owns skill 0 alone.
TEST_F(LevelUpScripts, AnOwnedSkillRisesToTheLastLevelOfItsByte)
{
    const std::vector<LevelUpCase> cases = {
        {"an owned skill", 1, 1000, "&bySkillIndex=0", true, 2, 1000},
        {"with no blue", 7, 0, "&bySkillIndex=0", true, 8, 0},
        {"up to the last level", 254, 1000, "&bySkillIndex=0", true, 255, 1000},
        {"at the last level", 255, 1000, "&bySkillIndex=0", false, 255, 1000},
        {"a skill not owned", 1, 1000, "&bySkillIndex=3", false, 1, 1000},
        {"no skill of the tables", 1, 1000, "&bySkillIndex=11", false, 1, 1000},
    };
    Run(cases, "level_up_skill.php", "bySkillLevel", "skills", "level", Where() + " AND skill_index = 0");
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM skills" + Where()));
}

} // namespace
