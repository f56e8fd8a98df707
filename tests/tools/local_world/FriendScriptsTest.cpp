// The social hub's friend list against the world: the sync adds and drops friends by
// their e-mails (the ids their social network knows them by), the pages and the defence
// ranking list them, and another account's list is out of reach.

#include "tests/support/tables/MinimumGameData.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/store/SampleAccounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using localworld::SampleAccounts;
using localworldtest::LocalWorld;
using localworldtest::QueryInt;
using localworldtest::ScriptReply;

constexpr const char* kPlayer = "guest-ann";
const char* const kOthers[] = {"guest-bob", "guest-cid", "guest-dan"};

class FriendScripts : public LocalWorld {
  protected:
    void SetUp() override
    {
        LocalWorld::SetUp();
        ASSERT_NE(nullptr, m_world) << m_error;
        const ScriptReply login = Login(kPlayer);
        m_seq = login.Int("nSeq");
        m_login = login.login;
        for (const char* other : kOthers)
            m_others.push_back(Login(other, "Other", false).Int("nSeq"));
    }

    std::string Credentials() const { return "?seq=" + std::to_string(m_seq) + "&email=" + kPlayer; }
    ScriptReply Page(int start) const
    {
        return Call("friends_request.php", Credentials() + "&frndseqstart=" + std::to_string(start));
    }
    std::vector<std::string> PageNames(int start) const
    {
        std::vector<std::string> names;
        for (const auto& row : Page(start).Rows(nullptr))
            names.push_back(row.at("szemail"));
        return names;
    }

    int m_seq = 0;
    std::string m_login;
    std::vector<int> m_others;
};

// Unknown names and the player's own are passed over; the reply carries the added
// friends' records, new players holding army units 0 and 1 at level 1.
TEST_F(FriendScripts, SyncAddsAndDropsFriendsThePagesList)
{
    const ScriptReply added = Call("friends_sync.php", Credentials() + "&delfriendlist=&addfriendlist=guest-bob." +
                                                           kPlayer + ".nobody.guest-cid.guest-dan");
    const auto rows = added.Rows(nullptr);
    ASSERT_EQ(3u, rows.size()) << added.body;
    EXPECT_EQ("guest-bob", rows[0].at("szemail"));
    EXPECT_EQ(std::to_string(m_others[0]), rows[0].at("nseqfriends"));
    EXPECT_EQ("1", rows[0].at("byarmy_0_level"));
    EXPECT_EQ("1", rows[0].at("byarmy_1_level"));
    EXPECT_EQ(0u, rows[0].count("byarmy_2_level"));
    EXPECT_EQ("0", rows[0].at("nexp"));
    EXPECT_EQ("1", rows[0].at("recvsoulusable"));

    const ScriptReply first = Page(0);
    EXPECT_EQ(20, first.Int("limitcnt"));
    EXPECT_EQ((std::vector<std::string>{SampleAccounts::kFriendEmail, "guest-bob", "guest-cid", "guest-dan"}),
              PageNames(0))
        << "the first account has the sample friend";
    EXPECT_EQ((std::vector<std::string>{"guest-dan"}), PageNames(m_others[1])) << "the page after cid's number";
    EXPECT_TRUE(PageNames(m_others[2]).empty()) << "the last page is empty";

    const ScriptReply synced =
        Call("friends_sync.php", Credentials() + "&delfriendlist=guest-bob.guest-dan&addfriendlist=");
    EXPECT_TRUE(synced.Rows(nullptr).empty());
    EXPECT_EQ((std::vector<std::string>{SampleAccounts::kFriendEmail, "guest-cid"}), PageNames(0));
    EXPECT_EQ(2, QueryInt(Database(), "SELECT COUNT(*) FROM friends WHERE seq = " + std::to_string(m_seq)));
}

// The defence ranking names the sample tables' defence stage and ranks the player and every
// friend (the first account's sample friend among them) at the grade of no result, with the
// week's remaining seconds.
TEST_F(FriendScripts, TheDefenceRankingListsThePlayerAndEveryFriend)
{
    ASSERT_EQ(2u, Call("friends_sync.php", Credentials() + "&addfriendlist=guest-bob.guest-dan").Rows(nullptr).size());
    const ScriptReply rank = Call("defense_rank.php", Credentials());
    ASSERT_NE(nullptr, rank.Server()) << rank.status;
    EXPECT_EQ(1000, rank.Int("blue"));
    EXPECT_EQ(100, rank.Int("leaf"));
    EXPECT_EQ(10, rank.Int("soul"));
    EXPECT_EQ(testsupport::MinimumGameData::kDefenceWorld, rank.Int("mapworld"));
    EXPECT_EQ(testsupport::MinimumGameData::kDefenceStage, rank.Int("mapstage"));
    EXPECT_EQ(1, rank.Int("needsoul"));
    EXPECT_GT(rank.Int("time"), 0);
    EXPECT_LE(rank.Int("time"), 7 * 24 * 3600);
    EXPECT_EQ(100, rank.Int("mygrade"));
    std::vector<std::string> ranked;
    for (const auto& row : rank.Rows(nullptr)) {
        ranked.push_back(row.at("seq"));
        EXPECT_EQ("100", row.at("grade"));
        EXPECT_EQ("1", row.at("gamelv"));
        EXPECT_EQ("0", row.at("score"));
    }
    const std::string sampleFriend = std::to_string(SampleFriendSeq());
    EXPECT_EQ((std::vector<std::string>{sampleFriend, std::to_string(m_others[0]), std::to_string(m_others[2])}),
              ranked);
}

// With the player's log-in, another player's number, alone or with the player's e-mail,
// neither reads nor changes that player's friends.
TEST_F(FriendScripts, AnotherAccountsFriendsAreOutOfReach)
{
    const std::string bob = "?seq=" + std::to_string(m_others[0]);
    ASSERT_EQ(1u, Call("friends_sync.php", bob + "&email=guest-bob&addfriendlist=guest-cid").Rows(nullptr).size());
    for (const std::string& credentials : {bob, bob + "&email=" + kPlayer}) {
        const struct {
            const char* script;
            std::string values;
        } calls[] = {
            {"friends_request.php", "&frndseqstart=0"},
            {"friends_sync.php", "&delfriendlist=guest-cid&addfriendlist=guest-dan"},
            {"defense_rank.php", ""},
        };
        for (const auto& call : calls) {
            const ScriptReply reply = CallWithLogin(call.script, credentials + call.values, m_login);
            ASSERT_NE(nullptr, reply.Server()) << call.script << " " << reply.status;
            EXPECT_EQ(0, reply.Int("ret")) << call.script << " " << credentials;
            EXPECT_TRUE(reply.Rows(nullptr).empty()) << call.script << " " << credentials;
            EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("blue")) << call.script << " " << credentials;
        }
    }
    const std::string bobRows = " FROM friends WHERE seq = " + std::to_string(m_others[0]);
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*)" + bobRows));
    EXPECT_EQ(m_others[1], QueryInt(Database(), "SELECT friend" + bobRows));
}

} // namespace
