// Log-ins of players with a publisher account: "cs_login.php" certifies the account's
// current user token with a publisher cookie, and "login_kakao.php" for anyone but a guest
// enters only the account made by that same publisher account. The ids replies show of
// other players log in to nothing.

#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/publisher/AccountSession.h"
#include "tools/local_world/publisher/PasswordHash.h"
#include "tools/local_world/server/LoginCookie.h"
#include "tools/local_world/store/SampleAccounts.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using localworld::SampleAccounts;
using localworldtest::LocalWorld;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;

constexpr const char* kAnn = "ann-social-id";
constexpr const char* kBob = "bob-social-id";
constexpr const char* kGuest = "guest-0001";

class PublisherPlayers : public LocalWorld {
  protected:
    void SetUp() override
    {
        LocalWorld::SetUp();
        ASSERT_NE(nullptr, m_world) << m_error;
        m_ann = Login(kAnn, "Ann", false).Int("nSeq");
        m_bob = Login(kBob, "Bob", false).Int("nSeq");
        m_guest = Login(kGuest).Int("nSeq");
        ASSERT_GT(m_ann, 0);
        ASSERT_GT(m_bob, 0);
        ASSERT_GT(m_guest, 0);
    }

    // "login_kakao.php" for `email`, with the publisher cookie of `publisherLogin` when it
    // is not empty.
    ScriptReply LoginWith(const std::string& email, bool guest, const std::string& publisherLogin) const
    {
        return CallWithLogin("login_kakao.php", LoginQuery(email, "Someone", guest), std::string(), publisherLogin);
    }

    int m_ann = 0;
    int m_bob = 0;
    int m_guest = 0;
};

// A log-in enters an account only with the proof of its owner: a publisher account's own
// certified sign-in, or for a guest's account its guest id. A refusal is the log-in's usual
// failure, with a log line that names why.
TEST_F(PublisherPlayers, AnAccountIsEnteredOnlyWithItsOwnersProof)
{
    const std::string annLogin = PublisherLogin(kAnn);
    const std::string bobLogin = PublisherLogin(kBob);
    const struct {
        const char* what;
        const char* email;
        bool guest;
        std::string publisherLogin;
        // The account entered; 0 when the log-in is refused, for `refusal`.
        int seq;
        const char* refusal;
    } cases[] = {
        {"the account's own sign-in", kAnn, false, annLogin, m_ann, nullptr},
        {"no sign-in", kAnn, false, "", 0, "no certified publisher sign-in"},
        {"another publisher account's sign-in", kAnn, false, bobLogin, 0,
         "the account is not this publisher account's"},
        {"an unknown token", kAnn, false, std::string(64, 'A'), 0, "the publisher sign-in has ended"},
        {"a game log-in's token", kAnn, false, Login(kAnn, "Ann", false).login, 0, "the publisher sign-in has ended"},
        {"its id as a guest's", kAnn, true, "", 0, "the account is not a guest's"},
        {"its id as a guest's with its sign-in", kAnn, true, annLogin, 0, "the account is not a guest's"},
        {"a guest's id", kGuest, true, "", m_guest, nullptr},
        {"a guest's id with a sign-in", kGuest, false, annLogin, 0, "the account is not this publisher account's"},
        {"the sample friend as a guest", SampleAccounts::kFriendEmail, true, "", 0, "the account is not a guest's"},
        {"the sample friend with a sign-in", SampleAccounts::kFriendEmail, false, annLogin, 0,
         "the account is not this publisher account's"},
    };
    for (const auto& c : cases) {
        const ScriptReply reply = LoginWith(c.email, c.guest, c.publisherLogin);
        EXPECT_EQ(c.seq, reply.Int("nSeq")) << c.what;
        EXPECT_EQ(c.seq > 0 ? 1 : 0, reply.Int("bySuccess")) << c.what;
        EXPECT_EQ(c.seq == 0, reply.login.empty()) << c.what;
        if (c.refusal) {
            EXPECT_EQ("serv_msg_000", reply.Text("szMessage")) << c.what;
            EXPECT_TRUE(WaitForLogged(std::string("POST /gs/login_kakao.php 200 refused: ") + c.refusal)) << c.what;
        }
    }
}

// A new id logged in with a certified sign-in becomes that publisher account's, and a
// publisher log-in, like a game log-in, is kept only as the hash of its token.
TEST_F(PublisherPlayers, ANewAccountBelongsToThePublisherAccountThatMadeIt)
{
    const std::string annLogin = PublisherLogin(kAnn);
    const ScriptReply made = LoginWith("ann-second-id", false, annLogin);
    ASSERT_EQ(1, made.Int("bySuccess"));
    EXPECT_EQ(0, made.Int("bGuest"));
    EXPECT_EQ(QueryInt(Database(), "SELECT user_number FROM publisher_players WHERE seq = " + std::to_string(m_ann)),
              QueryInt(Database(),
                       "SELECT user_number FROM publisher_players WHERE seq = " + std::to_string(made.Int("nSeq"))));
    EXPECT_EQ(0, LoginWith("ann-second-id", false, PublisherLogin(kBob)).Int("bySuccess"));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM publisher_logins WHERE token_hash = '" + annLogin + "'"));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM guests WHERE seq = " + std::to_string(made.Int("nSeq"))));
}

// A publisher account's social id (its e-mail id) makes a game account for that publisher
// account alone, also before its first log-in: a guest's log-in with it, or another
// publisher account's, is refused and makes nothing, so the owner's later log-in gets in.
TEST_F(PublisherPlayers, APublisherAccountsIdMakesNoAccountButItsOwn)
{
    constexpr const char* kCarl = "carl-social-id";
    const std::string carlLogin = PublisherLogin(kCarl);
    const struct {
        const char* what;
        bool guest;
        std::string publisherLogin;
        const char* refusal;
    } strangers[] = {
        {"a guest's log-in", true, "", "the id is a publisher account's"},
        {"another publisher account's sign-in", false, PublisherLogin(kAnn), "the id is another publisher account's"},
    };
    for (const auto& stranger : strangers) {
        const ScriptReply reply = LoginWith(kCarl, stranger.guest, stranger.publisherLogin);
        EXPECT_EQ(0, reply.Int("bySuccess")) << stranger.what;
        EXPECT_TRUE(reply.login.empty()) << stranger.what;
        EXPECT_TRUE(WaitForLogged(std::string("POST /gs/login_kakao.php 200 refused: ") + stranger.refusal))
            << stranger.what;
        EXPECT_EQ(0, QueryInt(Database(), std::string("SELECT COUNT(*) FROM accounts WHERE email = '") + kCarl + "'"))
            << stranger.what;
    }
    const ScriptReply owner = LoginWith(kCarl, false, carlLogin);
    EXPECT_EQ(1, owner.Int("bySuccess"));
    EXPECT_EQ(0, owner.Int("bGuest"));
    EXPECT_EQ(0, LoginWith(kCarl, true, "").Int("bySuccess")) << "a guest after the owner";
}

// Both log-in cookies in one "Cookie" header, as the game's transfers send them, in either
// order, with or without a space and among other cookies: each script finds the one it reads.
TEST_F(PublisherPlayers, BothLogInCookiesInOneHeaderAreEachFound)
{
    const std::string login = std::string(localworld::LoginCookie::kName) + "=" + Login(kAnn, "Ann", false).login;
    const std::string publisher = std::string(localworld::LoginCookie::kPublisherName) + "=" + PublisherLogin(kAnn);
    for (const std::string& cookies :
         {login + "; " + publisher, publisher + ";" + login, "other=1; " + publisher + "; " + login + "; last=2"}) {
        EXPECT_EQ(m_ann, CallWithCookies("login_kakao.php", LoginQuery(kAnn, "Ann", false), cookies).Int("nSeq"))
            << cookies;
        EXPECT_EQ(1, CallWithCookies("player_data_req.php", "?seq=" + std::to_string(m_ann), cookies).Int("bySuccess"))
            << cookies;
    }
}

// "cs_login.php" certifies only the account's current user token: a wrong one, another
// account's, or one an account's later sign-in replaced gets "ret" 0 and no cookie.
TEST_F(PublisherPlayers, OnlyTheCurrentUserTokenIsCertified)
{
    localworld::PublisherAccounts& accounts = m_world->Publisher().Accounts();
    const std::string password = "carl's password";
    const std::string number = accounts.Add("carl@example.test", localworld::PasswordHash::Make(password));
    const auto signIn = [&] {
        return accounts.SignInWithPassword("carl@example.test", password, std::string()).session.value();
    };
    const localworld::AccountSession replaced = signIn();
    const localworld::AccountSession current = signIn();
    const std::string bobNumber = std::to_string(
        QueryInt(Database(), "SELECT user_number FROM publisher_players WHERE seq = " + std::to_string(m_bob)));
    const struct {
        const char* what;
        std::string cn;
        std::string token;
        bool certified;
    } cases[] = {
        {"the current token", number, current.userToken, true},
        {"a replaced token", number, replaced.userToken, false},
        {"another account's number", bobNumber, current.userToken, false},
        {"no token", number, "", false},
    };
    for (const auto& c : cases) {
        const ScriptReply reply = CallWithLogin("cs_login.php", "?UserToken=" + c.token + "&CN=" + c.cn, std::string());
        EXPECT_EQ(c.certified ? 1 : 0, reply.Int("ret")) << c.what;
        EXPECT_EQ(c.certified, !reply.publisherLogin.empty()) << c.what;
    }
}

// Ann's friend page and the co-op list of her sample friend's stage show her friends: a
// publisher player, a guest and the sample friend. Not one id they show enters any of them,
// neither as a guest's id nor with Ann's own certified sign-in.
TEST_F(PublisherPlayers, TheIdsOfOtherPlayersInRepliesEnterNoneOfThem)
{
    RunSql(Database(), "INSERT INTO friends VALUES (" + std::to_string(m_ann) + ", " + std::to_string(m_bob) + "), (" +
                           std::to_string(m_ann) + ", " + std::to_string(m_guest) + ")");
    const std::string ann = "?seq=" + std::to_string(m_ann) + "&email=" + kAnn;
    std::vector<std::string> shown;
    for (const auto& row : Call("friends_request.php", ann + "&frndseqstart=0").Rows(nullptr))
        shown.push_back(row.at("szemail"));
    ASSERT_EQ(3u, shown.size());
    const std::string stage = "&world=" + std::to_string(QueryInt(Database(), "SELECT world FROM coop_attacks")) +
                              "&stage=" + std::to_string(QueryInt(Database(), "SELECT stage FROM coop_attacks"));
    for (const auto& row : Call("coop_attack_information.php", ann + stage).Rows("tm_stage"))
        shown.push_back(row.at("m_email"));
    ASSERT_GT(shown.size(), 3u) << "the sample friend's attack";
    const std::set<int> friends = {m_bob, m_guest, SampleFriendSeq()};
    const std::string annLogin = PublisherLogin(kAnn);
    for (const std::string& id : shown) {
        EXPECT_NE(kGuest, id);
        EXPECT_EQ(0u, friends.count(LoginWith(id, true, "").Int("nSeq"))) << id << " as a guest's id";
        EXPECT_EQ(0u, friends.count(LoginWith(id, false, annLogin).Int("nSeq"))) << id << " with a sign-in";
    }
}

} // namespace
