// A battle's results against the world: each belongs to the paid stage start before it and
// is settled once, a repeat answered as the first and changing nothing, also across a
// restart; a result with no start or of another stage is refused. The experience, blue and
// items credited are cut to what the sample tables let the stage give, and never go below 0.

#include "tests/support/tables/MinimumGameData.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>

namespace {

using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

constexpr int64_t kStartBlue = 1000;

// Every child of the reply's "server" element, by name, with its text.
std::map<std::string, std::string> Fields(const ScriptReply& reply)
{
    std::map<std::string, std::string> fields;
    for (const TiXmlElement* child = reply.Server() ? reply.Server()->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        fields[child->Value()] = child->GetText() ? child->GetText() : "";
    return fields;
}

class BattleResults : public SignedInWorld {
  protected:
    // A result of the stage with that outcome and those claims.
    ScriptReply Result(int world, int stage, int clear, const std::string& exp, const std::string& blue) const
    {
        return Call("game_result_info.php", Seq() + "&email=" + kEmail + "&byClear=" + std::to_string(clear) +
                                                "&byWorldIndex=" + std::to_string(world) + "&byStageIndex=" +
                                                std::to_string(stage) + "&nGetExp=" + exp + "&nGetBlue=" + blue +
                                                "&nPlayTime=30&byPetType=0&nPetGetExp=0&nInfinityScore=0");
    }
    // The item choices of `count` kept entries, each the items' `item` fields ("&byItemType=0"
    // ... for one entry).
    ScriptReply KeepItems(const std::string& items, int count) const
    {
        std::string kept;
        for (int i = 0; i < count; ++i)
            kept += (i == 0 ? "" : ".") + std::string("1");
        return Call("game_result_item.php", Seq() + "&byItemCount=" + std::to_string(count) + "&byType=" + kept +
                                                items + "&userinven=0&maxinven=20");
    }
    int64_t Stored(const std::string& column) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM players WHERE seq = " + std::to_string(m_seq));
    }
    int64_t ClearCount(int world, int stage) const
    {
        return QueryInt(Database(), "SELECT clear_count FROM stages WHERE seq = " + std::to_string(m_seq) +
                                        " AND world = " + std::to_string(world) +
                                        " AND stage = " + std::to_string(stage));
    }
};

// The same result sent twice, as the game's retry sends it after a lost reply, counts once
// and gets the same answer, also after a restart; a new start takes the next result.
TEST_F(BattleResults, TheSameResultTwiceAppliesOnce)
{
    ASSERT_EQ(1, StartStage(Seq(), 0, 1).Int("ret"));
    const ScriptReply first = Result(0, 1, 1, "40", "7");
    ASSERT_EQ(1, first.Int("bySuccess"));
    EXPECT_TRUE(WaitForLogged("POST /gs/game_result_info.php 200"));
    for (bool restart : {false, true}) {
        if (restart) {
            m_world.reset();
            m_world = Start(Folder());
            ASSERT_NE(nullptr, m_world) << m_error;
        }
        const ScriptReply again = Result(0, 1, 1, "40", "7");
        EXPECT_EQ(Fields(first), Fields(again)) << restart;
        EXPECT_EQ(1, again.Int("nClearCount")) << restart;
        EXPECT_EQ(kStartBlue + 7, again.Int("nTotalBlue")) << restart;
        EXPECT_EQ(1, ClearCount(0, 1)) << restart;
        EXPECT_EQ(kStartBlue + 7, Stored("blue")) << restart;
        EXPECT_EQ(40, Stored("exp")) << restart;
    }
    EXPECT_TRUE(WaitForLogged("POST /gs/game_result_info.php 200 repeated: the first answer again"));
    EXPECT_EQ(kStartBlue + 7, Result(0, 1, 1, "60", "9").Int("nTotalBlue")) << "other claims on the same start";

    ASSERT_EQ(1, StartStage(Seq(), 0, 1).Int("ret"));
    const ScriptReply next = Result(0, 1, 1, "40", "7");
    EXPECT_EQ(2, next.Int("nClearCount"));
    EXPECT_EQ(kStartBlue + 14, next.Int("nTotalBlue"));
}

// A defence battle reports the defended object's hit points left, in percent, where other
// battles report their play time: its stars follow the percent as the result screen reveals
// them (a screen showing more stars than the reply's keeps its buttons shut).
TEST_F(BattleResults, ADefenceBattlesStarsFollowTheHitPointsItKept)
{
    using testsupport::MinimumGameData;
    const struct {
        int percent;
        int stars;
    } cases[] = {{100, 3}, {70, 3}, {69, 2}, {30, 2}, {29, 1}, {0, 1}};
    for (const auto& step : cases) {
        ASSERT_EQ(1, StartStage(Seq(), MinimumGameData::kDefenceWorld, MinimumGameData::kDefenceStage).Int("ret"));
        const ScriptReply result = Call(
            "game_result_info.php",
            Seq() + "&email=" + kEmail + "&byClear=1&byWorldIndex=" + std::to_string(MinimumGameData::kDefenceWorld) +
                "&byStageIndex=" + std::to_string(MinimumGameData::kDefenceStage) + "&nGetExp=0&nGetBlue=0&nPlayTime=" +
                std::to_string(step.percent) + "&byPetType=0&nPetGetExp=0&nInfinityScore=0");
        ASSERT_EQ(1, result.Int("bySuccess")) << result.body;
        EXPECT_EQ(step.stars, result.Int("byScoreStar")) << step.percent << "%";
    }
}

// With no paid start, or for another stage than the one started, a result is refused with
// its reason and changes nothing; a start the soul does not pay for is no start.
TEST_F(BattleResults, AResultWithoutItsStartIsRefused)
{
    ASSERT_EQ(0, Result(0, 1, 1, "40", "7").Int("bySuccess"));
    EXPECT_TRUE(WaitForLogged("POST /gs/game_result_info.php 200 refused: no paid stage start"));
    EXPECT_EQ(0, KeepItems("&byItemType=0&shItemIndex=0&byItemGrade=1&byOptionType1=0&byOptionType2=0"
                           "&shOptionValue1=0&shOptionValue2=0",
                           1)
                     .Int("bySuccess"));
    EXPECT_TRUE(WaitForLogged("POST /gs/game_result_item.php 200 refused: no paid stage start"));

    RunSql(Database(), "UPDATE players SET soul = 0, soul_bonus = 0 WHERE seq = " + std::to_string(m_seq));
    EXPECT_EQ(0, StartStage(Seq(), 0, 1).Int("ret"));
    EXPECT_EQ(0, Result(0, 1, 1, "40", "7").Int("bySuccess")) << "a start the soul did not pay";
    RunSql(Database(), "UPDATE players SET soul = 10 WHERE seq = " + std::to_string(m_seq));
    ASSERT_EQ(1, StartStage(Seq(), 0, 0).Int("ret"));
    EXPECT_EQ(0, Result(0, 1, 1, "40", "7").Int("bySuccess"));
    EXPECT_TRUE(WaitForLogged("POST /gs/game_result_info.php 200 refused: the result is not of the stage started"));
    EXPECT_EQ(-1, ClearCount(0, 1)) << "no record of the stage";
    EXPECT_EQ(kStartBlue, Stored("blue"));
    EXPECT_EQ(0, Stored("exp"));
}

// A result claiming a play time below 0, or a score below 0 or past the largest the game's
// ranking field holds (a signed 32-bit number), is refused with a log line naming the claim:
// no stars, no clear and no ranking score; the largest score is taken.
TEST_F(BattleResults, APlayTimeOrScoreOutsideWhatTheGameCountsIsRefused)
{
    const struct {
        const char* playTime;
        const char* score;
        const char* refusal;
    } cases[] = {
        {"-1", "100", "nPlayTime -1 is below 0"},
        {"30", "-1", "nStageScore -1 is outside 0 to 2147483647"},
        {"30", "2147483648", "nStageScore 2147483648 is outside 0 to 2147483647"},
        {"30", "9223372036854775807", "nStageScore 9223372036854775807 is outside 0 to 2147483647"},
        {"0", "2147483647", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.playTime) + " s, score " + c.score);
        ASSERT_EQ(1, StartStage(Seq(), 0, 0).Int("ret"));
        const ScriptReply reply =
            Call("game_result_info.php",
                 Seq() + "&email=" + kEmail +
                     "&byClear=1&byWorldIndex=0&byStageIndex=0&nGetExp=0&nGetBlue=0&nPlayTime=" + c.playTime +
                     "&nStageScore=" + c.score + "&byPetType=0&nPetGetExp=0&nInfinityScore=0");
        const int64_t stored =
            QueryInt(Database(), "SELECT score FROM stage_scores WHERE seq = " + std::to_string(m_seq));
        if (c.refusal) {
            EXPECT_EQ(0, reply.Int("bySuccess"));
            EXPECT_TRUE(WaitForLogged(std::string("POST /gs/game_result_info.php 200 refused: ") + c.refusal));
            EXPECT_EQ(-1, ClearCount(0, 0));
            EXPECT_EQ(-1, stored);
        } else {
            EXPECT_EQ(1, reply.Int("bySuccess"));
            EXPECT_EQ(1, ClearCount(0, 0));
            EXPECT_EQ(2147483647, stored);
        }
    }
}

// Experience and blue claims beyond what the stage's waves and enemy base can give, for the
// player's luck and experience upgrades, are cut to it with a log line; a claim below 0 is
// cut to 0.
TEST_F(BattleResults, ClaimsBeyondTheStagesTablesAreCut)
{
    // Stage (0, 1): enemies 12, 13 and 12 at level 0 (100 experience each), blue 1 to 5 a
    // drop; the second world's (1, 2): five enemies at level 1 (200 each), blue up to 51 a
    // drop, the first one's twice over, and its base's spill of up to 185; the infinite mode's
    // (100, 0) has no enemies. The enemy base spills at least 60 blue on each.
    const struct {
        int world;
        int stage;
        int luck;
        int experience;
        const char* expClaim;
        const char* blueClaim;
        int64_t exp;
        int64_t blue;
        const char* line;
    } cases[] = {
        {0, 1, 0, 0, "999999", "500000", 300, 75, "cut: nGetExp 999999 to 300, nGetBlue 500000 to 75"},
        {0, 1, 0, 0, "300", "75", 300, 75, nullptr},
        {0, 1, 0, 0, "301", "76", 300, 75, "cut: nGetExp 301 to 300, nGetBlue 76 to 75"},
        {0, 1, 10, 10, "999999", "500000", 330, 78, "cut: nGetExp 999999 to 330, nGetBlue 500000 to 78"},
        {1, 2, 0, 0, "999999", "500000", 1000, 491, "cut: nGetExp 999999 to 1000, nGetBlue 500000 to 491"},
        {100, 0, 0, 0, "1", "61", 0, 60, "cut: nGetExp 1 to 0, nGetBlue 61 to 60"},
        {0, 1, 0, 0, "-40", "-50", 0, 0, "cut: nGetExp -40 to 0, nGetBlue -50 to 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expClaim) + " " + c.blueClaim);
        RunSql(Database(), "UPDATE players SET blue = 1000, exp = 0, soul = 10, lv_lucky = " + std::to_string(c.luck) +
                               ", lv_exp = " + std::to_string(c.experience) + " WHERE seq = " + std::to_string(m_seq));
        ASSERT_EQ(1, StartStage(Seq(), c.world, c.stage).Int("ret"));
        const ScriptReply reply = Result(c.world, c.stage, 0, c.expClaim, c.blueClaim);
        ASSERT_EQ(1, reply.Int("bySuccess"));
        EXPECT_EQ(c.exp, reply.Int("nGetExp"));
        EXPECT_EQ(c.blue, reply.Int("nGetBlue"));
        EXPECT_EQ(kStartBlue + c.blue, Stored("blue"));
        EXPECT_EQ(c.exp, Stored("exp"));
        if (c.line)
            EXPECT_TRUE(WaitForLogged(std::string("POST /gs/game_result_info.php 200 ") + c.line));
    }
}

// The item choices of a battle keep as many items as the stage's enemies can drop, and only
// items the tables let it drop; a repeat keeps nothing more.
TEST_F(BattleResults, KeptItemsAreThoseTheStageCanDropOnce)
{
    ASSERT_EQ(1, StartStage(Seq(), 0, 1).Int("ret"));
    // A weapon (kind 0) of grade 1; a kind 2 item of grade 3 with options 1 and 3 in their
    // ranges (1 to 5); kind 0's grade 2 with an option beyond its range; a kind 5 item of
    // grade 2, which its kind never drops; then two more good ones, of which only the first
    // fits into the stage's three drops.
    const std::string items = "&byItemType=0.2.0.5.1.1&shItemIndex=0.0.0.0.0.0&byItemGrade=1.3.2.2.1.1"
                              "&byOptionType1=0.1.1.1.0.0&byOptionType2=0.3.0.0.0.0"
                              "&shOptionValue1=0.4.9.1.0.0&shOptionValue2=0.5.0.0.0.0";
    const ScriptReply kept = KeepItems(items, 6);
    ASSERT_EQ(1, kept.Int("bySuccess"));
    EXPECT_EQ("1.1.0.0.1.0", kept.Text("byItemSuccess"));
    EXPECT_TRUE(WaitForLogged("POST /gs/game_result_item.php 200 cut: item 2 is none the stage drops, item 3 is none "
                              "the stage drops, item 5 is beyond the stage's 3"));
    const std::string itemCount = "COUNT(*) FROM items WHERE seq = " + std::to_string(m_seq);
    EXPECT_EQ(3, QueryInt(Database(), "SELECT " + itemCount));
    const ScriptReply again = KeepItems(items, 6);
    EXPECT_EQ(kept.Text("nItemDBSeq"), again.Text("nItemDBSeq"));
    EXPECT_EQ(3, QueryInt(Database(), "SELECT " + itemCount)) << "the repeat keeps nothing more";
}

} // namespace

namespace {

// A stage's first clear gives its reward once: the army unit, skill or pet the reply names
// in "cR_Type" and "shR_Index", or the captive unit, which the owned units' bits then
// include; a lost battle or a second clear names none and gives nothing more.
TEST_F(BattleResults, AFirstClearGivesTheStagesRewardOnce)
{
    const struct {
        int stage;
        int kind, index;
        const char* table;
        const char* column;
        int held;
    } rewards[] = {
        {3, 100, 4, "armies", "army_index", 4},
        {5, 101, 1, "skills", "skill_index", 1},
        {14, 102, 1, "pets", "pet_type", 1},
        {11, -1, 0, "armies", "army_index", 6},
    };
    for (const auto& reward : rewards) {
        SCOPED_TRACE("stage " + std::to_string(reward.stage));
        const std::string held = std::string("SELECT COUNT(*) FROM ") + reward.table +
                                 " WHERE seq = " + std::to_string(m_seq) + " AND " + reward.column + " = " +
                                 std::to_string(reward.held);
        const std::string fullSoul = "UPDATE players SET soul = 10 WHERE seq = " + std::to_string(m_seq);
        RunSql(Database(), fullSoul);
        ASSERT_EQ(1, StartStage(Seq(), 0, reward.stage).Int("ret"));
        EXPECT_EQ(-1, Result(0, reward.stage, 0, "0", "0").Int("cR_Type")) << "a lost battle";
        EXPECT_EQ(0, QueryInt(Database(), held));
        for (const bool first : {true, false}) {
            RunSql(Database(), fullSoul);
            ASSERT_EQ(1, StartStage(Seq(), 0, reward.stage).Int("ret"));
            const ScriptReply cleared = Result(0, reward.stage, 1, "0", "0");
            ASSERT_EQ(1, cleared.Int("bySuccess")) << cleared.body;
            EXPECT_EQ(first ? reward.kind : -1, cleared.Int("cR_Type"));
            EXPECT_EQ(first ? reward.index : 0, cleared.Int("shR_Index"));
            EXPECT_EQ(1, QueryInt(Database(), held));
            if (std::string(reward.table) == "armies") {
                EXPECT_EQ(1, cleared.Int("nArmyBit") >> reward.held & 1);
            }
        }
    }
}

} // namespace
