// The smaller scripts of a battle and the lobby against the world: revivals, the review
// reward, the credits' mini game, the event information, the withdrawal cancel and the
// cross-promotion report.

#include "game/foundation/requests/RequestCipher.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/scripts/AppReviewScript.h"
#include "tools/local_world/scripts/CreditMiniGameScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using localworld::AppReviewScript;
using localworld::CreditMiniGameScript;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

class LobbyScripts : public SignedInWorld {
  protected:
    std::string Own() const { return Seq() + "&email=" + kEmail; }
};

// The sample stages cost no leaf to revive in: a revival or the pet form goes through with
// the player's currencies; another kind or a stage the tables lack is refused.
TEST_F(LobbyScripts, RevivalsAnswerWithThePlayersCurrencies)
{
    const struct {
        const char* what;
        std::string values;
        int ret;
    } revivals[] = {
        {"a revival", "&world=0&stage=1&alivetype=0", 1},
        {"the pet form", "&world=1&stage=2&alivetype=1", 1},
        {"another kind", "&world=0&stage=1&alivetype=2", 0},
        {"no kind", "&world=0&stage=1", 0},
        {"a stage the tables lack", "&world=0&stage=99&alivetype=0", 0},
    };
    for (const auto& revival : revivals) {
        const ScriptReply reply = Call("heroalivepacket.php", Own() + revival.values);
        ASSERT_NE(nullptr, reply.Server()) << revival.what << " " << reply.status;
        EXPECT_EQ(revival.ret, reply.Int("ret")) << revival.what;
        if (revival.ret == 1) {
            EXPECT_EQ("", reply.Text("retmsg")) << revival.what;
            EXPECT_EQ(100, reply.Int("leaf")) << revival.what;
            EXPECT_EQ(1000, reply.Int("blue")) << revival.what;
        } else {
            EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("leaf")) << revival.what;
        }
    }
    EXPECT_EQ(100, PlayerData(m_seq).Int("nLeaf"));
}

// The review is rewarded once with the review message, its leaf kept with the player.
TEST_F(LobbyScripts, TheReviewIsRewardedOnce)
{
    const int rewarded = 100 + static_cast<int>(AppReviewScript::kRewardLeaf);
    const ScriptReply first = Call("appreview.php", Own());
    ASSERT_NE(nullptr, first.Server()) << first.status;
    EXPECT_EQ(1, first.Int("ret"));
    EXPECT_EQ("serv_msg_009", first.Text("retmsg"));
    EXPECT_EQ(rewarded, first.Int("leaf"));
    EXPECT_EQ(1000, first.Int("blue"));
    const ScriptReply again = Call("appreview.php", Own());
    EXPECT_EQ(0, again.Int("ret"));
    EXPECT_EQ(nullptr, again.Server()->FirstChildElement("leaf"));
    EXPECT_EQ(rewarded, PlayerData(m_seq).Int("nLeaf"));
}

// Each play adds its score to the blue and counts, up to the last play; an unsound score
// changes nothing.
TEST_F(LobbyScripts, TheCreditsMiniGamePaysItsScoreForEachPlayLeft)
{
    const struct {
        const char* what;
        std::string score;
        int success;
        int plays;
        int blue;
    } plays[] = {
        {"a negative score", "-5", 0, 0, 1000},
        {"a score past 32 bits", "2147483648", 0, 0, 1000},
        {"no score", "", 0, 0, 1000},
        {"the first play", "12", 1, 1, 1012},
        {"a play of no score", "0", 1, 2, 1012},
        {"the last play", "30", 1, 3, 1042},
        {"a play past the last", "30", 0, 3, 1042},
    };
    static_assert(CreditMiniGameScript::kMaxPlays == 3, "the table plays three times");
    for (const auto& play : plays) {
        const ScriptReply reply = Call("credit_mini_game.php", Seq() + "&nBonusBlue=" + play.score);
        ASSERT_NE(nullptr, reply.Server()) << play.what << " " << reply.status;
        EXPECT_EQ(play.success, reply.Int("bySuccess")) << play.what;
        if (play.success == 1) {
            EXPECT_EQ(3, reply.Int("nMaxPlayCount")) << play.what;
            EXPECT_EQ(play.plays, reply.Int("nUserPlayCount")) << play.what;
            EXPECT_EQ(play.blue, reply.Int("nBlue")) << play.what;
            EXPECT_EQ(100, reply.Int("nLeaf")) << play.what;
        }
        const ScriptReply data = PlayerData(m_seq);
        EXPECT_EQ(play.plays, data.Int("byUserMiniGamePlay")) << play.what;
        EXPECT_EQ(3, data.Int("byMaxMiniGamePlay")) << play.what;
        EXPECT_EQ(play.blue, data.Int("nBlue")) << play.what;
    }
}

// The event information carries the player data; the cross-promotion report is taken with
// nothing to promote; the withdrawal cancel names the account by its e-mail alone.
TEST_F(LobbyScripts, EventInformationCrossPromotionAndWithdrawalCancel)
{
    const ScriptReply event = Call("event_info.php", Seq() + "&type=0");
    ASSERT_NE(nullptr, event.Server()) << event.status;
    EXPECT_EQ(1, event.Int("bySuccess"));
    EXPECT_EQ(1000, event.Int("nBlue"));
    EXPECT_EQ(PlayerData(m_seq).Rows("stageinfo"), event.Rows("stageinfo"));

    const ScriptReply promotion = Call("crosspromotion_exp.php", Own() + "&type=1");
    ASSERT_NE(nullptr, promotion.Server()) << promotion.status;
    EXPECT_EQ(1, promotion.Int("ret"));
    EXPECT_EQ(nullptr, promotion.Server()->FirstChildElement("data"));

    const struct {
        const char* what;
        std::string query;
        int ret;
        const char* message;
    } cancels[] = {
        {"the player's e-mail", std::string("?seq=-1&email=") + kEmail, 1, ""},
        {"an e-mail the world lacks", "?seq=-1&email=nobody", 0, "serv_msg_000"},
        {"no e-mail", "?seq=-1&email=", 0, "serv_msg_000"},
    };
    for (const auto& cancel : cancels) {
        const ScriptReply reply = Call("withdrawcancel.php", cancel.query);
        ASSERT_NE(nullptr, reply.Server()) << cancel.what << " " << reply.status;
        EXPECT_EQ(cancel.ret, reply.Int("ret")) << cancel.what;
        EXPECT_EQ(cancel.message, reply.Text("retmsg")) << cancel.what;
    }
}

} // namespace
