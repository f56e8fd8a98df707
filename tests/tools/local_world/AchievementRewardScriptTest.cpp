// Achievement rewards against the world: an achievement the game reports completed pays its
// sample reward once, the world keeps which rewards were taken and hands them back with the
// player data, and the request reaches no other account than the one its e-mail names.

#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/scripts/ScriptRefusal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using localworld::ScriptRefusal;
using localworldtest::QueryInt;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

class AchievementRewardScript : public SignedInWorld {
  protected:
    // The account is named by e-mail alone, with password and user id left empty. Values go into
    // the query as they are, which lets the cases send malformed ids and masks.
    ScriptReply Claim(const std::string& email, const std::string& id, const std::string& mask) const
    {
        return Call("achievement_reward.php",
                    "?useremail=" + email + "&userpass=&userid=&achievmentid=" + id + "&bitmask=" + mask);
    }
    // Reads the players table directly, so a reply cannot hide a balance that was not saved.
    int64_t Stored(const std::string& column, int seq) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM players WHERE seq = " + std::to_string(seq));
    }
};

// The sample achievements 0 to 2 each pay 100 blue; the player starts with 1000 blue.
TEST_F(AchievementRewardScript, ACompletedAchievementPaysItsRewardOnce)
{
    const testsupport::AchievementFileRow row = testsupport::MinimumGameData::AchievementRows().at(1);
    // The expected balances add the reward to blue, which holds just for this reward kind.
    ASSERT_EQ(0, row.rewardKind);
    const int reward = row.rewardAmount;
    // The cases run in order on one player and build on each other. Bit `id` of the mask marks
    // that achievement completed: for id 1, mask 5 (binary 101) lacks the bit and mask 2 has it.
    // Mask 7 has it as well, but by then the reward is taken. The mask -4 would have bit 2 set if
    // it were wrapped to unsigned, so its refusal shows that the sign itself is rejected.
    const struct {
        const char* what;
        std::string email;
        std::string id;
        std::string mask;
        int ret;
        int blueAfter;
    } claims[] = {
        {"not completed", kEmail, "1", "5", 0, 1000},
        {"completed", kEmail, "1", "2", 1, 1000 + reward},
        {"already rewarded", kEmail, "1", "7", 0, 1000 + reward},
        {"another one with every bit", kEmail, "0", "18446744073709551615", 1, 1000 + 2 * reward},
        {"no such achievement", kEmail, "40", "18446744073709551615", 0, 1000 + 2 * reward},
        {"a negative id", kEmail, "-1", "7", 0, 1000 + 2 * reward},
        {"a mask past 64 bits", kEmail, "2", "18446744073709551616", 0, 1000 + 2 * reward},
        {"a signed mask", kEmail, "2", "-4", 0, 1000 + 2 * reward},
        {"no mask", kEmail, "2", "", 0, 1000 + 2 * reward},
        {"another e-mail than the log-in's", "guest-nobody", "2", "4", 0, 1000 + 2 * reward},
    };
    for (const auto& claim : claims) {
        const ScriptReply reply = Claim(claim.email, claim.id, claim.mask);
        ASSERT_NE(nullptr, reply.Server()) << claim.what;
        EXPECT_EQ(claim.ret, reply.Int("ret")) << claim.what;
        // The id is parsed only for paid claims, and leaf must stay at 100 because the reward is
        // blue.
        if (claim.ret == 1) {
            EXPECT_EQ(std::stoi(claim.id), reply.Int("achievment_idx")) << claim.what;
            EXPECT_EQ(claim.blueAfter, reply.Int("myblue")) << claim.what;
            EXPECT_EQ(100, reply.Int("myleaf")) << claim.what;
        } else {
            EXPECT_EQ(claim.email == kEmail ? ScriptRefusal::kRequestFailed : ScriptRefusal::kLoginEnded,
                      reply.Text("retmsg"))
                << claim.what;
        }
        // Checked after refusals too, so a claim that fails must leave the balance of the case
        // before it.
        EXPECT_EQ(claim.blueAfter, Stored("blue", m_seq)) << claim.what;
    }
    const ScriptReply data = PlayerData(m_seq);
    // Bits 0 and 1 are the two paid claims; the refused claims for achievement 2 left no bit
    // behind.
    EXPECT_EQ(0x3, data.Int("i64AchievementReward"));
    // All 64 bits set read as -1 in a signed number, hence the comparison as text.
    EXPECT_EQ("-1", data.Text("i64AchievementFinished")) << "every bit the game reported";
}

TEST_F(AchievementRewardScript, AClaimPaysTheAccountItsEmailNames)
{
    // The second log-in gets its own player row, while m_seq still names the fixture's player.
    const int other = Login("guest-other").Int("nSeq");
    ASSERT_EQ(1, Claim("guest-other", "0", "1").Int("ret"));
    EXPECT_EQ(1000, Stored("blue", m_seq));
    EXPECT_EQ(1000 + testsupport::MinimumGameData::AchievementRows().at(0).rewardAmount, Stored("blue", other));
    // The first player's reward bit must stay clear, or the claim below would be refused as
    // already taken.
    EXPECT_EQ(0, PlayerData(m_seq).Int("i64AchievementReward"));
    EXPECT_EQ(1, Claim(kEmail, "0", "1").Int("ret")) << "each account takes its own reward";
}

} // namespace
