// The hub's friend chain on the loopback game server (friend pages, the sync of the
// difference, random players, then the defence ranking) and the order of its lists.

#include "game/foundation/managers/Social.h"
#include "game/foundation/player/AttendanceRecord.h"
#include "game/popups/PopupAttendance.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/XmlReply.h"

#include <map>

namespace {

using socialhub::SocialHubFixture;
using testsupport::FakeRequestRecord;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

// The popup type number under which the attendance card is both listed and looked up.
constexpr int kAttendanceType = 31;

// The player's record has the key 900 and the sequence number 42. Each test adds the friends it
// needs, because the chain depends on how many there are and which are still unmatched.
class SocialFriends : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        me = SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    }

    // Starts the chain on an opened hub and runs frames until the defence ranking is asked for.
    PopupSocial* RunChain()
    {
        // Counted first because a test may run the chain several times on one server, and an
        // earlier ranking request must not end the wait. The wait ends when the request is sent,
        // not when it is answered.
        const size_t ranked = ParamsOf("defense_rank").size();
        PopupSocial* hub = OpenHub();
        if (!hub)
            return nullptr;
        hub->LoadFriendData();
        EXPECT_TRUE(FramesUntil([this, ranked] { return ParamsOf("defense_rank").size() > ranked; }));
        return hub;
    }

    // Gives the parameters of one script's requests in the order they were sent, so index 0 is the
    // first page or the first sync.
    std::vector<std::map<std::string, std::string>> ParamsOf(const std::string& script) const
    {
        std::vector<std::map<std::string, std::string>> found;
        for (const FakeRequestRecord& request : server.Requests())
            if (request.script == script)
                found.push_back(request.params);
        return found;
    }

    // Marks a friend as not yet matched by the server. The chain offers such friends for addition,
    // and a reply that names one clears the mark.
    static SocialUser* Unsynced(SocialUser* user)
    {
        user->m_bUnmatched = 1;
        return user;
    }

    SocialUser* me = nullptr;
};

// The key says which friend is meant. The position decides where the next page starts.
XmlReply::Fields Entry(const std::string& key, const std::string& position)
{
    return {{"szemail", key}, {"nseqfriends", position}};
}

TEST_F(SocialFriends, TheChainPagesSyncsTheDifferenceInBatchesAndTopsUpWithRandomPlayers)
{
    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    SocialUser* bo = Unsynced(SocialNetworkFixture::AddFriend(502, "Bo", 0));
    Unsynced(SocialNetworkFixture::AddFriend(503, "Cy", 0));
    Unsynced(SocialNetworkFixture::AddFriend(504, "Di", 0));
    // Ann starts with values that differ from the reply, so each change can be seen. Her third
    // army entry is filled because the reply names only two armies.
    ann->m_bCanReceiveSoul = 0;
    ann->m_army[2].unitIndex = 9;
    // The limit of 2 sets how many additions one sync may carry. The key "gone" matches no friend
    // and becomes a deletion, and its position 12 is the highest one that counts, so the next page
    // starts there.
    server.QueueReply("friends_request", XmlReply()
                                             .Int("limitcnt", 2)
                                             .Row("data", {{"szemail", "501"},
                                                           {"nseqfriends", "7"},
                                                           {"ninfinityscore", "300"},
                                                           {"recvsoulusable", "1"},
                                                           {"byrestuser", "1"},
                                                           {"shpettype", "3"},
                                                           {"byarmy_0_level", "3"},
                                                           {"byarmy_4_level", "1"}})
                                             .Row("data", Entry("gone", "12"))
                                             // Without a key it counts for nothing, not even its position.
                                             .Row("data", {{"nseqfriends", "99"}}));
    // A page without rows moves the position no further, which ends the paging and lets the sync
    // begin.
    server.QueueReply("friends_request", XmlReply().Int("limitcnt", 2));
    // Only Bo is named, so only Bo becomes matched. Cy was sent in the same batch and stays out of
    // the reply.
    server.QueueReply("friends_sync", XmlReply().Row("data", Entry("502", "20")));
    server.QueueReply("friends_sync", XmlReply().Int("ret", 1));
    // Random players come in a nested element, not directly under the root like the friends.
    server.QueueReply("random_friends",
                      XmlReply().Child("randomfriends",
                                       XmlReply().Row("data", {{"friendsemail", "777"}, {"friendsnickname", "Rex"}})));
    server.QueueReply("defense_rank", XmlReply().Int("ret", 1));
    ASSERT_NE(nullptr, RunChain());

    EXPECT_EQ((std::vector<std::string>{"friends_request", "friends_request", "friends_sync", "friends_sync",
                                        "random_friends", "defense_rank"}),
              Scripts());
    const auto pages = ParamsOf("friends_request");
    ASSERT_EQ(2u, pages.size());
    EXPECT_EQ("0", pages[0].at("frndseqstart"));
    EXPECT_EQ("12", pages[1].at("frndseqstart"));
    const auto syncs = ParamsOf("friends_sync");
    ASSERT_EQ(2u, syncs.size());
    // The deletion travels with the first batch only. Three additions at a limit of 2 make two
    // batches, 502 with 503 and then 504, with keys joined by dots.
    EXPECT_EQ("gone", syncs[0].at("delfriendlist"));
    EXPECT_EQ("502.503", syncs[0].at("addfriendlist"));
    EXPECT_EQ(0u, syncs[1].count("delfriendlist"));
    EXPECT_EQ("504", syncs[1].at("addfriendlist"));
    const auto random = ParamsOf("random_friends");
    ASSERT_EQ(1u, random.size());
    EXPECT_EQ("900", random[0].at("email")) << "the own record's key, not the account e-mail";
    // Four friends are in the list at this point, and 18 more make 22, the number with which the
    // next test expects no request for random players.
    EXPECT_EQ("18", random[0].at("needcount"));

    EXPECT_EQ(7, ann->m_nSeq);
    EXPECT_EQ(300, ann->m_nInfinityScore);
    EXPECT_EQ(1, ann->m_bCanReceiveSoul);
    EXPECT_EQ(1, ann->m_byRestUser);
    EXPECT_EQ(3, ann->m_shPetType);
    // Army 0 has level 3 and army 4 has level 1, so the stronger one takes the first entry.
    EXPECT_EQ(0, ann->m_army[0].unitIndex);
    EXPECT_EQ(4, ann->m_army[1].unitIndex);
    EXPECT_EQ(9, ann->m_army[2].unitIndex) << "a third army that does not exist leaves its entry";
    EXPECT_EQ(0, bo->m_bUnmatched) << "the sync reply matched Bo";
    EXPECT_EQ(20, bo->m_nSeq);
    SocialManager* social = SocialManager::GetInstance();
    ASSERT_EQ(5, social->GetFriendCount()) << "the random player joins the friends";
    // The four friends added above hold indexes 0 to 3, and the random player is appended behind
    // them.
    const SocialUser* rex = social->GetFriend(4);
    EXPECT_STREQ("Rex", rex->m_szNickname);
    EXPECT_EQ(777, rex->m_llId);
    EXPECT_EQ(SocialUser::kRandomUser, rex->m_nKind);
    EXPECT_EQ(1, rex->m_bRandomUser);
}

// Paging ends when a page moves no further; a sync goes out only when it can carry something.
TEST_F(SocialFriends, TheChainSkipsWhatHasNothingToDoAndNeverRepeatsItself)
{
    // Each case gives one raw friend page and the full list of scripts that must follow it.
    // Matched friends get keys from 1000 upwards, and the unmatched one has key 2000.
    struct Case {
        const char* name;
        int matchedFriends;
        bool unsyncedFriend;
        std::string page;
        std::vector<std::string> syncReplies;
        std::vector<std::string> scripts;
    };
    // The key 1000 matches the first friend, so there is nothing to delete, and without a position
    // the paging can't advance.
    const std::string dataWithoutPositions = XmlReply().Row("data", {{"szemail", "1000"}}).Document();
    const std::string noData = XmlReply().Int("limitcnt", 5).Document();
    // The page names no limit and a key that no friend has, so the sync can carry a deletion but
    // no addition.
    const std::string deletionOnly = XmlReply().Row("data", {{"szemail", "gone"}}).Document();
    // This answer has data, yet it must not bring a second sync, as the deletion has already been
    // sent.
    const std::string syncWithData = XmlReply().Row("data", {{"szemail", "1000"}}).Document();
    const Case cases[] = {
        {"a page without positions, nothing to sync",
         1,
         false,
         dataWithoutPositions,
         {},
         {"friends_request", "random_friends", "defense_rank"}},
        {"22 friends want no random players", 22, false, noData, {}, {"friends_request", "defense_rank"}},
        {"an unreadable page gives no limit for additions",
         1,
         true,
         "<server><data>",
         {},
         {"friends_request", "random_friends", "defense_rank"}},
        {"no limit: deletions once, then on",
         1,
         true,
         deletionOnly,
         {syncWithData},
         {"friends_request", "friends_sync", "random_friends", "defense_rank"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Friends would otherwise add up from case to case and change both the sync and the need
        // for random players.
        SocialManager::GetInstance()->GetNetwork()->ClearFriendLists();
        // The earlier case's defence ranking would be shown from the cache, unasked.
        SocialManager::GetInstance()->ClearRecords();
        Popups()->CloseAll();
        // The server keeps the requests of all cases, so each case compares only those from this
        // index on.
        const size_t before = server.Requests().size();
        for (int i = 0; i < c.matchedFriends; ++i)
            SocialNetworkFixture::AddFriend(1000 + i, "Friend", 100 + i);
        if (c.unsyncedFriend)
            Unsynced(SocialNetworkFixture::AddFriend(2000, "New", 0));
        server.QueueRawReply("friends_request", c.page);
        for (const std::string& reply : c.syncReplies)
            server.QueueRawReply("friends_sync", reply);
        // Queued for every case. With 22 friends it goes unused, and since these replies are all
        // alike, a leftover one does not disturb the next case.
        server.QueueReply("random_friends", XmlReply().Int("ret", 1));
        server.QueueReply("defense_rank", XmlReply().Int("ret", 1));
        ASSERT_NE(nullptr, RunChain());
        // The helper stops at the ranking request. These extra frames give a step that wrongly
        // repeats itself time to show up in the list.
        Frames(5);
        const std::vector<std::string> scripts = Scripts();
        EXPECT_EQ(c.scripts, std::vector<std::string>(scripts.begin() + static_cast<long>(before), scripts.end()));
        const auto requests = server.Requests();
        for (size_t i = before; i < requests.size(); ++i) {
            if (requests[i].script == "friends_sync") {
                // The list is sent even when it is empty, although an unmatched friend is waiting,
                // because no limit was given.
                EXPECT_EQ("", requests[i].params.at("addfriendlist")) << "no limit, no additions";
            }
        }
    }
    EXPECT_TRUE(server.Unexpected().empty());
}

TEST_F(SocialFriends, TheThreeStrongestArmiesGoFirstAndTiesGoByTheTieValue)
{
    // Levels are given as pairs of army index and level. In the last case army 7 leads with level
    // 2, and three armies tie at level 1. Armies 3 and 1 win the two remaining places and army 8
    // drops out.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> levels; // index, level
        std::vector<int> order;
    };
    const Case cases[] = {
        {"scores 30 and 10", {{0, 3}, {4, 1}}, {0, 4}},
        {"a tie at 10: tie value 22 over 21", {{0, 1}, {4, 1}}, {4, 0}},
        {"four armies keep three", {{3, 1}, {7, 2}, {1, 1}, {8, 1}}, {7, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocialUser user;
        // The third entry gets values beforehand, so a case with only two armies shows whether the
        // pick touches an entry it has no army for.
        user.m_army[2].unitIndex = 11;
        user.m_army[2].power = -5;
        // Level 0 means that there is no such army, so only the indexes named by the case take
        // part.
        uint8_t levels[SocialUser::kArmyEntries] = {};
        for (const auto& level : c.levels)
            levels[level.first] = static_cast<uint8_t>(level.second);
        PopupSocial::PickTopArmies(&user, levels);
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(1, user.m_army[i].used);
            EXPECT_EQ(c.order[i], user.m_army[i].unitIndex);
            // The entry takes its level from the array passed in, at the index of the chosen army.
            EXPECT_EQ(levels[c.order[i]], user.m_army[i].level);
        }
        if (c.order.size() < 3) {
            EXPECT_EQ(11, user.m_army[2].unitIndex) << "no third army: the entry stays";
            EXPECT_EQ(-5, user.m_army[2].power);
        }
    }
}

TEST_F(SocialFriends, SupportFriendsGoByLevelWithRestingFriendsLastAndTheTutorialsPlaceholdersFirst)
{
    SetFirstWorldMask(0xF);
    SocialUser* low = SocialNetworkFixture::AddFriend(501, "Low", 11);
    SocialUser* high = SocialNetworkFixture::AddFriend(502, "High", 12);
    SocialUser* resting = SocialNetworkFixture::AddFriend(503, "Resting", 13);
    SocialUser* middle = SocialNetworkFixture::AddFriend(504, "Middle", 14);
    Social* network = SocialManager::GetInstance()->GetNetwork();
    network->AddPlaceholderFriends();
    SocialUser* first = nullptr;
    SocialUser* second = nullptr;
    // The placeholders are found by their marks, 1 and 2, so the test does not depend on where
    // they stand in the list.
    for (int i = 0; i < network->GetFriendCount(); ++i) {
        SocialUser* user = network->GetFriend(i);
        if (user->m_byPlaceholder == 1)
            first = user;
        else if (user->m_byPlaceholder == 2)
            second = user;
    }
    ASSERT_TRUE(first && second);
    low->m_byLevel = 1;
    high->m_byLevel = 9;
    resting->m_byLevel = 20;
    middle->m_byLevel = 5;
    // Level 0 is below every real friend's level, so a placeholder at the front can't have got
    // there by level.
    second->m_byLevel = first->m_byLevel = 0;
    // The resting friend has the highest level, 20, so only the cooldown can put him behind the
    // others. The first placeholder rests too, which shows whether its special place overrides
    // that.
    Player()->SetSupportCooldown(resting->m_llId, 600, true);
    Player()->SetSupportCooldown(first->m_llId, 600, true);
    struct Case {
        int world;
        int stage;
        std::vector<const SocialUser*> order;
    };
    // In world 1 the placeholders sort like anyone else: levels 9, 5, 1 and 0, then the resting
    // ones with 20 and 0. In world 0 both placeholders lead, even the resting one, and the real
    // friends follow.
    for (const Case& c : {Case{1, 4, {high, middle, low, second, resting, first}},
                          Case{0, 4, {first, second, high, middle, low, resting}}}) {
        SCOPED_TRACE(c.world);
        PopupSocial* hub = OpenHub();
        ASSERT_NE(nullptr, hub);
        hub->SetMode(PopupSocial::kSupportFriends);
        hub->SetStage(c.world, c.stage);
        hub->AddTab(PopupSocial::kSupportPage);
        std::vector<const SocialUser*> shown;
        for (const SocialRow* row : hub->GetRows())
            shown.push_back(row->user);
        EXPECT_EQ(c.order, shown);
        // Ranks are given before the resting friends move back. Level 20 gets rank 1 and level 9
        // gets rank 2, although the row with rank 2 is shown above it.
        EXPECT_EQ(2, RowOf(*hub, high)->rank);
        EXPECT_EQ(1, RowOf(*hub, resting)->rank) << "ranked by level before the resting moved";
        Popups()->CloseAll();
    }
}

TEST_F(SocialFriends, TheFriendRankingGetsAHeaderOnlyOverTwoOrMoreRows)
{
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kFriends);
    // With no friends the page holds only the player's row, ranked 1, and no header.
    ASSERT_EQ(1u, hub->GetRows().size());
    EXPECT_EQ(me, hub->GetRows()[0]->user);
    EXPECT_EQ(1, hub->GetRows()[0]->rank);

    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    ann->m_nInfinityScore = 500;
    me->m_nInfinityScore = 200;
    // The mode is set again to rebuild the page, since the new friend and the scores came after
    // the first build.
    hub->SetMode(PopupSocial::kFriends);
    const auto& rows = hub->GetRows();
    ASSERT_EQ(3u, rows.size());
    // The header is a row without a user, marked by rank -2 and without buttons. It takes index 0
    // and no place in the ranking, so Ann with 500 is still rank 1 and the player with 200 is rank
    // 2.
    EXPECT_EQ(nullptr, rows[0]->user);
    EXPECT_EQ(-2, rows[0]->rank);
    EXPECT_FALSE(rows[0]->buttonA || rows[0]->buttonB);
    EXPECT_EQ(ann, rows[1]->user);
    EXPECT_EQ(1, rows[1]->rank);
    EXPECT_EQ(me, rows[2]->user);
    EXPECT_EQ(2, rows[2]->rank);
}

TEST_F(SocialFriends, TheAttendanceRewardShowsOnceAndLogsTodaysAmountByItsType)
{
    // The day counts from 1, so today's reward is row day - 1. Day 1 logs 100 leaf under getblue,
    // day 2 logs 20 blue under getgold and day 3 logs 3 soul under getberry. Day 4 has no row and
    // logs zeros.
    struct Case {
        int day;
        int getgold;
        int getblue;
        int getberry;
    };
    // Rows: day 0 leaf 100, day 1 blue 20, day 2 soul 3.
    for (const Case& c : {Case{1, 0, 100, 0}, Case{2, 20, 0, 0}, Case{3, 0, 0, 3}, Case{4, 0, 0, 0}}) {
        SCOPED_TRACE(c.day);
        AttendanceRecord* attendance = Player()->GetAttendance();
        // Set anew in every round, because showing the card puts the count back to 0.
        attendance->attendanceCount = static_cast<uint8_t>(c.day);
        attendance->rewards = {{100, 0, 0}, {20, 1, 1}, {3, 2, 2}};
        testsupport::GameLogRecords gameLogs;
        const size_t logsBefore = gameLogs.Sent().size();
        PopupSocial* hub = OpenHub();
        ASSERT_NE(nullptr, hub);
        hub->SetMode(PopupSocial::kFriends);
        // The second call must not open another card. By then the count is 0, so exactly one is
        // expected below.
        hub->SetMode(PopupSocial::kFriends);
        const auto cards = OpenOfType(kAttendanceType);
        ASSERT_EQ(1u, cards.size());
        auto* card = Popups()->FindPopupAs<PopupAttendance>(cards.front().handle, kAttendanceType);
        ASSERT_NE(nullptr, card);
        EXPECT_EQ(c.day, card->GetDayCount());
        // The card has the whole reward table, not just today's row, so row 1 reads 20 on each
        // day.
        EXPECT_EQ(20, card->GetRewardAmount(1));
        EXPECT_EQ(0, Player()->GetAttendance()->attendanceCount);
        const auto logs = gameLogs.SentAtLeast(logsBefore + 1);
        ASSERT_EQ(logsBefore + 1, logs.size());
        EXPECT_EQ(c.getgold, logs.back().members.at("getgold").asInt());
        EXPECT_EQ(c.getblue, logs.back().members.at("getblue").asInt());
        EXPECT_EQ(c.getberry, logs.back().members.at("getberry").asInt());
        // The logged count is the day as it was before the reset.
        EXPECT_EQ(c.day, logs.back().members.at("count").asInt());
        Popups()->CloseAll();
    }
}

} // namespace
