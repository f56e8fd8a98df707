// Army awakening against the world: each awakening raises the unit's cap and sets its level
// just above the old one, for blue or leaf as the sample tables price it, until the unit is
// fully awakened; a refusal is an error with a message key and changes nothing.

#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/scripts/ScriptRefusal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using localworld::ScriptRefusal;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;
using testsupport::MinimumGameData;

class ArmyAwakeScript : public SignedInWorld {
  protected:
    // The player's number plus the matching e-mail, the start of a well-formed request.
    std::string Own() const { return Seq() + "&email=" + kEmail; }
    // Fixed to unit 0, whichever unit a request names.
    std::string ArmyRow() const { return " WHERE seq = " + std::to_string(m_seq) + " AND army_index = 0"; }
    int64_t Player(const char* column) const
    {
        return QueryInt(Database(),
                        std::string("SELECT ") + column + " FROM players WHERE seq = " + std::to_string(m_seq));
    }
};

// The sample player's unit 0 starts at level 1, not awakened, with 1000 blue and 100 leaf.
TEST_F(ArmyAwakeScript, EachAwakeningRaisesTheCapUntilTheUnitIsFullyAwakened)
{
    const int baseCap = MinimumGameData::CharacterRows().at(0).baseMaximumLevel;
    const int perAwakening = MinimumGameData::kLevelsPerAwakening;
    const int bluePrice = MinimumGameData::kAwakeningBluePrice;
    const int leafPrice = MinimumGameData::kAwakeningLeafPrice;
    // The table below holds two awakenings and the third request must fail, so another limit in
    // the sample data has to stop the test here.
    ASSERT_EQ(2, MinimumGameData::kArmyAwakenings);
    // Flags 0 and 1 both pay in blue, and flag 2 pays in leaf. The second awakening costs twice
    // the first, so after both the player has 1000 - 3 * bluePrice.
    const struct {
        const char* what;
        int flag;
        int blue;
        int leaf;
    } awakenings[] = {
        {"for blue", 0, 1000 - bluePrice, 100},
        {"for blue again as a retry", 1, 1000 - bluePrice - 2 * bluePrice, 100},
    };
    int awakened = 0;
    for (const auto& awakening : awakenings) {
        const ScriptReply reply = Call("army_awake.php", Own() + "&armyindex=0&flag=" + std::to_string(awakening.flag));
        ASSERT_NE(nullptr, reply.Server()) << awakening.what;
        EXPECT_EQ(0, reply.Int("ret")) << awakening.what;
        EXPECT_EQ(awakening.flag, reply.Int("flag")) << awakening.what;
        EXPECT_EQ(0, reply.Int("armyindex")) << awakening.what;
        // Uses the count from before this awakening: the new level is one above the old cap,
        // baseCap + 1 the first time and baseCap + perAwakening + 1 the second.
        EXPECT_EQ(baseCap + awakened * perAwakening + 1, reply.Int("armylevel")) << awakening.what;
        // The count goes up inside this check, so the level check has to come before it and the
        // database check after it.
        EXPECT_EQ(++awakened, reply.Int("awakelevel")) << awakening.what;
        EXPECT_EQ(awakening.blue, reply.Int("blue")) << awakening.what;
        EXPECT_EQ(awakening.leaf, reply.Int("leaf")) << awakening.what;
        EXPECT_EQ(awakening.blue, Player("blue")) << awakening.what;
        EXPECT_EQ(awakened, QueryInt(Database(), "SELECT awake_level FROM armies" + ArmyRow())) << awakening.what;
    }
    const auto awakenedRows = PlayerData(m_seq).Rows("awakearmy");
    // Stops the test before the first row is read from an empty list.
    ASSERT_FALSE(awakenedRows.empty());
    EXPECT_EQ("2", awakenedRows[0].at("awakelevel"));
    // Asks for leaf, which the two blue awakenings left at 100.
    const ScriptReply full = Call("army_awake.php", Own() + "&armyindex=0&flag=2");
    EXPECT_EQ(1, full.Int("ret")) << "fully awakened";
    EXPECT_EQ("serv_msg_000", full.Text("msg"));

    // The raised cap lets the unit level up past the base cap.
    RunSql(Database(), "UPDATE players SET blue = 100000 WHERE seq = " + std::to_string(m_seq));
    const ScriptReply levelUp = Call("level_up_army.php", Seq() + "&byArmyIndex=0");
    EXPECT_EQ(1, levelUp.Int("bySuccess"));
    // The second awakening left the unit at baseCap + perAwakening + 1, and this adds one level.
    EXPECT_EQ(baseCap + perAwakening + 2, levelUp.Int("byArmyLevel"));

    // Unit 1 has no awakening of its own yet, so its level is baseCap + 1 and it pays the single
    // leaf price, whatever unit 0 has been through.
    const ScriptReply leaf = Call("army_awake.php", Own() + "&armyindex=1&flag=2");
    EXPECT_EQ(0, leaf.Int("ret"));
    EXPECT_EQ(2, leaf.Int("flag"));
    EXPECT_EQ(baseCap + 1, leaf.Int("armylevel"));
    EXPECT_EQ(100 - leafPrice, leaf.Int("leaf"));
    EXPECT_EQ(100 - leafPrice, Player("leaf"));
}

TEST_F(ArmyAwakeScript, ARefusedAwakeningChangesNothing)
{
    const struct {
        const char* what;
        std::string values;
        std::string blueAndLeaf;
        // Default for the cases that name no message; the empty e-mail sets its own.
        const char* message = "serv_msg_000";
    } refusals[] = {
        {"a unit not owned", "&armyindex=5&flag=0", "blue = 1000, leaf = 100"},
        {"an enemy", "&armyindex=12&flag=0", "blue = 1000, leaf = 100"},
        {"another flag", "&armyindex=0&flag=3", "blue = 1000, leaf = 100"},
        {"no flag", "&armyindex=0", "blue = 1000, leaf = 100"},
        {"one blue short", "&armyindex=0&flag=0",
         "blue = " + std::to_string(MinimumGameData::kAwakeningBluePrice - 1) + ", leaf = 100"},
        {"one leaf short", "&armyindex=0&flag=2",
         "blue = 1000, leaf = " + std::to_string(MinimumGameData::kAwakeningLeafPrice - 1)},
        {"an empty e-mail", "&armyindex=0&flag=0&email=", "blue = 1000, leaf = 100", ScriptRefusal::kLoginEnded},
    };
    for (const auto& refusal : refusals) {
        // Blue and leaf are set anew for each case, so the short balances, one below the price, do
        // not carry over to the next.
        RunSql(Database(), "UPDATE players SET " + refusal.blueAndLeaf + " WHERE seq = " + std::to_string(m_seq));
        // A case that brings its own e-mail gets the query without the usual one, so that the
        // parameter is not sent twice.
        const std::string query = refusal.values.find("&email=") == std::string::npos ? Own() : Seq();
        const ScriptReply reply = Call("army_awake.php", query + refusal.values);
        ASSERT_NE(nullptr, reply.Server()) << refusal.what;
        // In this script 0 means awakened and 1 refused.
        EXPECT_EQ(1, reply.Int("ret")) << refusal.what;
        EXPECT_EQ(refusal.message, reply.Text("msg")) << refusal.what;
        // A refusal must leave the element out altogether, not send it with a zero.
        EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("armylevel")) << refusal.what;
        // Level and awakening are read from the database, since an error reply alone would not
        // show that the unit was left as it was.
        EXPECT_EQ(0, QueryInt(Database(), "SELECT awake_level FROM armies" + ArmyRow())) << refusal.what;
        EXPECT_EQ(1, QueryInt(Database(), "SELECT level FROM armies" + ArmyRow())) << refusal.what;
    }
    // The last case started with 1000 blue, so this shows that its refusal took none.
    EXPECT_EQ(1000, Player("blue"));
}

} // namespace
