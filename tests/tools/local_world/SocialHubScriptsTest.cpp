// The social hub's rankings, VS battles, rank details, invitations and soul-present switch
// against the world, with the sample friend the world gives its first account.

#include "game/foundation/requests/RequestCipher.h"
#include "tests/support/tables/SampleCampaign.h"
#include "tests/support/tables/StageFileRow.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/store/SampleAccounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using localworld::SampleAccounts;
using localworldtest::LocalWorld;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

// Plays the social scripts as three accounts, the signed-in player, the sample friend and a
// stranger, and compares their XML replies with expected values. The fixture logs the accounts in
// and builds the query start that names the caller, to which a test appends a script's own
// parameters. Most tests walk a table of calls, and where the calls change battles, invitations or
// the present switch, a row counts on what the rows before it left behind. Where a reply cannot
// show enough, a test reads or prepares the world's database directly. The return codes differ
// between scripts: 0 refuses a battle but accepts an invitation or a soul present.
constexpr const char* kHubStranger = "guest-0002";

// The signed-in guest is the world's first account, so the sample friend comes with it; a
// second guest, the stranger, has no friend.
class SocialHubScripts : public SignedInWorld {
  protected:
    // The base set-up runs first, since the signed-in player and the friend that comes with it
    // must exist before the friend's number is looked up. A fatal check that fails here keeps the
    // test body from running, so the tests can use both numbers without checking them again.
    void SetUp() override
    {
        SignedInWorld::SetUp();
        m_friend = SampleFriendSeq();
        ASSERT_GT(m_friend, 0);
        // The tests call scripts with the friend's credentials although the friend makes no log-in
        // call, so its login is opened in the store instead.
        OpenLoginInTheStore(m_friend, SampleAccounts::kFriendEmail);
        m_stranger = Login(kHubStranger).Int("nSeq");
        ASSERT_GT(m_stranger, 0);
    }

    // The result opens the query string, so whatever a test adds must begin with an ampersand. The
    // e-mail goes in unescaped: number 3 with guest-0002 gives ?seq=3&email=guest-0002.
    static std::string Credentials(int seq, const std::string& email)
    {
        return "?seq=" + std::to_string(seq) + "&email=" + email;
    }
    // This and the two helpers below read the account numbers at the moment of the call, so they
    // are of use only after SetUp. The case tables are therefore built inside the test bodies.
    std::string Own() const { return Credentials(m_seq, kEmail); }
    std::string Stranger() const { return Credentials(m_stranger, kHubStranger); }
    std::string SampleFriend() const { return Credentials(m_friend, SampleAccounts::kFriendEmail); }

    // Both stay 0 until SetUp fills them, and SetUp accepts only numbers above 0.
    int m_friend = 0;
    int m_stranger = 0;
};

// A refused reply carries the failure element and nothing else of the script.
void ExpectRefused(const ScriptReply& reply, const char* result, const char* refused, const std::string& what)
{
    // A fatal check leaves only this helper, not the calling test. It protects the reads below
    // from a missing root element, while a caller's loop goes on to its next case.
    ASSERT_NE(nullptr, reply.Server()) << what << " " << reply.status;
    // The element is compared as text, so it must hold exactly the expected characters.
    EXPECT_EQ(refused, std::string(XmlGetChildText(reply.Server(), result))) << what;
    // These two elements belong to accepted replies: type comes back from a change of the
    // soul-present switch, world from the rank details. A refusal must not leak either.
    EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("type")) << what;
    EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("world")) << what;
}

// The VS row of the list that names `seq`: "data turn N", "enddata result N" or "" when none.
std::string VsRowOf(const ScriptReply& list, int seq)
{
    // Ended battles are searched before running ones, so an ended battle would win if both named
    // the same account. The second column is the child whose text is shown: an enddata row with
    // result 1 becomes "enddata result 1", a data row with turn 2 becomes "data turn 2".
    const struct {
        const char* kind;
        const char* shown;
    } kinds[] = {{"enddata", "result"}, {"data", "turn"}};
    for (const auto& kind : kinds) {
        for (const TiXmlElement* row = list.Server()->FirstChildElement(kind.kind); row;
             row = row->NextSiblingElement(kind.kind)) {
            // Numbers are matched as decimal text, so 12 does not match a row for 120.
            if (XmlGetChildText(row, "seq") == std::to_string(seq))
                return std::string(kind.kind) + " " + kind.shown + " " + XmlGetChildText(row, kind.shown);
        }
    }
    return "";
}

// The friend has cleared every sample stage in three-star time and lists the player back,
// a guest, by its number; only the first account gets it, also after a restart on the same
// folder.
TEST_F(SocialHubScripts, TheFirstAccountHasTheSampleFriend)
{
    const auto page = Call("friends_request.php", Own() + "&frndseqstart=0").Rows(nullptr);
    // Fatal, because the lines below index the first row.
    ASSERT_EQ(1u, page.size());
    EXPECT_EQ(SampleAccounts::kFriendEmail, page[0].at("szemail"));
    EXPECT_EQ(std::to_string(m_friend), page[0].at("nseqfriends"));
    const auto back = Call("friends_request.php", SampleFriend() + "&frndseqstart=0").Rows(nullptr);
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ("guest-" + std::to_string(m_seq), back[0].at("szemail")) << "a guest shows by its number";
    EXPECT_TRUE(Call("friends_request.php", Stranger() + "&frndseqstart=0").Rows(nullptr).empty());

    // The leading space lets this condition follow a table name directly, and the play_time query
    // below extends it with further AND terms.
    const std::string friendRows = " WHERE seq = " + std::to_string(m_friend);
    const auto sampleStages = testsupport::SampleCampaign::CampaignStageRows();
    EXPECT_EQ(static_cast<int64_t>(sampleStages.size()),
              QueryInt(Database(), "SELECT COUNT(*) FROM stages" + friendRows));
    // A minimum of 3 holds for all the friend's rows at once. Together with the count above it
    // shows that no sample stage is missing or has fewer stars.
    EXPECT_EQ(3, QueryInt(Database(), "SELECT MIN(stars) FROM stages" + friendRows));
    // The stored time is one below the stage's three-star time: a limit of 60 would be stored as
    // 59.
    EXPECT_EQ(sampleStages.front().threeStarTime - 1,
              QueryInt(Database(), "SELECT play_time FROM stages" + friendRows +
                                       " AND world = " + std::to_string(sampleStages.front().world) +
                                       " AND stage = " + std::to_string(sampleStages.front().stage)));

    // The old world is destroyed before the new one starts, so two worlds never hold the same
    // folder at once.
    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;
    // A new account after the restart is the moment at which a second sample friend could appear.
    // The two counts below show that none does.
    Login("guest-0003");
    EXPECT_EQ(1, QueryInt(Database(), std::string("SELECT COUNT(*) FROM accounts WHERE email = '") +
                                          SampleAccounts::kFriendEmail + "'"));
    // One friendship takes two rows, player to friend and friend to player. The stranger and
    // guest-0003 add none.
    EXPECT_EQ(2, QueryInt(Database(), "SELECT COUNT(*) FROM friends"));
}

// The sample friend's e-mail logging in first gets the sample friend itself, with no
// friend of its own.
TEST_F(LocalWorld, TheSampleFriendsEmailLoggingInFirstMakesItAlone)
{
    // This test uses the plain fixture, which signs nobody in, so the sample friend's e-mail
    // really is the first to log in. With the signed-in fixture the friend would already exist as
    // the player's companion.
    const ScriptReply login = Login(SampleAccounts::kFriendEmail);
    ASSERT_EQ(1, login.Int("bySuccess")) << login.status;
    EXPECT_EQ(SampleFriendSeq(), login.Int("nSeq"));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM accounts"));
    // No condition on the account is needed: the count above has shown that the friend's account
    // is the only one.
    EXPECT_EQ(static_cast<int64_t>(testsupport::SampleCampaign::CampaignStageRows().size()),
              QueryInt(Database(), "SELECT COUNT(*) FROM stages"));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM friends"));
}

// Last week's ranking: the player's currencies and soul, this week's number as the log-in
// gives it, no reward, and every friend at score 0.
TEST_F(SocialHubScripts, LastWeeksRankingListsEveryFriendAtScoreZero)
{
    // The four values differ from one another, so a reply that mixed up two of the fields would
    // fail.
    RunSql(Database(),
           "UPDATE players SET blue = 321, leaf = 12, soul = 4, soul_bonus = 2 WHERE seq = " + std::to_string(m_seq));
    // The expected week comes from the world's own log-in reply, so the test does not depend on
    // the date it runs on.
    const int week = Login(kEmail).Int("nWeekNum");
    // The player's blue is the 321 written above, while the stranger still has the 1000 a new
    // account starts with. The stranger's empty list shows that accounts who are not friends are
    // left out.
    const struct {
        std::string credentials;
        int blue;
        std::vector<std::string> ranked;
    } cases[] = {
        {Own(), 321, {std::to_string(m_friend)}},
        {Stranger(), 1000, {}},
    };
    for (const auto& ranking : cases) {
        const ScriptReply reply = Call("lastweekrank.php", ranking.credentials);
        ASSERT_NE(nullptr, reply.Server()) << ranking.credentials << " " << reply.status;
        // In this script 0 means that there is no reward to give; it is no refusal, as the
        // filled-in fields below show.
        EXPECT_EQ(0, reply.Int("ret")) << "no reward";
        EXPECT_EQ("", reply.Text("retmsg"));
        EXPECT_EQ(0, reply.Int("myscore"));
        EXPECT_EQ(week, reply.Int("weeknum"));
        EXPECT_EQ(ranking.blue, reply.Int("blue")) << ranking.credentials;
        std::vector<std::string> ranked;
        for (const TiXmlElement* row = reply.Server()->FirstChildElement("lastrank"); row;
             row = row->NextSiblingElement("lastrank")) {
            ranked.push_back(XmlGetChildText(row, "seq"));
            EXPECT_EQ("0", std::string(XmlGetChildText(row, "score")));
        }
        // Comparing whole lists also catches an extra, missing or repeated row.
        EXPECT_EQ(ranking.ranked, ranked) << ranking.credentials;
    }
    const ScriptReply own = Call("lastweekrank.php", Own());
    EXPECT_EQ(12, own.Int("leaf"));
    EXPECT_EQ(4, own.Int("soul"));
    EXPECT_EQ(2, own.Int("soulbonus"));
}

// Both weeks' boards count the player and the friends at rank 1 and the grade of no result,
// with the player's post count (each new account's box starts with the sample friend's
// present).
TEST_F(SocialHubScripts, TheDefenceRewardBoardsCountThePlayerAndFriends)
{
    // This script answers 0 when the present is sent. It must come before the boards are read,
    // because it raises the player's posts from the one of a new account to two, while the
    // stranger stays at one.
    ASSERT_EQ(0, Call("social_soul_present.php", SampleFriend() + "&friendsseq=" + std::to_string(m_seq) + "&type=0")
                     .Int("ret"));
    // Participants are the caller plus its friends: 1 + 1 for the player, 1 + 0 for the stranger.
    // The stranger's rows show that neither count takes in other accounts of the world.
    const struct {
        const char* script;
        std::string credentials;
        int participants;
        int posts;
    } cases[] = {
        {"defense_reward.php", Own(), 2, 2},
        {"defense_rewardlastweek.php", Own(), 2, 2},
        {"defense_reward.php", Stranger(), 1, 1},
        {"defense_rewardlastweek.php", Stranger(), 1, 1},
    };
    for (const auto& board : cases) {
        const ScriptReply reply = Call(board.script, board.credentials + "&type=0");
        ASSERT_NE(nullptr, reply.Server()) << board.script << " " << reply.status;
        const std::string what = std::string(board.script) + " " + board.credentials;
        EXPECT_EQ(1, reply.Int("ret")) << what;
        EXPECT_EQ("", reply.Text("msg")) << what;
        EXPECT_EQ(board.participants, reply.Int("isplayer")) << what;
        EXPECT_EQ(1, reply.Int("myrank")) << what;
        EXPECT_EQ(100, reply.Int("mygrade")) << what;
        EXPECT_EQ(board.posts, reply.Int("mypostcount")) << what;
        EXPECT_TRUE(reply.Rows(nullptr).empty()) << what << ": the sample tables hold no reward brackets";
    }
}

// With no battle played the list is empty with this week's number, and a give-up is taken
// only for one of the player's friends.
TEST_F(SocialHubScripts, VsListsNoBattleAndGivesUpOnlyWithAFriend)
{
    // The request names week 0, yet the reply is expected to carry the current week, the same
    // number the log-in gives.
    const ScriptReply list = Call("vs_list.php", Own() + "&weeknum=0");
    ASSERT_NE(nullptr, list.Server()) << list.status;
    EXPECT_EQ(1, list.Int("ret"));
    EXPECT_EQ(Login(kEmail).Int("nWeekNum"), list.Int("weeknum"));
    EXPECT_EQ(0, list.Int("mywin"));
    EXPECT_EQ(0, list.Int("mylose"));
    for (const char* battles : {"rewarddata", "enddata", "data"})
        EXPECT_EQ(nullptr, list.Server()->FirstChildElement(battles)) << battles;

    // The first case succeeds although there is no battle to drop, so the answer depends on the
    // friendship and not on a running challenge. The number nine above the stranger's stands for
    // an account that does not exist, and the last case shows that being the player's friend does
    // not make the sample friend open to others.
    const struct {
        const char* what;
        std::string query;
        int ret;
    } giveUps[] = {
        {"the sample friend", Own() + "&frndseq=" + std::to_string(m_friend), 1},
        {"the player", Own() + "&frndseq=" + std::to_string(m_seq), 0},
        {"no friend", Own() + "&frndseq=" + std::to_string(m_stranger), 0},
        {"no account", Own() + "&frndseq=" + std::to_string(m_stranger + 9), 0},
        {"a negative number", Own() + "&frndseq=-1", 0},
        {"no number", Own(), 0},
        {"the stranger's own call", Stranger() + "&frndseq=" + std::to_string(m_friend), 0},
    };
    for (const auto& giveUp : giveUps) {
        const ScriptReply reply = Call("vs_giveup.php", giveUp.query);
        ASSERT_NE(nullptr, reply.Server()) << giveUp.what << " " << reply.status;
        EXPECT_EQ(giveUp.ret, reply.Int("ret")) << giveUp.what;
    }
}

// A challenge waits for the friend's answer, which decides it for both: the answer's reply
// shows the result at once, the challenger's end check shows it once. Each play adds the
// blue it gained; a play while the player waits, or has an ended battle to see, is refused.
TEST_F(SocialHubScripts, AnsweredChallengesAreDecidedAndSeenOnce)
{
    // Each side names the other: the player's calls carry the friend's number and the friend's
    // calls the player's.
    const std::string friendOfOwn = "&frndseq=" + std::to_string(m_friend);
    const std::string ownOfFriend = "&frndseq=" + std::to_string(m_seq);
    // Result is seen from the caller's side: 1 won, 0 lost, and -1 for a battle still waiting, a
    // tie or nothing to show. The scores tell these apart: the tie shows 70 to 70, while an end
    // check with nothing to see shows 0 to 0. Refused rows leave the later fields at their
    // defaults, which are not compared. Blue starts at 1000 on both sides, so the player's first
    // play gives 1030 and the friend's answer 1005.
    const struct {
        const char* what;
        const char* script;
        std::string query;
        int ret;
        int result = 0;
        int myScore = 0;
        int friendScore = 0;
        int wins = 0;
        int losses = 0;
        int blue = 0;
    } steps[] = {
        {"challenge", "vs_play.php", Own() + friendOfOwn + "&score=500&blue=30", 1, -1, 500, 0, 0, 0, 1030},
        {"play again while waiting", "vs_play.php", Own() + friendOfOwn + "&score=900&blue=30", 0},
        {"end check while waiting", "vs_endcheck.php", Own() + friendOfOwn, 1, -1, 0, 0, 0, 0, 1030},
        {"lower answer", "vs_play.php", SampleFriend() + ownOfFriend + "&score=400&blue=5", 1, 0, 400, 500, 0, 1, 1005},
        {"play before seeing the end", "vs_play.php", Own() + friendOfOwn + "&score=900&blue=30", 0},
        {"end check", "vs_endcheck.php", Own() + friendOfOwn, 1, 1, 500, 400, 1, 0, 1030},
        {"end check again", "vs_endcheck.php", Own() + friendOfOwn, 1, -1, 0, 0, 1, 0, 1030},
        {"friend's challenge", "vs_play.php", SampleFriend() + ownOfFriend + "&score=70&blue=0", 1, -1, 70, 0, 0, 1,
         1005},
        {"tied answer", "vs_play.php", Own() + friendOfOwn + "&score=70&blue=0", 1, -1, 70, 70, 1, 0, 1030},
        {"friend's end check of the tie", "vs_endcheck.php", SampleFriend() + ownOfFriend, 1, -1, 70, 70, 0, 1, 1005},
        {"challenge after the tie", "vs_play.php", Own() + friendOfOwn + "&score=10&blue=1", 1, -1, 10, 0, 1, 0, 1031},
        {"higher answer", "vs_play.php", SampleFriend() + ownOfFriend + "&score=11&blue=2", 1, 1, 11, 10, 1, 1, 1007},
        {"end check of the loss", "vs_endcheck.php", Own() + friendOfOwn, 1, 0, 10, 11, 1, 1, 1031},
    };
    // The rows form one story and cannot be reordered. The friend's answer of 400 against 500 ends
    // the first battle, and the player must see that end before a new challenge between the two is
    // accepted.
    for (const auto& step : steps) {
        const ScriptReply reply = Call(step.script, step.query);
        ASSERT_NE(nullptr, reply.Server()) << step.what << " " << reply.status;
        EXPECT_EQ(step.ret, reply.Int("ret")) << step.what;
        // A refused reply has no result, scores or totals to compare. That the refused plays added
        // no blue shows in the next accepted row, which still has 1030.
        if (step.ret == 0) {
            ExpectRefused(reply, "ret", "0", step.what);
            continue;
        }
        EXPECT_EQ(step.result, reply.Int("result")) << step.what;
        EXPECT_EQ(step.myScore, reply.Int("myscore")) << step.what;
        EXPECT_EQ(step.friendScore, reply.Int("frndscore")) << step.what;
        EXPECT_EQ(step.wins, reply.Int("win")) << step.what;
        EXPECT_EQ(step.losses, reply.Int("lose")) << step.what;
        EXPECT_EQ(step.blue, reply.Int("blue")) << step.what;
    }
    // The player data must agree with the battle replies: 1000 + 30 + 1 from the accepted plays,
    // with nothing from the two refused gains of 30.
    EXPECT_EQ(1031, PlayerData(m_seq).Int("nBlue"));
}

// The list shows whose turn each challenge is, the ended battles still to be seen with
// their result, and this week's wins and losses; a give-up drops the challenge for both.
TEST_F(SocialHubScripts, VsListsRunningAndEndedBattlesUntilGivenUpOrSeen)
{
    const std::string friendOfOwn = "&frndseq=" + std::to_string(m_friend);
    const std::string ownOfFriend = "&frndseq=" + std::to_string(m_seq);
    // The first challenge is made before the table, so the table's first row has no script and
    // only checks the lists.
    ASSERT_EQ(1, Call("vs_play.php", Own() + friendOfOwn + "&score=500&blue=0").Int("ret"));
    // Turn 2 is what the side that has played sees while it waits, turn 3 what the side that must
    // answer sees. After the answer only the challenger has an ended row, because the friend saw
    // the result in the reply to its own play. Giving up an ended battle is accepted but removes
    // neither the unseen result nor the win; the end check then clears the row and leaves the
    // totals at 1.
    const struct {
        const char* what;
        const char* script;
        std::string query;
        std::string ownRow;
        std::string friendRow;
        int ownWins;
        int friendLosses;
    } steps[] = {
        {"challenged", nullptr, "", "data turn 2", "data turn 3", 0, 0},
        {"given up by the friend", "vs_giveup.php", SampleFriend() + ownOfFriend, "", "", 0, 0},
        {"challenged again", "vs_play.php", Own() + friendOfOwn + "&score=500&blue=0", "data turn 2", "data turn 3", 0,
         0},
        {"answered", "vs_play.php", SampleFriend() + ownOfFriend + "&score=1&blue=0", "enddata result 1", "", 1, 1},
        {"give-up of an ended battle", "vs_giveup.php", Own() + friendOfOwn, "enddata result 1", "", 1, 1},
        {"seen", "vs_endcheck.php", Own() + friendOfOwn, "", "", 1, 1},
    };
    for (const auto& step : steps) {
        if (step.script) {
            ASSERT_EQ(1, Call(step.script, step.query).Int("ret")) << step.what;
        }
        // Both lists are read after each step, since a single call can change what either side
        // sees.
        const ScriptReply own = Call("vs_list.php", Own() + "&weeknum=0");
        const ScriptReply other = Call("vs_list.php", SampleFriend() + "&weeknum=0");
        EXPECT_EQ(step.ownRow, VsRowOf(own, m_friend)) << step.what;
        EXPECT_EQ(step.friendRow, VsRowOf(other, m_seq)) << step.what;
        EXPECT_EQ(step.ownWins, own.Int("mywin")) << step.what;
        EXPECT_EQ(0, own.Int("mylose")) << step.what;
        EXPECT_EQ(0, other.Int("mywin")) << step.what;
        EXPECT_EQ(step.friendLosses, other.Int("mylose")) << step.what;
    }
}

// Only a friend is played, with a score and a gain of blue that fit the game's 32-bit
// numbers; a refused play leaves no battle and no blue behind.
TEST_F(SocialHubScripts, VsPlaysAreRefusedForStrangersAndUnsoundValues)
{
    // The value 2147483648 is one above the largest signed 32-bit number, so it tests the limit
    // itself. Each row has one thing wrong, so a refusal can be put down to that.
    const std::string friendOfOwn = "&frndseq=" + std::to_string(m_friend);
    const struct {
        const char* what;
        const char* script;
        std::string query;
    } refused[] = {
        {"a negative gain", "vs_play.php", Own() + friendOfOwn + "&score=5&blue=-100"},
        {"a gain past 32 bits", "vs_play.php", Own() + friendOfOwn + "&score=5&blue=2147483648"},
        {"a score past 32 bits", "vs_play.php", Own() + friendOfOwn + "&score=2147483648&blue=0"},
        {"no score", "vs_play.php", Own() + friendOfOwn + "&blue=0"},
        {"the player", "vs_play.php", Own() + "&frndseq=" + std::to_string(m_seq) + "&score=5&blue=0"},
        {"no friend", "vs_play.php", Own() + "&frndseq=" + std::to_string(m_stranger) + "&score=5&blue=0"},
        {"the stranger's play", "vs_play.php", Stranger() + friendOfOwn + "&score=5&blue=0"},
        {"the stranger's end check", "vs_endcheck.php", Stranger() + friendOfOwn},
        {"an end check with no friend", "vs_endcheck.php", Own()},
    };
    for (const auto& call : refused)
        ExpectRefused(Call(call.script, call.query), "ret", "0", call.what);
    // Read from the database, because a battle stored by a refused call need not show in its
    // reply.
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM versus"));
    EXPECT_EQ(1000, PlayerData(m_seq).Int("nBlue"));
    EXPECT_EQ(1000, PlayerData(m_stranger).Int("nBlue"));
}

// A stage's ranking holds the player's best score of a clear and each friend's, highest
// first; a lost battle, a stranger's score and another stage do not count.
TEST_F(SocialHubScripts, StageRankingsHoldTheBestScoresOfClears)
{
    // The player's 200 comes after its 300 and must not replace it, and its 900 is a lost battle
    // and must not count. The stranger's 999 would top the first ranking if strangers were let in,
    // and the friend's 900 in stage 0 is lost as well.
    const struct {
        std::string credentials;
        int clear;
        int stage;
        int score;
    } results[] = {
        {Own(), 1, 1, 300}, {Own(), 1, 1, 200},      {Own(), 0, 1, 900},          {SampleFriend(), 1, 1, 500},
        {Own(), 1, 0, 800}, {Stranger(), 1, 1, 999}, {SampleFriend(), 0, 0, 900},
    };
    for (const auto& result : results) {
        const std::string query = result.credentials + "&byClear=" + std::to_string(result.clear) +
                                  "&byWorldIndex=0&byStageIndex=" + std::to_string(result.stage) +
                                  "&nGetExp=0&nGetBlue=0&nPlayTime=30&byPetType=0&nPetGetExp=0&nInfinityScore=0"
                                  "&nStageScore=" +
                                  std::to_string(result.score);
        // Each result is sent after a start of the same stage by the same account, and both calls
        // must succeed, or the rankings below would lack a score.
        ASSERT_EQ(1, StartStage(result.credentials, 0, result.stage).Int("ret")) << query;
        ASSERT_EQ(1, Call("game_result_info.php", query).Int("bySuccess")) << query;
    }
    // In stage 0 the friend has sent only a lost battle, so its own score there is 0 and it gets
    // no row in the player's ranking. The caller's own score comes in myscore and not among the
    // rows.
    const struct {
        const char* what;
        std::string query;
        int myScore;
        std::vector<std::string> ranked;
    } rankings[] = {
        {"the player's first stage", Own() + "&world=0&stage=1", 300, {std::to_string(m_friend) + ":500"}},
        {"the friend's first stage", SampleFriend() + "&world=0&stage=1", 500, {std::to_string(m_seq) + ":300"}},
        {"the player's second stage", Own() + "&world=0&stage=0", 800, {}},
        {"the friend's second stage", SampleFriend() + "&world=0&stage=0", 0, {std::to_string(m_seq) + ":800"}},
        {"the stranger's", Stranger() + "&world=0&stage=1", 999, {}},
    };
    for (const auto& ranking : rankings) {
        const ScriptReply reply = Call("stagerank.php", ranking.query);
        ASSERT_NE(nullptr, reply.Server()) << ranking.what << " " << reply.status;
        EXPECT_EQ(1, reply.Int("ret")) << ranking.what;
        EXPECT_EQ(ranking.myScore, reply.Int("myscore")) << ranking.what;
        std::vector<std::string> ranked;
        // Number and score are joined into one text, such as 2:500, so a single comparison checks
        // who is ranked, with what score and in which order.
        for (const TiXmlElement* row = reply.Server()->FirstChildElement("rank"); row;
             row = row->NextSiblingElement("rank"))
            ranked.push_back(std::string(XmlGetChildText(row, "seq")) + ":" + XmlGetChildText(row, "score"));
        EXPECT_EQ(ranking.ranked, ranked) << ranking.what;
    }
    // A stage that does not exist, a negative world and a missing stage are all refused, rather
    // than answered with an empty ranking.
    for (const char* stage : {"&world=0&stage=999", "&world=-1&stage=1", "&world=0"})
        ExpectRefused(Call("stagerank.php", Own() + stage), "ret", "0", stage);
}

// The details name the furthest stage reached, with its stars, for the player or a friend;
// the scores are 0; anyone else is refused.
TEST_F(SocialHubScripts, RankDetailsNameTheFurthestStageOfThePlayerOrAFriend)
{
    // The values go in by column position, so a change to the table's columns must be followed
    // here. The second to fourth are the world 0, stage 1 and 2 stars that the player's details
    // must name.
    RunSql(Database(), "INSERT INTO stages VALUES (" + std::to_string(m_seq) + ", 0, 1, 2, 70, 1)");
    // This takes the last sample row as the furthest stage, so it relies on the sample campaign
    // listing its stages in order. The friend has three stars on all of them.
    const testsupport::StageFileRow furthest = testsupport::SampleCampaign::CampaignStageRows().back();
    const struct {
        const char* what;
        int named;
        int world;
        int stage;
        int stars;
    } details[] = {
        {"the sample friend", m_friend, furthest.world, furthest.stage, 3},
        {"the player", m_seq, 0, 1, 2},
    };
    for (const auto& detail : details) {
        const ScriptReply reply = Call("rank_userdetail.php", Own() + "&frndseq=" + std::to_string(detail.named));
        ASSERT_NE(nullptr, reply.Server()) << detail.what << " " << reply.status;
        EXPECT_EQ(1, reply.Int("ret")) << detail.what;
        EXPECT_EQ(detail.world, reply.Int("world")) << detail.what;
        EXPECT_EQ(detail.stage, reply.Int("stage")) << detail.what;
        EXPECT_EQ(detail.stars, reply.Int("star")) << detail.what;
        for (const char* score : {"infinityscore", "scoreattack", "scoreskill", "scoretime"})
            EXPECT_EQ("0", reply.Text(score)) << detail.what << " " << score;
    }
    // A call without a number is refused too; it is not taken as a question about the caller.
    const struct {
        const char* what;
        std::string query;
    } refused[] = {
        {"no friend", Own() + "&frndseq=" + std::to_string(m_stranger)},
        {"no account", Own() + "&frndseq=" + std::to_string(m_stranger + 9)},
        {"no number", Own()},
        {"the stranger's own call", Stranger() + "&frndseq=" + std::to_string(m_friend)},
    };
    for (const auto& call : refused)
        ExpectRefused(Call("rank_userdetail.php", call.query), "ret", "0", call.what);
}

// Each invitation adds its count to the player's invitations, which the player data also
// gives; no reward is earned. An invitation to nobody or of no count changes nothing.
TEST_F(SocialHubScripts, InvitationsAddUpAndComeWithThePlayersSoul)
{
    RunSql(Database(), "UPDATE players SET soul = 7, soul_bonus = 1 WHERE seq = " + std::to_string(m_seq));
    // In this script 0 accepts and 1 refuses. The expected total runs on from row to row: 1, then
    // 1 + 3 = 4, then 4 for the refused rest. The last count would fit 32 bits by itself, but
    // added to the 4 already there it would not.
    const struct {
        const char* what;
        std::string values;
        int ret;
        int invites;
    } invitations[] = {
        {"one friend", "&friendsemail=kakao-1&count=1", 0, 1},
        {"three friends", "&friendsemail=kakao-2&count=3", 0, 4},
        {"no friend named", "&friendsemail=&count=1", 1, 4},
        {"no count", "&friendsemail=kakao-3&count=0", 1, 4},
        {"a negative count", "&friendsemail=kakao-3&count=-2", 1, 4},
        {"a count past 32 bits", "&friendsemail=kakao-3&count=2147483647", 1, 4},
    };
    for (const auto& invitation : invitations) {
        const ScriptReply reply = Call("social_friends_invite.php", Own() + invitation.values);
        ASSERT_NE(nullptr, reply.Server()) << invitation.what << " " << reply.status;
        EXPECT_EQ(invitation.ret, reply.Int("ret")) << invitation.what;
        if (invitation.ret == 0) {
            EXPECT_EQ(invitation.invites, reply.Int("invitecount")) << invitation.what;
            // Here -1 stands for no reward earned.
            EXPECT_EQ(-1, reply.Int("invitereward")) << invitation.what;
            EXPECT_EQ(7, reply.Int("soul")) << invitation.what;
            EXPECT_EQ(1, reply.Int("soulbonus")) << invitation.what;
            EXPECT_EQ(10, reply.Int("soulmax")) << invitation.what;
        } else {
            // A refusal leaves the count out of the reply, so the unchanged total can only be read
            // from the player data below.
            EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("invitecount")) << invitation.what;
        }
        EXPECT_EQ(invitation.invites, PlayerData(m_seq).Int("nInviteCount")) << invitation.what;
    }
    EXPECT_EQ(0, PlayerData(m_stranger).Int("nInviteCount"));
}

// The switch is the player's own: the friend list and the player data show it, and while
// it is off a friend's soul present is refused.
TEST_F(SocialHubScripts, TheSoulPresentSwitchStopsAndLetsPresentsCome)
{
    // The friend is the sender and the player the receiver, so it is the player's switch that
    // decides.
    const std::string present = SampleFriend() + "&friendsseq=" + std::to_string(m_seq) + "&type=0";
    // Types 0 and 1 set the switch, while 2 and -1 are refused and leave it as the row before set
    // it. The last column is the answer to a present, where 0 means sent and 1 refused, the
    // reverse of the switch's own ret.
    const struct {
        const char* type;
        int ret;
        const char* shown;
        int presentRet;
    } switches[] = {
        {"0", 1, "0", 1},
        {"2", 0, "0", 1},
        {"1", 1, "1", 0},
        {"-1", 0, "1", 0},
    };
    for (const auto& change : switches) {
        const ScriptReply reply = Call("social_soul_present_usable.php", Own() + "&type=" + change.type);
        ASSERT_NE(nullptr, reply.Server()) << change.type << " " << reply.status;
        EXPECT_EQ(change.ret, reply.Int("ret")) << change.type;
        if (change.ret == 1)
            EXPECT_EQ(change.type, reply.Text("type"));
        else
            ExpectRefused(reply, "ret", "0", change.type);
        // The list is asked for by the friend, so this checks what others see of the player's
        // switch; the line after the next checks what the player sees.
        const auto listed = Call("friends_request.php", SampleFriend() + "&frndseqstart=0").Rows(nullptr);
        ASSERT_EQ(1u, listed.size());
        EXPECT_EQ(change.shown, listed[0].at("recvsoulusable")) << change.type;
        EXPECT_EQ(change.shown, PlayerData(m_seq).Text("byEnableRecvSoul")) << change.type;
        // This sends a real present in each round, so the rounds with the switch on leave posts
        // behind, which the count after the loop relies on.
        EXPECT_EQ(change.presentRet, Call("social_soul_present.php", present).Int("ret")) << change.type;
    }
    // The last two rounds, types 1 and -1, find the switch on and deliver one present each. The
    // refused presents of the first two rounds must have left no post.
    EXPECT_EQ(1 + 2, QueryInt(Database(), "SELECT COUNT(*) FROM posts WHERE seq = " + std::to_string(m_seq)))
        << "the sample friend's first present and the two sent while the switch was on";
    EXPECT_EQ("1", PlayerData(m_stranger).Text("byEnableRecvSoul")) << "the stranger's switch stays on";
}

} // namespace
