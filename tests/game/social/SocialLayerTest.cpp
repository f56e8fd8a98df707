// The social layer's records and message limits: merging a known user, the lists by kind,
// the selected-friend refresh and the per-kind intervals of the platform network's history.

#include "game/foundation/managers/Social.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "port/core/Clock.h"
#include "tests/support/player/SocialNetworkFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::SocialNetworkFixture;

// Replaces the real-time clock with a number the test moves by hand, so intervals of an hour or a
// day pass without waiting.
class SocialLayer : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The lambda holds this fixture's address, so TearDown must put back an empty source
        // before the fixture is destroyed.
        port::Clock::SetRealTimeSource([this] { return now; });
    }
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    static SocialManager* Manager() { return SocialManager::GetInstance(); }

    // In seconds, and far above zero, because 0.0 is what a message kind that was never recorded
    // reads as.
    double now = 1.7e9;
};

// The count stays the same and the last friend is still "Ann": the second record's nickname is not
// copied over. After the move the manager owns that record, so only the known one is inspected.
TEST_F(SocialLayer, AKnownIdIsMarkedUnmatchedAndTheNewRecordDropped)
{
    SocialUser* known = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    const int friends = Manager()->GetFriendCount();
    auto again = std::make_unique<SocialUser>();
    again->m_nKind = SocialUser::kPlayingFriend;
    again->m_llId = 501;
    again->SetNickname("Other Ann");
    Manager()->AddOrMergeUser(std::move(again));
    EXPECT_EQ(friends, Manager()->GetFriendCount());
    EXPECT_EQ(1, known->m_bUnmatched);
    EXPECT_STREQ("Ann", Manager()->GetFriend(friends - 1)->m_szNickname);
}

// Friends keep the order in which they were added, with the random user after Ann. An index past
// the end of a list gives null.
TEST_F(SocialLayer, UsersJoinTheListOfTheirKind)
{
    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    SocialUser* cy = SocialNetworkFixture::AddInvitee(700, "Cy");
    SocialUser* rex = SocialNetworkFixture::AddRandomUser(800, "Rex", 30);
    EXPECT_EQ(2, Manager()->GetFriendCount()) << "random users count as friends";
    EXPECT_EQ(ann, Manager()->GetFriend(0));
    EXPECT_EQ(rex, Manager()->GetFriend(1));
    EXPECT_EQ(1, Manager()->GetNonPlayingFriendCount());
    EXPECT_EQ(cy, Manager()->GetNonPlayingFriend(0));
    EXPECT_EQ(nullptr, Manager()->GetNonPlayingFriend(1));
    EXPECT_EQ(0, Manager()->GetThirdListCount());
    EXPECT_EQ(nullptr, Manager()->GetThirdListUser(0));
    Manager()->GetNetwork()->RemoveUsersOfKind(SocialUser::kRandomUser);
    EXPECT_EQ(1, Manager()->GetFriendCount());
    Manager()->ClearFriendLists();
    EXPECT_EQ(0, Manager()->GetNonPlayingFriendCount());
}

// A random user and a null user are refused even though nothing has been recorded; a friend
// without history is accepted.
TEST_F(SocialLayer, MessagesRespectTheUserAndTheKindsInterval)
{
    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    SocialUser* rex = SocialNetworkFixture::AddRandomUser(800, "Rex", 30);
    EXPECT_FALSE(Manager()->CanSendMessage(rex, 1));
    EXPECT_FALSE(Manager()->CanSendMessage(nullptr, 1));
    EXPECT_TRUE(Manager()->CanSendMessage(ann, 1));

    auto* network = dynamic_cast<SocialCorvaneS*>(Manager()->GetNetwork());
    ASSERT_NE(nullptr, network);
    SocialMessageHistory* history = network->GetMessageHistory();
    ASSERT_NE(nullptr, history);
    struct Case {
        int kind;
        double interval;
    };
    // Kind 1 waits a day and kind 6 an hour. The second round starts at the time the first one
    // ended, 86401 seconds on, so sent is read anew from now.
    for (const Case& c : {Case{1, 86400}, Case{6, 3600}}) {
        SCOPED_TRACE(c.kind);
        const double sent = now;
        history->Record(ann->m_szId, c.kind);
        EXPECT_DOUBLE_EQ(sent, Manager()->GetLastMessageTime(ann, c.kind));
        // Exactly at sent + interval the message is still refused; one second later it is allowed,
        // so the comparison is strict.
        now = sent + c.interval;
        EXPECT_FALSE(Manager()->CanSendMessage(ann, c.kind)) << "the interval has not passed";
        now = sent + c.interval + 1;
        EXPECT_TRUE(Manager()->CanSendMessage(ann, c.kind));
    }
    // Kind 2 was never recorded, so the entries for kinds 1 and 6 must not show up under it.
    EXPECT_EQ(0.0, Manager()->GetLastMessageTime(ann, 2));
}

TEST_F(SocialLayer, UsedSupportFriendsLeaveTheirSlotsAndTheSecondMovesForward)
{
    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    SocialUser* bo = SocialNetworkFixture::AddFriend(502, "Bo", 12);
    Manager()->SetSelectedFriend(0, ann);
    Manager()->SetSelectedFriend(1, bo);
    // There are two slots, 0 and 1; setting index 2 is ignored and reading it gives null.
    Manager()->SetSelectedFriend(2, ann);
    EXPECT_EQ(nullptr, Manager()->GetSelectedFriend(2));
    // Ann's mark empties slot 0, so Bo moves from slot 1 to slot 0 and slot 1 ends up null.
    ann->m_bSupportUsed = 1;
    Manager()->RefreshSelectedFriends();
    EXPECT_EQ(bo, Manager()->GetSelectedFriend(0));
    EXPECT_EQ(nullptr, Manager()->GetSelectedFriend(1));
    Manager()->SetSelectedFriend(1, ann);
    EXPECT_EQ(0, ann->m_bSupportUsed) << "choosing a friend again clears the mark";
}

} // namespace
