// The co-op scripts against the world: the sample friend's attack on the co-op stage, which
// its friends see, join and, once it is won, take their reward from; the soul the co-op
// panels show; friend requests from the search and their answers; the search itself.

#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/StageFileRow.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/scripts/coop/CoopAttackScripts.h"
#include "tools/local_world/scripts/coop/CoopSearchScripts.h"
#include "tools/local_world/store/SampleAccounts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using localworld::CoopAttackScripts;
using localworld::CoopSearchScripts;
using localworld::SampleAccounts;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

// The stranger logs in under this name and Stranger() sends it back as the email, so one constant
// serves both.
constexpr const char* kCoopStranger = "guest-0002";

using Rows = std::vector<std::map<std::string, std::string>>;

// The signed-in guest is the world's first account, so the sample friend and its attack
// come with it; a second guest, the stranger, is nobody's friend.
class CoopScripts : public SignedInWorld {
  protected:
    // Finds the co-op stage in the sample tables and the sample friend and its attack in the
    // store, and logs the stranger in. Each ASSERT here is fatal: when one fails, googletest does
    // not run the test body, so the tests can use these members without checking them again.
    void SetUp() override
    {
        SignedInWorld::SetUp();
        for (const testsupport::StageFileRow& row : testsupport::SampleGameData::StageRows()) {
            // A row with a non-zero flag19 counts as a co-op stage. The loop does not stop at the
            // first match, so if the tables held several such rows, the last one would be used.
            if (row.flag19 != 0) {
                m_stage = "&world=" + std::to_string(row.world) + "&stage=" + std::to_string(row.stage);
                // The same stage as in m_stage, under the field names that game_result_info.php
                // takes; the co-op scripts take "world" and "stage".
                m_resultStage =
                    "&byWorldIndex=" + std::to_string(row.world) + "&byStageIndex=" + std::to_string(row.stage);
                m_world = row.world;
                m_stageIndex = row.stage;
            }
        }
        ASSERT_FALSE(m_stage.empty()) << "the sample tables have a co-op stage";
        m_friend = SampleFriendSeq();
        m_stranger = Login(kCoopStranger).Int("nSeq");
        ASSERT_GT(m_friend, 0);
        // The guest and the stranger log in through Login(), while the friend's login is opened
        // directly in the store. The tests then call scripts as the friend through SampleFriend().
        OpenLoginInTheStore(m_friend, SampleAccounts::kFriendEmail);
        ASSERT_GT(m_stranger, 0);
        // Without a WHERE this relies on the sample friend's attack being the only one in the
        // fresh store. A query that finds no row gives -1, which the check below catches.
        m_attack = QueryInt(Database(), "SELECT game_index FROM coop_attacks");
        ASSERT_GT(m_attack, 0);
    }

    // Starts the query with its "?", so it has to come first; the other pieces, such as Game(),
    // m_stage and Damage(), start with "&" and are appended after it.
    static std::string Credentials(int seq, const std::string& email)
    {
        return "?seq=" + std::to_string(seq) + "&email=" + email;
    }
    std::string Own() const { return Credentials(m_seq, kEmail); }
    std::string Stranger() const { return Credentials(m_stranger, kCoopStranger); }
    std::string SampleFriend() const { return Credentials(m_friend, SampleAccounts::kFriendEmail); }
    std::string Game() const { return "&gameidx=" + std::to_string(m_attack); }

    ScriptReply List(const std::string& credentials) const
    {
        return Call("coop_attack_information.php", credentials + m_stage);
    }
    ScriptReply Join(const std::string& credentials) const
    {
        return Call("coop_attack_join.php", credentials + Game() + m_stage);
    }
    ScriptReply Members(const std::string& credentials) const
    {
        return Call("coop_attack_information_join_list.php", credentials + Game());
    }
    ScriptReply Reward(const std::string& credentials) const
    {
        return Call("coop_game_reward_complete.php", credentials + Game());
    }
    // The stage result of a lost battle on the stage, with its with-friends fields, after the
    // stage's paid start.
    ScriptReply Result(const std::string& credentials, const std::string& withFriends) const
    {
        // A new start is needed for each new result, since a result sent again on a settled start
        // only gets the first answer back. Each start costs soul, 1 on this stage according to the
        // attack list, so a test with many battles for one player has to keep within its soul or
        // refill it.
        StartStage(credentials, m_world, m_stageIndex);
        return ResultAgain(credentials, withFriends);
    }
    // The same result with no new start, as the game's retry sends it.
    ScriptReply ResultAgain(const std::string& credentials, const std::string& withFriends) const
    {
        // The battle is lost and claims no experience or blue, so whatever changes on the attack
        // comes from the with-friends fields alone. Damage counts on a lost battle too, even when
        // it finishes the boss.
        return Call("game_result_info.php", credentials + "&byClear=0" + m_resultStage +
                                                "&nGetExp=0&nGetBlue=0&nPlayTime=60&byPetType=0&nPetGetExp=0"
                                                "&nInfinityScore=0" +
                                                withFriends);
    }
    // The damage is signed so that a test can also claim a value below 0, as the refusals do with
    // -1.
    std::string Damage(int64_t damage) const
    {
        return "&byWithFriendsStage=1&nWithFriendsGameIDX=" + std::to_string(m_attack) +
               "&nWithFriendsDamage=" + std::to_string(damage);
    }
    // Reads the only attack in the store. A test that inserts a second one, as the reward test
    // does at its end, must select by game index instead.
    int64_t HealthLeft() const { return QueryInt(Database(), "SELECT hp_left FROM coop_attacks"); }
    int64_t Blue(int seq) const
    {
        return QueryInt(Database(), "SELECT blue FROM players WHERE seq = " + std::to_string(seq));
    }

    std::string m_stage;
    std::string m_resultStage;
    // Hides the base fixture's m_world, which holds the running world that BattleResults restarts.
    // In this class and its tests the name means the stage's world number.
    int m_world = 0;
    int m_stageIndex = 0;
    int m_friend = 0;
    int m_stranger = 0;
    int64_t m_attack = 0;
};

// The three lists as the attack list's reply has them, each as the game indexes it holds.
std::vector<std::vector<std::string>> Lists(const ScriptReply& reply)
{
    std::vector<std::vector<std::string>> lists;
    // This order is the one the expected values use: {{}, {}, {game}} means that the attack stands
    // in "tm_stage" only. The element itself must be there even when it has no rows, because an
    // empty list and a missing one are different answers.
    for (const char* list : {"my_stage", "reward_stage", "tm_stage"}) {
        EXPECT_NE(nullptr, reply.Server() ? reply.Server()->FirstChildElement(list) : nullptr) << list;
        std::vector<std::string>& games = lists.emplace_back();
        // at() throws when a row has no "gameidx", which fails the test instead of comparing an
        // empty text.
        for (const auto& row : reply.Rows(list))
            games.push_back(row.at("gameidx"));
    }
    return lists;
}

// Reads the attack before anyone has joined it or fought, so the boss has its full health and the
// owner is the only member. The guest sees it through the friendship alone.
TEST_F(CoopScripts, TheSampleFriendsAttackIsListedForItsFriends)
{
    const ScriptReply listed = List(Own());
    ASSERT_EQ(1, listed.Int("ret")) << listed.status;
    const std::string game = std::to_string(m_attack);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{}, {}, {game}}), Lists(listed));
    const auto row = listed.Rows("tm_stage").at(0);
    EXPECT_EQ(std::to_string(m_friend), row.at("m_seq"));
    EXPECT_EQ(SampleAccounts::kFriendNickname, row.at("m_name"));
    EXPECT_EQ(SampleAccounts::kFriendEmail, row.at("m_email"));
    EXPECT_EQ("0", row.at("complete"));
    EXPECT_EQ(std::to_string(SampleAccounts::kFriendBossHealth), row.at("hp_max"));
    EXPECT_EQ(row.at("hp_max"), row.at("hp_is"));
    EXPECT_EQ("1", row.at("join_is")) << "the owner";
    EXPECT_EQ(std::to_string(CoopAttackScripts::kMaximumMembers), row.at("join_max"));
    EXPECT_GT(std::stoi(row.at("remain_time")), 0);
    EXPECT_EQ("1", row.at("needsoul")) << "the stage's soul price";

    // The same attack seen by others: its owner has it in the first list, the stranger in none,
    // and a stage without an attack gives three empty lists. These are all successful replies,
    // unlike the malformed queries below.
    const struct {
        const char* what;
        std::string query;
        std::vector<std::vector<std::string>> lists;
    } cases[] = {
        {"the owner", SampleFriend() + m_stage, {{game}, {}, {}}},
        {"the stranger", Stranger() + m_stage, {{}, {}, {}}},
        {"another stage", Own() + "&world=0&stage=0", {{}, {}, {}}},
    };
    for (const auto& each : cases) {
        const ScriptReply reply = Call("coop_attack_information.php", each.query);
        ASSERT_EQ(1, reply.Int("ret")) << each.what;
        EXPECT_EQ(each.lists, Lists(reply)) << each.what;
    }
    // A missing stage, a missing world and a world that is not a number are refused with a message
    // and without the lists, so the caller can tell a bad query from a stage that has no attacks.
    for (const char* stage : {"&world=1", "&stage=1", "&world=x&stage=1"}) {
        const ScriptReply refused = Call("coop_attack_information.php", Own() + stage);
        EXPECT_EQ(0, refused.Int("ret")) << stage;
        EXPECT_EQ("serv_msg_000", refused.Text("retmsg")) << stage;
        EXPECT_EQ(nullptr, refused.Server()->FirstChildElement("tm_stage")) << stage;
    }
}

// Covers joining in turn: first join, repeat, refusals, then a full attack. The steps build on
// each other, since the member counts further down include the guest who joined first.
TEST_F(CoopScripts, AFriendJoinsOnceAndTheStrangerNotAtAll)
{
    const ScriptReply joined = Join(Own());
    ASSERT_EQ(1, joined.Int("ret")) << joined.status;
    EXPECT_EQ(m_attack, joined.Int("gameidx"));
    EXPECT_EQ(SampleAccounts::kFriendBossHealth, joined.Int("hpmax"));
    EXPECT_EQ(SampleAccounts::kFriendBossHealth, joined.Int("hpis"));
    // Rebuilds the query text from the two numbers in the reply, so one comparison checks both
    // world and stage.
    EXPECT_EQ("&world=" + std::to_string(joined.Int("world")) + "&stage=" + std::to_string(joined.Int("stage")),
              m_stage);
    // A repeated join succeeds but adds no second row: the list's member count below is 2, the
    // owner and the guest.
    EXPECT_EQ(1, Join(Own()).Int("ret")) << "joining again";
    EXPECT_EQ("2", List(Own()).Rows("tm_stage").at(0).at("join_is"));

    const ScriptReply members = Members(Own());
    ASSERT_EQ(1, members.Int("ret"));
    EXPECT_EQ(m_attack, members.Int("gameidx"));
    const Rows rows = members.Rows(nullptr);
    ASSERT_EQ(2u, rows.size());
    // The owner comes first and the guest second. Later tests pick the guest's row with at(1),
    // also when the guest has dealt more damage, so the order must not depend on damage.
    EXPECT_EQ(std::to_string(m_friend), rows[0].at("seq"));
    EXPECT_EQ(SampleAccounts::kFriendNickname, rows[0].at("nickname"));
    EXPECT_EQ(std::to_string(m_seq), rows[1].at("seq"));
    // The reply spells this field "demage", and the tests have to use that spelling.
    EXPECT_EQ("0", rows[1].at("demage"));

    // The guest is a member by now and its join with a correct query succeeds, so its refusals
    // here come from the wrong or missing stage or game. The store has one attack, so its index
    // plus 9 names none.
    const struct {
        const char* what;
        std::string query;
    } refusals[] = {
        {"the stranger", Stranger() + Game() + m_stage},
        {"another stage", Own() + Game() + "&world=0&stage=0"},
        {"no stage", Own() + Game()},
        {"no such game", Own() + "&gameidx=" + std::to_string(m_attack + 9) + m_stage},
        {"no game", Own() + m_stage},
    };
    for (const auto& refusal : refusals) {
        const ScriptReply reply = Call("coop_attack_join.php", refusal.query);
        EXPECT_EQ(0, reply.Int("ret")) << refusal.what;
        EXPECT_EQ("serv_msg_000", reply.Text("retmsg")) << refusal.what;
        EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("hpmax")) << refusal.what;
    }
    EXPECT_EQ(0, Members(Stranger()).Int("ret"));

    // With the stranger made the owner's friend, the attack is in sight but full.
    RunSql(Database(), "INSERT INTO coop_members VALUES (" + std::to_string(m_attack) + ", 900, 0, 0, 5), (" +
                           std::to_string(m_attack) + ", 901, 0, 0, 6)");
    // With the owner, the guest and the two rows just added, the attack has four members. This one
    // friendship row, from the stranger to the owner, is enough to bring the attack into the
    // stranger's sight.
    RunSql(Database(),
           "INSERT INTO friends VALUES (" + std::to_string(m_stranger) + ", " + std::to_string(m_friend) + ")");
    // Shows that the stranger can now see the attack, so the refused join on the next line is due
    // to the full party and not to the missing friendship.
    EXPECT_EQ(1, Members(Stranger()).Int("ret"));
    EXPECT_EQ(0, Join(Stranger()).Int("ret")) << "four members";
    EXPECT_EQ(1, Join(Own()).Int("ret")) << "a member comes back";
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM coop_members WHERE seq = " + std::to_string(m_stranger)));
}

// Writes the win straight into the store instead of fighting for it, so the damage and the
// resulting shares are exact. The battles themselves are tested separately below.
TEST_F(CoopScripts, AWonAttackPaysEachMemberOnce)
{
    ASSERT_EQ(1, Join(Own()).Int("ret"));
    EXPECT_EQ(0, Reward(Own()).Int("ret")) << "the boss still stands";
    const std::string game = std::to_string(m_attack);
    RunSql(Database(), "UPDATE coop_attacks SET hp_left = 0");
    // The guest gets 2500 and the other member, the owner, 7500. Of 10000 together that makes the
    // rates of 25 and 75 percent expected below.
    RunSql(Database(),
           "UPDATE coop_members SET damage = CASE seq WHEN " + std::to_string(m_seq) + " THEN 2500 ELSE 7500 END");
    // With no health left, the attack moves for the guest from the third list to the second, where
    // a reward can be taken.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{}, {game}, {}}), Lists(List(Own())));
    EXPECT_EQ("1", List(Own()).Rows("reward_stage").at(0).at("complete"));
    // Membership does not help here: a member may rejoin a running attack, but not one that is
    // won.
    EXPECT_EQ(0, Join(Own()).Int("ret")) << "a won attack";
    EXPECT_EQ(0, Reward(Stranger()).Int("ret"));

    // Read before the reward, so that the reply's "myblue" and the stored blue can both be checked
    // as this amount plus kRewardBlue.
    const int64_t blue = Blue(m_seq);
    const ScriptReply reward = Reward(Own());
    ASSERT_EQ(1, reward.Int("ret")) << reward.status;
    EXPECT_EQ(m_attack, reward.Int("gameidx"));
    EXPECT_EQ(CoopAttackScripts::kRewardBlue, reward.Int("getblue"));
    EXPECT_EQ(-1, reward.Int("itemdbseq"));
    EXPECT_EQ(blue + CoopAttackScripts::kRewardBlue, reward.Int("myblue"));
    EXPECT_EQ(blue + CoopAttackScripts::kRewardBlue, Blue(m_seq));
    const Rows ranking = reward.Rows(nullptr);
    ASSERT_EQ(2u, ranking.size());
    EXPECT_EQ(SampleAccounts::kFriendEmail, ranking[0].at("email"));
    EXPECT_EQ("75", ranking[0].at("rate"));
    EXPECT_EQ(kEmail, ranking[1].at("email"));
    EXPECT_EQ("25", ranking[1].at("rate"));

    // The second request is refused without a "getblue" field and the stored blue stays as it was,
    // so the reward is paid once per member.
    const ScriptReply again = Reward(Own());
    EXPECT_EQ(0, again.Int("ret"));
    EXPECT_EQ(nullptr, again.Server()->FirstChildElement("getblue"));
    EXPECT_EQ(blue + CoopAttackScripts::kRewardBlue, Blue(m_seq));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{}, {}, {}}), Lists(List(Own())));
    // Taking the reward is settled per member: the attack has left the guest's lists, yet the
    // owner still has it in "my_stage".
    EXPECT_EQ((std::vector<std::vector<std::string>>{{game}, {}, {}}), Lists(List(SampleFriend())))
        << "the owner's reward waits";

    // A boss of no health, as another program could write it, gives every member no share.
    RunSql(Database(), "INSERT INTO coop_attacks (owner, world, stage, hp_max, hp_left) VALUES (" +
                           std::to_string(m_friend) + ", 1, 1, 0, 0)");
    // The attack just inserted has the highest game index, which tells it from the first one.
    const std::string empty = std::to_string(QueryInt(Database(), "SELECT MAX(game_index) FROM coop_attacks"));
    // The guest is a member of an attack whose full health is 0, which leaves nothing to take a
    // percentage of. The reward must still answer with success and a rate of 0.
    RunSql(Database(), "INSERT INTO coop_members VALUES (" + empty + ", " + std::to_string(m_seq) + ", 5, 0, 0)");
    const ScriptReply noShare = Call("coop_game_reward_complete.php", Own() + "&gameidx=" + empty);
    ASSERT_EQ(1, noShare.Int("ret")) << noShare.status;
    EXPECT_EQ("0", noShare.Rows(nullptr).at(0).at("rate"));
}

// Each battle on the attack takes its member's damage off the boss, once however often its
// result is sent; the last one, however much it reports, takes only what is left, and the
// won attack pays its reward by the members' damage.
TEST_F(CoopScripts, BattlesOnTheAttackWearTheBossDownUntilItIsWon)
{
    // Only members can deal damage to the boss, so the guest has to join first; the refusals below
    // include a player who did not.
    ASSERT_EQ(1, Join(Own()).Int("ret"));
    constexpr int64_t kFirstBlow = 3000;
    const ScriptReply first = Result(Own(), Damage(kFirstBlow));
    ASSERT_EQ(1, first.Int("bySuccess")) << first.status;
    EXPECT_EQ(SampleAccounts::kFriendBossHealth - kFirstBlow, HealthLeft());
    EXPECT_EQ(std::to_string(kFirstBlow), Members(Own()).Rows(nullptr).at(1).at("demage"));
    EXPECT_EQ(std::to_string(SampleAccounts::kFriendBossHealth - kFirstBlow),
              List(Own()).Rows("tm_stage").at(0).at("hp_is"));
    // Sent without a new start, this is the same result again: it is answered as a success, but
    // the boss's health and so the earlier blow stay as they are.
    EXPECT_EQ(1, ResultAgain(Own(), Damage(kFirstBlow)).Int("bySuccess"));
    EXPECT_EQ(SampleAccounts::kFriendBossHealth - kFirstBlow, HealthLeft()) << "the repeat deals nothing more";

    const struct {
        const char* what;
        std::string credentials;
        std::string withFriends;
    } refusals[] = {
        {"no member", Stranger(), Damage(1)},
        {"negative damage", Own(), Damage(-1)},
        {"no such game", Own(),
         "&byWithFriendsStage=1&nWithFriendsGameIDX=" + std::to_string(m_attack + 9) + "&nWithFriendsDamage=1"},
        {"no damage", Own(), "&byWithFriendsStage=1&nWithFriendsGameIDX=" + std::to_string(m_attack)},
    };
    // Result() starts the stage anew for each case. Without that, a bad claim would count as a
    // repeat of the settled result and get its successful answer.
    for (const auto& refusal : refusals)
        EXPECT_EQ(0, Result(refusal.credentials, refusal.withFriends).Int("bySuccess")) << refusal.what;
    const std::string otherStage = "&byClear=0&byWorldIndex=0&byStageIndex=0&nGetExp=0&nGetBlue=0&nPlayTime=60";
    // The stage started and the stage in the result agree, both (0, 0), so they differ only from
    // the stage of the attack that Damage(1) names. Result() cannot be used because it sends the
    // co-op stage.
    StartStage(Own(), 0, 0);
    EXPECT_EQ(0, Call("game_result_info.php", Own() + otherStage + Damage(1)).Int("bySuccess")) << "another stage";
    // With byWithFriendsStage at 0 the battle is accepted as an ordinary one and its claimed
    // damage of 500 is ignored.
    const ScriptReply alone = Result(Own(), "&byWithFriendsStage=0&nWithFriendsGameIDX=0&nWithFriendsDamage=500");
    EXPECT_EQ(1, alone.Int("bySuccess")) << "a battle without friends";
    EXPECT_EQ(SampleAccounts::kFriendBossHealth - kFirstBlow, HealthLeft()) << "nothing refused or alone counts";

    // Claims the boss's full health although 3000 is already gone. Only the rest is taken, so the
    // guest's total ends at exactly the full health, not 3000 above it.
    ASSERT_EQ(1, Result(Own(), Damage(SampleAccounts::kFriendBossHealth)).Int("bySuccess"));
    EXPECT_EQ(0, HealthLeft());
    EXPECT_EQ(std::to_string(SampleAccounts::kFriendBossHealth), Members(Own()).Rows(nullptr).at(1).at("demage"));
    EXPECT_EQ("1", List(Own()).Rows("reward_stage").at(0).at("complete"));
    // A battle may have begun before the win and end after it. Its result is accepted, but the
    // health stays at 0 and does not go negative.
    ASSERT_EQ(1, Result(Own(), Damage(kFirstBlow)).Int("bySuccess")) << "a battle that ended after the win";
    EXPECT_EQ(0, HealthLeft());

    const ScriptReply reward = Reward(Own());
    ASSERT_EQ(1, reward.Int("ret")) << reward.status;
    const Rows ranking = reward.Rows(nullptr);
    ASSERT_EQ(2u, ranking.size());
    // The guest dealt all the damage and has a rate of 100, yet still stands second: the owner
    // keeps the first row, here with a rate of 0.
    EXPECT_EQ(kEmail, ranking[1].at("email"));
    EXPECT_EQ("100", ranking[1].at("rate"));
    EXPECT_EQ("0", ranking[0].at("rate"));
}

// Uses different values for soul and bonus, 3 and 2, so a reply that swapped them or added them to
// 5 would fail. The stranger's untouched 10 shows that the change and the answer concern one
// player only.
TEST_F(CoopScripts, TheSoulIsThePlayersOwn)
{
    RunSql(Database(), "UPDATE players SET soul = 3, soul_bonus = 2 WHERE seq = " + std::to_string(m_seq));
    const ScriptReply soul = Call("coop_mysoul.php", Own());
    ASSERT_EQ(1, soul.Int("ret")) << soul.status;
    EXPECT_EQ(3, soul.Int("soul"));
    EXPECT_EQ(2, soul.Int("soulbonus"));
    EXPECT_EQ(10, soul.Int("soulmax"));
    EXPECT_GT(soul.Int("soultime"), 0) << "the panels ask again only after a charge interval";
    EXPECT_EQ(10, Call("coop_mysoul.php", Stranger()).Int("soul"));
}

// A friend request from the search is taken up or turned down by the friends panel, once.
TEST_F(CoopScripts, AFriendRequestIsAcceptedOrTurnedDownOnce)
{
    const std::string own = std::to_string(m_seq);
    const std::string stranger = std::to_string(m_stranger);
    // "friendsseq" is the other player's number: the one asked in a request, the one who asked
    // when it is accepted or turned down. A successful reply repeats it.
    const ScriptReply asked = Call("coop_search_registry_friends.php", Stranger() + "&friendsseq=" + own);
    ASSERT_EQ(1, asked.Int("ret")) << asked.status;
    EXPECT_EQ(m_seq, asked.Int("friendsseq"));
    const ScriptReply accepted = Call("coop_manage_friends_accept.php", Own() + "&friendsseq=" + stranger);
    ASSERT_EQ(1, accepted.Int("ret"));
    EXPECT_EQ(m_stranger, accepted.Int("friendsseq"));
    // Counts the two directions separately, since a friendship is one row for each side. Accepting
    // gives 2; deleting removes only the row of the player who deletes, which leaves 1.
    const std::string bothWays = "SELECT COUNT(*) FROM friends WHERE (seq = " + own + " AND friend = " + stranger +
                                 ") OR (seq = " + stranger + " AND friend = " + own + ")";
    EXPECT_EQ(2, QueryInt(Database(), bothWays));

    const ScriptReply deleted = Call("coop_manage_friends_delete.php", Own() + "&friendsseq=" + stranger);
    ASSERT_EQ(1, deleted.Int("ret"));
    EXPECT_EQ(m_stranger, deleted.Int("friendsseq"));
    EXPECT_EQ(1, QueryInt(Database(), bothWays)) << "the stranger's own list keeps the player";

    const int third = Login("guest-0003").Int("nSeq");
    const std::string thirdCredentials = Credentials(third, "guest-0003");
    ASSERT_EQ(1, Call("coop_search_registry_friends.php", thirdCredentials + "&friendsseq=" + own).Int("ret"));
    // The script that deletes a friend also turns down a request. The third player asked but was
    // never accepted, so no friendship row naming it may exist afterwards.
    ASSERT_EQ(1, Call("coop_manage_friends_delete.php", Own() + "&friendsseq=" + std::to_string(third)).Int("ret"))
        << "turned down";
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM friends WHERE friend = " + std::to_string(third)));

    // These cases depend on what the steps above left behind: both requests are used up, the guest
    // has dropped the stranger, and the stranger still lists the guest, which is why asking the
    // guest again is refused.
    const struct {
        const char* what;
        const char* script;
        std::string query;
    } refusals[] = {
        {"an accepted request again", "coop_manage_friends_accept.php", Own() + "&friendsseq=" + stranger},
        {"a turned-down request", "coop_manage_friends_accept.php", Own() + "&friendsseq=" + std::to_string(third)},
        {"a deleted friend again", "coop_manage_friends_delete.php", Own() + "&friendsseq=" + stranger},
        {"a player who never asked", "coop_manage_friends_delete.php", Own() + "&friendsseq=" + std::to_string(third)},
        {"asking a friend", "coop_search_registry_friends.php", Stranger() + "&friendsseq=" + own},
        {"asking oneself", "coop_search_registry_friends.php", Own() + "&friendsseq=" + own},
        {"asking nobody", "coop_search_registry_friends.php", Own() + "&friendsseq=" + std::to_string(third + 9)},
        {"asking no number", "coop_search_registry_friends.php", Own() + "&friendsseq=-1"},
        {"no number", "coop_manage_friends_accept.php", Own()},
        {"a Facebook soul present", "coop_manage_facebook_friends_soul_present.php", Own() + "&fbid=123"},
        {"a Facebook invitation", "coop_search_invite_facebookfriends.php", Own() + "&fbid=123"},
    };
    for (const auto& refusal : refusals) {
        const ScriptReply reply = Call(refusal.script, refusal.query);
        EXPECT_EQ(0, reply.Int("ret")) << refusal.what;
        EXPECT_EQ("serv_msg_000", reply.Text("retmsg")) << refusal.what;
        EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("friendsseq")) << refusal.what;
    }
    // Accepting and turning down both remove the request, and none of the refused calls leaves one
    // behind.
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM friend_requests"));
}

// Collects the players the search should recommend, checks the search by nickname, then walks
// through the recommendations page by page and compares the two sets.
TEST_F(CoopScripts, TheSearchFindsNicknamesAndPagesThroughTheOtherPlayers)
{
    // The stranger and the kPageSize + 2 logins below make kPageSize + 3 players, so one page
    // cannot hold them and the paging has to work.
    std::set<std::string> others = {std::to_string(m_stranger)};
    // More than a page of them.
    for (int i = 0; i < CoopSearchScripts::kPageSize + 2; ++i)
        others.insert(std::to_string(Login("guest-search-" + std::to_string(i), "Seeker").Int("nSeq")));

    const Rows found =
        Call("coop_search_bynickname.php", Own() + "&nickname=" + SampleAccounts::kFriendNickname).Rows(nullptr);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(std::to_string(m_friend), found[0].at("seq"));
    EXPECT_EQ(found[0].at("seq"), found[0].at("index"));
    EXPECT_EQ(SampleAccounts::kFriendNickname, found[0].at("nickname"));
    EXPECT_EQ("0", found[0].at("sec"));
    // A nickname nobody has is a successful search without rows, while an empty nickname is
    // refused.
    EXPECT_EQ(1, Call("coop_search_bynickname.php", Own() + "&nickname=Nobody").Int("ret"));
    EXPECT_TRUE(Call("coop_search_bynickname.php", Own() + "&nickname=Nobody").Rows(nullptr).empty());
    EXPECT_EQ(0, Call("coop_search_bynickname.php", Own() + "&nickname=").Int("ret"));

    std::set<std::string> recommended;
    // The value -1 asks for the first page. After that, the index of the last row received asks
    // for the rows that follow it.
    std::string before = "-1";
    // The loop normally ends at the first empty page. The limit of 5 keeps the test from running
    // forever if the script kept returning rows.
    for (int page = 0; page < 5; ++page) {
        const ScriptReply reply = Call("coop_search_recommand_friends.php", Own() + "&reqidx=" + before);
        ASSERT_EQ(1, reply.Int("ret")) << page;
        const Rows rows = reply.Rows(nullptr);
        if (rows.empty())
            break;
        EXPECT_LE(rows.size(), static_cast<size_t>(CoopSearchScripts::kPageSize)) << page;
        for (const auto& row : rows) {
            // insert() reports false for a player already seen, on this page or an earlier one, so
            // overlapping pages fail here.
            EXPECT_TRUE(recommended.insert(row.at("seq")).second) << row.at("seq") << " twice";
            if (before != "-1")
                EXPECT_LT(std::stoi(row.at("index")), std::stoi(before));
        }
        before = rows.back().at("index");
    }
    // Comparing whole sets catches a player that was left out as well as one that should not be
    // there, such as the guest or the sample friend.
    EXPECT_EQ(others, recommended) << "neither the player nor its friend";
    EXPECT_EQ(0, Call("coop_search_recommand_friends.php", Own()).Int("ret"));
}

} // namespace
