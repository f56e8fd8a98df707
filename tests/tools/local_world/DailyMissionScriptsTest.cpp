// The daily missions against the world: the sample game's board, each slot's and line's
// reward taken once a day, and another account's board out of reach.

#include "game/foundation/requests/RequestCipher.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using localworldtest::QueryInt;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

// Claims the rewards of a player's daily board and checks each answer against the player's stored
// amounts. Credentials builds the start of every query string, Slot and Line append a claim to the
// signed-in player's own, and Column pulls one field out of a reply's rows for comparing a whole
// list. In these scripts ret 0 means done and 1 means refused. Claims add up within a test, so
// later expectations depend on the earlier calls and their order.
class DailyMissionScripts : public SignedInWorld {
  protected:
    std::string Credentials(int seq, const std::string& email) const
    {
        // Starts with the question mark, so whatever a caller appends must begin with an
        // ampersand.
        return "?seq=" + std::to_string(seq) + "&email=" + email + "&lv=1&times=0&completebit=0";
    }
    std::string Own() const { return Credentials(m_seq, kEmail); }
    ScriptReply Slot(int slot, int mission) const
    {
        // Slot and mission are passed separately so that a test can also send a pair that does not
        // belong together.
        return Call("oneday_rewardslot.php",
                    Own() + "&slotidx=" + std::to_string(slot) + "&missionidx=" + std::to_string(mission));
    }
    ScriptReply Line(int line, int reward) const
    {
        return Call("oneday_rewardline.php",
                    Own() + "&bingoidx=" + std::to_string(line) + "&rewardidx=" + std::to_string(reward));
    }
    static std::vector<std::string> Column(const ScriptReply& reply, const char* list, const char* field)
    {
        // Keeps the order of the reply's rows, so comparing the result checks the order of the
        // list as well as its contents.
        std::vector<std::string> values;
        for (const auto& row : reply.Rows(list))
            values.push_back(row.at(field));
        return values;
    }
};

// The board of missions 101 to 109 and line rewards 1 to 4; slots 0 to 2 bring 10 blue,
// 20 leaf and 30 bonus soul, line 3 400 uses of skill 0, each once.
TEST_F(DailyMissionScripts, EachRewardOfTheDaysBoardIsTakenOnce)
{
    const ScriptReply board = Call("oneday_mission.php", Own());
    ASSERT_EQ(0, board.Int("ret")) << board.status;
    EXPECT_GT(board.Int("daynum"), 0);
    EXPECT_EQ(0, board.Int("slotbit"));
    EXPECT_EQ((std::vector<std::string>{"101", "102", "103", "104", "105", "106", "107", "108", "109"}),
              Column(board, "mission", "missionidx"));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), Column(board, "bingo", "bingoidx"));

    // The player starts with 1000 blue, so 10 more make 1010; slot 0 sets bit 0, which makes
    // slotbit 1.
    const ScriptReply blue = Slot(0, 101);
    ASSERT_EQ(0, blue.Int("ret"));
    EXPECT_EQ(1010, blue.Int("blue"));
    EXPECT_EQ(1, blue.Int("slotbit"));
    EXPECT_EQ(0, blue.Int("slotidx"));
    EXPECT_EQ(101, blue.Int("missionidx"));
    EXPECT_EQ(120, Slot(1, 102).Int("leaf"));
    // Bonus soul is counted apart from soul: soulbonus becomes 30 while soul stays at 10. With
    // slots 0, 1 and 2 taken, slotbit is 1 + 2 + 4 = 7.
    const ScriptReply soul = Slot(2, 103);
    EXPECT_EQ(30, soul.Int("soulbonus"));
    EXPECT_EQ(10, soul.Int("soul"));
    EXPECT_EQ(7, soul.Int("slotbit"));
    const ScriptReply skill = Line(3, 4);
    ASSERT_EQ(0, skill.Int("ret"));
    EXPECT_EQ(3, skill.Int("bingoidx"));
    EXPECT_EQ(4, skill.Int("rewardidx"));
    EXPECT_EQ(1010, skill.Int("blue"));
    // The skill starts with 5 uses, and the line's 400 make 405.
    const TiXmlElement* uses = skill.Server()->FirstChildElement("skilldata");
    ASSERT_NE(nullptr, uses);
    EXPECT_EQ(0, XmlGetChildInt(uses, "skillindex"));
    EXPECT_EQ(405, XmlGetChildInt(uses, "skillcount"));

    const struct {
        const char* what;
        ScriptReply reply;
    } refused[] = {
        {"a slot taken before", Slot(0, 101)},   {"another slot's mission", Slot(3, 105)},
        {"a slot past the board", Slot(9, 101)}, {"a line taken before", Line(3, 4)},
        {"another line's reward", Line(0, 2)},
    };
    for (const auto& call : refused) {
        EXPECT_EQ(1, call.reply.Int("ret")) << call.what;
        EXPECT_EQ("serv_msg_000", call.reply.Text("retmsg")) << call.what;
    }
    const ScriptReply later = Call("oneday_mission.php", Own());
    EXPECT_EQ(7, later.Int("slotbit"));
    EXPECT_EQ(8, later.Int("linebit"));
    // The stored amounts show that the refused repeats paid nothing on top of the first grants.
    EXPECT_EQ(1010, QueryInt(Database(), "SELECT blue FROM players WHERE seq = " + std::to_string(m_seq)));
    EXPECT_EQ(405, QueryInt(Database(),
                            "SELECT use_count FROM skills WHERE skill_index = 0 AND seq = " + std::to_string(m_seq)));
}

// The caller's log-in reaches nothing of another account's board, whether the caller sends
// its own e-mail or none.
TEST_F(DailyMissionScripts, AnotherAccountsBoardIsOutOfReach)
{
    const int other = Login("guest-victim").Int("nSeq");
    // Kept to be passed explicitly below, so that each request carries the caller's log-in while
    // its seq names the other account.
    const std::string callerLogin = Login(kEmail).login;
    for (const std::string& credentials :
         {Credentials(other, kEmail), "?seq=" + std::to_string(other) + "&lv=1&times=0&completebit=0"}) {
        // Slot 0 with mission 101 is a pair the owner of a board is paid for, so a mismatched pair
        // cannot be what gets it refused here.
        const struct {
            const char* script;
            const char* values;
        } calls[] = {
            {"oneday_mission.php", ""},
            {"oneday_rewardslot.php", "&slotidx=0&missionidx=101"},
            {"oneday_rewardline.php", "&bingoidx=0&rewardidx=1"},
        };
        for (const auto& call : calls) {
            const ScriptReply reply = CallWithLogin(call.script, credentials + call.values, callerLogin);
            ASSERT_NE(nullptr, reply.Server()) << call.script << " " << reply.status;
            EXPECT_EQ(1, reply.Int("ret")) << call.script << " " << credentials;
            EXPECT_TRUE(reply.Rows("mission").empty()) << call.script;
        }
    }
    // Counts the whole table, so a row stored for either account would fail the test.
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM daily"));
    EXPECT_EQ(1000, QueryInt(Database(), "SELECT blue FROM players WHERE seq = " + std::to_string(other)));
}

} // namespace
