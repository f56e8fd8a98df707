// The social hub's post box against the world: a present lands in the friend's post box (the
// sample friend of the world's first account), receiving it brings the soul, and no request
// reaches another account's posts.

#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/store/SampleAccounts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using localworldtest::LocalWorld;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;

// Sends presents between two accounts of a world and checks the replies against the database rows
// they leave. The fixture logs the sender in, looks up the sample friend and opens a log-in for
// it, so the tests can ask in either name. A present becomes a row in the receiver's posts; the
// list script gives that row's "idx", and the receive script takes the "idx", removes the row and
// adds the soul. Tests set a player's soul in the database before receiving, so the expected sums
// are fixed.
constexpr const char* kSender = "guest-ann";
constexpr const char* kFriend = localworld::SampleAccounts::kFriendEmail;
// The "type" a listed post carries. It is neither the "type=0" a present is sent with nor an
// amount: each present received adds one soul.
constexpr int kSoulPresent = 10;

class PostBoxScripts : public LocalWorld {
  protected:
    void SetUp() override
    {
        LocalWorld::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the world
        // without checking it again.
        ASSERT_NE(nullptr, m_world) << m_error;
        // The nickname matters: the friend's post list shows it as the present's "msg".
        const ScriptReply sender = Login(kSender, "Ann");
        m_sender = sender.Int("nSeq");
        m_senderLogin = sender.login;
        m_friend = SampleFriendSeq();
        ASSERT_GT(m_friend, 0);
        // The friend never goes through Login as the sender does, yet the tests list and receive
        // posts in its name, so its log-in is opened here.
        OpenLoginInTheStore(m_friend, kFriend);
        ASSERT_GT(m_sender, 0);
    }

    // Starts the query with "?", so callers append further parameters with "&". The e-mail goes in
    // unescaped and must hold only characters a query allows.
    static std::string Credentials(int seq, const std::string& email)
    {
        return "?seq=" + std::to_string(seq) + "&email=" + email;
    }
    ScriptReply Present(int from, const std::string& email, int to) const
    {
        return Call("social_soul_present.php",
                    Credentials(from, email) + "&friendsseq=" + std::to_string(to) + "&type=0");
    }
    ScriptReply Posts(int seq, const std::string& email) const
    {
        return Call("social_soul_post.php", Credentials(seq, email));
    }
    // `idx` is text as the post list gives it, or "-1" for every post waiting in the box.
    ScriptReply Receive(int seq, const std::string& email, const std::string& idx) const
    {
        return Call("social_soul_post_recv.php", Credentials(seq, email) + "&idx=" + idx);
    }
    // Counts the rows in the database, so a check does not depend on what the scripts report.
    int64_t PostCount(int seq) const
    {
        return QueryInt(Database(), "SELECT COUNT(*) FROM posts WHERE seq = " + std::to_string(seq));
    }

    int m_sender = 0;
    std::string m_senderLogin;
    int m_friend = 0;
};

// Soul one below the maximum: the first present fills it, the second becomes bonus soul.
TEST_F(PostBoxScripts, APresentWaitsInTheFriendsPostBoxUntilReceived)
{
    for (int i = 0; i < 2; ++i) {
        // A present answers "ret" 0 when it went out, while a receive answers 1 on success.
        const ScriptReply sent = Present(m_sender, kSender, m_friend);
        ASSERT_EQ(0, sent.Int("ret"));
        const TiXmlElement* points = sent.Server()->FirstChildElement("socialpoint");
        ASSERT_NE(nullptr, points) << "the points that tell the game the present went out";
        // A missing element compares as empty text, so it fails the check instead of dereferencing
        // null.
        for (const char* value : {"mypoint", "maxpoint", "todaypoint", "maxtodaypoint"})
            EXPECT_STREQ("0", points->FirstChildElement(value) ? points->FirstChildElement(value)->GetText() : "")
                << value;
    }
    const ScriptReply list = Posts(m_friend, kFriend);
    ASSERT_NE(nullptr, list.Server()) << list.status;
    const auto rows = list.Rows(nullptr);
    ASSERT_EQ(2u, rows.size());
    for (const auto& row : rows) {
        EXPECT_EQ(std::to_string(m_sender), row.at("seq"));
        EXPECT_EQ(std::to_string(kSoulPresent), row.at("type"));
        EXPECT_EQ("Ann", row.at("msg"));
    }
    EXPECT_EQ(1u, Posts(m_sender, kSender).Rows(nullptr).size())
        << "the sender's own box holds the sample friend's present alone";

    // Maximum and bonus are set too, so the sums are certain: the first receive gives 9 + 1 = 10
    // with bonus 0, the second leaves 10 and gives bonus 0 + 1 = 1.
    RunSql(Database(),
           "UPDATE players SET soul = 9, soul_max = 10, soul_bonus = 0 WHERE seq = " + std::to_string(m_friend));
    const ScriptReply one = Receive(m_friend, kFriend, rows[0].at("idx"));
    ASSERT_EQ(1, one.Int("ret")) << one.status;
    EXPECT_EQ(rows[0].at("idx"), one.Text("idx"));
    EXPECT_EQ(10, one.Int("mysoul"));
    EXPECT_EQ(0, one.Int("mysoulbonus"));
    EXPECT_EQ(1000, one.Int("blue"));
    EXPECT_EQ(100, one.Int("leaf"));
    EXPECT_EQ(1, PostCount(m_friend));

    // One of the two posts is already gone, so "-1" takes just the one left.
    const ScriptReply all = Receive(m_friend, kFriend, "-1");
    ASSERT_EQ(1, all.Int("ret"));
    EXPECT_EQ(10, all.Int("mysoul"));
    EXPECT_EQ(1, all.Int("mysoulbonus"));
    EXPECT_EQ(0, PostCount(m_friend));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT soul_bonus FROM players WHERE seq = " + std::to_string(m_friend)));

    // The list was read before any receive, so this "idx" names a post that no longer exists.
    const ScriptReply again = Receive(m_friend, kFriend, rows[0].at("idx"));
    EXPECT_EQ(0, again.Int("ret")) << "a post is received once";
    EXPECT_EQ("serv_msg_000", again.Text("msg"));
    EXPECT_EQ(0, Receive(m_friend, kFriend, "-1").Int("ret")) << "an empty box";
}

// A new account's post box starts with one soul present from the sample friend, the world's
// first account's and a later one's alike, which the player data counts; receiving it brings
// the soul.
TEST_F(PostBoxScripts, ANewAccountsBoxHoldsTheSampleFriendsSoulPresent)
{
    const int later = Login("guest-later").Int("nSeq");
    ASSERT_GT(later, 0);
    // The first element spells out the pair type, from which the braced second one is converted.
    for (const auto& [seq, email] : {std::pair<int, std::string>(m_sender, kSender), {later, "guest-later"}}) {
        SCOPED_TRACE(email);
        const auto rows = Posts(seq, email).Rows(nullptr);
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ(std::to_string(m_friend), rows[0].at("seq"));
        EXPECT_EQ(std::to_string(kSoulPresent), rows[0].at("type"));
        EXPECT_EQ(localworld::SampleAccounts::kFriendNickname, rows[0].at("msg"));
    }
    EXPECT_EQ(0, PostCount(m_friend)) << "the sample friend sends itself none";
    EXPECT_EQ(1, PlayerData(later).Int("wSoulPost")) << "the lobby's count of waiting posts";
    // Leaves room for the present, which would become bonus soul if the soul were full.
    RunSql(Database(), "UPDATE players SET soul = 9 WHERE seq = " + std::to_string(later));
    const ScriptReply all = Receive(later, "guest-later", "-1");
    ASSERT_EQ(1, all.Int("ret"));
    EXPECT_EQ(10, all.Int("mysoul"));
    EXPECT_EQ(0, PostCount(later));
    EXPECT_EQ(0, PlayerData(later).Int("wSoulPost"));
}

// The sender's log-in reaches nothing of another player: the friend's number, alone or with
// the sender's e-mail, is refused and changes nothing; a present to oneself or to no account
// is refused.
TEST_F(PostBoxScripts, NoRequestReachesAnotherAccountsPosts)
{
    // Puts one post in the friend's box, so the receives below are refused for who asks and not
    // because there is nothing to take.
    ASSERT_EQ(0, Present(m_sender, kSender, m_friend).Int("ret"));
    const std::string friendPost = Posts(m_friend, kFriend).Rows(nullptr).at(0).at("idx");
    const std::string friendSeq = "?seq=" + std::to_string(m_friend);
    // The queries name the friend with no e-mail or the sender's, then the sender itself with the
    // friend's post, with itself as receiver, and with a number no account has.
    const struct {
        const char* script;
        std::string query;
    } refused[] = {
        {"social_soul_post.php", friendSeq},
        {"social_soul_post.php", friendSeq + "&email=" + kSender},
        {"social_soul_post_recv.php", friendSeq + "&idx=" + friendPost},
        {"social_soul_post_recv.php", friendSeq + "&email=" + kSender + "&idx=-1"},
        {"social_soul_post_recv.php", Credentials(m_sender, kSender) + "&idx=" + friendPost},
        {"social_soul_present.php", friendSeq + "&email=" + kSender + "&friendsseq=" + std::to_string(m_sender)},
        {"social_soul_present.php", Credentials(m_sender, kSender) + "&friendsseq=" + std::to_string(m_sender)},
        {"social_soul_present.php", Credentials(m_sender, kSender) + "&friendsseq=" + std::to_string(m_friend + 9)},
    };
    for (const auto& call : refused) {
        // The log-in stays the sender's whichever player the query names.
        const ScriptReply reply = CallWithLogin(call.script, call.query, m_senderLogin);
        ASSERT_NE(nullptr, reply.Server()) << call.script << " " << reply.status;
        EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("data")) << call.script << " " << call.query;
        // Refusal is the opposite of each script's success value: 1 for a present, 0 for the list
        // and the receive.
        EXPECT_EQ(std::string(call.script) == "social_soul_present.php" ? 1 : 0, reply.Int("ret"))
            << call.script << " " << call.query;
    }
    // The same counts as before the loop, so no refused call added or removed a post.
    EXPECT_EQ(1, PostCount(m_friend));
    EXPECT_EQ(1, PostCount(m_sender)) << "the sample friend's present alone";
    EXPECT_EQ(10, QueryInt(Database(), "SELECT soul FROM players WHERE seq = " + std::to_string(m_friend)));
}

} // namespace
