// The game's log-ins against the world: a log-in is kept in the database, only as the hash
// of its token, so a restart keeps it; it ends a day after its last use, and a request on an
// ended log-in asks the game to log in again. A guest's id, which logs in as it, never
// reaches another player: friend pages and co-op lists show it by its number.

#include "tools/local_world/store/LoginSessions.h"

#include "port/core/Clock.h"
#include "port/crypto/Sha256.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/SampleAccounts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using localworld::LoginSessions;
using localworld::SampleAccounts;
using localworld::ScriptRefusal;
using localworldtest::LocalWorld;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;

constexpr const char* kEmail = "guest-0001";
constexpr double kStart = 1700000000.0;

class LoginSessionsTest : public LocalWorld {
  protected:
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    // The world's real clock stands at `seconds` after kStart.
    void ClockAt(double seconds)
    {
        m_now = kStart + seconds;
        port::Clock::SetRealTimeSource([this] { return m_now.load(); });
    }

    std::atomic<double> m_now{kStart};
};

TEST_F(LoginSessionsTest, ALogInOutlivesARestartAndIsKeptOnlyAsItsHash)
{
    const ScriptReply login = Login(kEmail);
    const int seq = login.Int("nSeq");
    ASSERT_EQ(64u, login.login.size()) << "32 random bytes";
    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;

    EXPECT_EQ(1, CallWithLogin("player_data_req.php", "?seq=" + std::to_string(seq), login.login).Int("bySuccess"));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM logins WHERE token_hash = '" + login.login + "'"));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM logins WHERE token_hash = '" +
                                          port::Sha256::LowerHex(login.login) + "' AND seq = " + std::to_string(seq)));
    EXPECT_NE(login.login, Login(kEmail).login) << "each log-in has its own token";
}

// A log-in lasts a day from its last use, on either side of its end, also across a restart;
// a use is noted at most once a minute.
TEST_F(LoginSessionsTest, ALogInEndsADayAfterItsLastUse)
{
    constexpr double kDay = LoginSessions::kLifetimeSeconds;
    const struct {
        const char* what;
        std::vector<double> uses;
        bool restart;
        bool accepted;
    } cases[] = {
        {"a second before its end", {kDay - 1}, false, true},
        {"at its end", {kDay}, false, false},
        {"a use moves its end", {kDay - 1, 2 * kDay - 2}, false, true},
        {"the end after a use", {kDay - 1, 2 * kDay - 1}, false, false},
        {"a restart keeps the end", {kDay}, true, false},
        {"a restart keeps the log-in", {kDay - 1}, true, true},
        {"a use within a minute of the noted one moves nothing", {59, kDay}, false, false},
        {"a use a minute after the noted one moves the end", {60, kDay}, false, true},
    };
    for (const auto& c : cases) {
        ClockAt(0);
        const ScriptReply login = Login(kEmail);
        const std::string query = "?seq=" + std::to_string(login.Int("nSeq"));
        if (c.restart) {
            m_world.reset();
            m_world = Start(Folder());
            ASSERT_NE(nullptr, m_world) << m_error;
        }
        ScriptReply reply;
        for (double use : c.uses) {
            ClockAt(use);
            reply = CallWithLogin("player_data_req.php", query, login.login);
        }
        EXPECT_EQ(c.accepted ? 1 : 0, reply.Int("bySuccess")) << c.what;
        EXPECT_EQ(c.accepted ? "" : ScriptRefusal::kLoginEnded, reply.Text("szMessage")) << c.what;
    }
    ClockAt(3 * kDay);
    Login("guest-later");
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM logins")) << "a log-in forgets the ended ones";
}

// Two guests who are friends, and the first account's sample friend, whose e-mail is the id
// its social network knows it by.
class GuestIds : public LocalWorld {
  protected:
    void SetUp() override
    {
        LocalWorld::SetUp();
        m_ann = Login("guest-ann").Int("nSeq");
        m_bob = Login("guest-bob").Int("nSeq");
        m_friend = SampleFriendSeq();
        RunSql(Database(), "INSERT INTO friends VALUES (" + Seq(m_bob) + ", " + Seq(m_ann) + "), (" + Seq(m_bob) +
                               ", " + Seq(m_friend) + ")");
    }

    static std::string Seq(int seq) { return std::to_string(seq); }
    std::string Bob() const { return "?seq=" + Seq(m_bob) + "&email=guest-bob"; }
    std::string FriendPageEmails() const
    {
        std::string emails;
        for (const auto& row : Call("friends_request.php", Bob() + "&frndseqstart=0").Rows(nullptr))
            emails += row.at("szemail") + " ";
        return emails;
    }

    int m_ann = 0;
    int m_bob = 0;
    int m_friend = 0;
};

// The friend page shows a guest friend by number and the sample friend by e-mail; the
// number also takes the friend off the list.
TEST_F(GuestIds, TheFriendPageShowsAGuestByItsNumber)
{
    const std::string ann = "guest-" + Seq(m_ann);
    EXPECT_EQ(ann + " " + SampleAccounts::kFriendEmail + " ", FriendPageEmails());
    Call("friends_sync.php", Bob() + "&delfriendlist=guest-ann&addfriendlist=");
    EXPECT_EQ(ann + " " + SampleAccounts::kFriendEmail + " ", FriendPageEmails()) << "the e-mail names no row";
    Call("friends_sync.php", Bob() + "&delfriendlist=" + ann + "&addfriendlist=");
    EXPECT_EQ(std::string(SampleAccounts::kFriendEmail) + " ", FriendPageEmails());
}

// Ann's attack on the sample friend's co-op stage, which both joined and won: the attack
// list and the reward ranking show Ann to Bob by number, and to Ann by her own e-mail.
TEST_F(GuestIds, CoopListsShowAGuestByItsNumberToOthers)
{
    const std::string world = Seq(static_cast<int>(QueryInt(Database(), "SELECT world FROM coop_attacks")));
    const std::string stage = Seq(static_cast<int>(QueryInt(Database(), "SELECT stage FROM coop_attacks")));
    RunSql(Database(), "INSERT INTO coop_attacks (owner, world, stage, hp_max, hp_left) VALUES (" + Seq(m_ann) + ", " +
                           world + ", " + stage + ", 100, 0)");
    const std::string game = Seq(static_cast<int>(QueryInt(Database(), "SELECT MAX(game_index) FROM coop_attacks")));
    RunSql(Database(), "INSERT INTO coop_members VALUES (" + game + ", " + Seq(m_ann) + ", 60, 0, 0), (" + game + ", " +
                           Seq(m_bob) + ", 40, 0, 1)");
    const struct {
        const char* who;
        std::string credentials;
        const char* list;
        std::string shown;
    } viewers[] = {
        {"Bob", Bob(), "reward_stage", "guest-" + Seq(m_ann)},
        {"Ann", "?seq=" + Seq(m_ann) + "&email=guest-ann", "my_stage", "guest-ann"},
    };
    for (const auto& viewer : viewers) {
        const auto listed =
            Call("coop_attack_information.php", viewer.credentials + "&world=" + world + "&stage=" + stage)
                .Rows(viewer.list);
        ASSERT_EQ(1u, listed.size()) << viewer.who;
        EXPECT_EQ(viewer.shown, listed[0].at("m_email")) << viewer.who;
        const auto ranking =
            Call("coop_game_reward_complete.php", viewer.credentials + "&gameidx=" + game).Rows(nullptr);
        ASSERT_EQ(2u, ranking.size()) << viewer.who;
        EXPECT_EQ(viewer.shown, ranking[0].at("email")) << viewer.who;
    }
}

} // namespace
