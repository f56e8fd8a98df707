// The records and codes every social network shares: the event queue and result code, the
// lists by kind, merging a known id, the placeholder friends, removal by kind, and the
// text and picture limits of a record.

#include "game/foundation/player/SocialUser.h"
#include "game/social/SocialCorvaneS.h"
#include "tests/support/app/TempHomeTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class SocialNetwork : public testsupport::TempHomeTest {
  protected:
    SocialUser* Add(int kind, int64_t id)
    {
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = kind;
        user->m_llId = id;
        SocialUser* added = user.get();
        network.AddUser(std::move(user));
        return added;
    }

    // A network that is never initialised: no bridge is touched.
    SocialCorvaneS network;
};

TEST_F(SocialNetwork, EventQueueAndResultCodeAnswerOnceThenMinusOne)
{
    network.SetCurrentEvent(5);
    EXPECT_EQ(-1, network.PopEventCode()) << "the current event is not queued";
    EXPECT_EQ(-1, network.GetCurrentEvent());

    network.TranslateEvent(2);
    network.TranslateEvent(1);
    EXPECT_EQ(1, network.PopEventCode());
    EXPECT_EQ(0, network.PopEventCode());
    EXPECT_EQ(-1, network.PopEventCode());
    EXPECT_EQ(1, network.TakeResultCode());
    EXPECT_EQ(-1, network.TakeResultCode());
}

TEST_F(SocialNetwork, RandomUsersCountAsFriendsAndTheThirdListStaysEmpty)
{
    SocialUser* random = Add(SocialUser::kRandomUser, 30);
    EXPECT_EQ(1, network.GetFriendCount());
    EXPECT_EQ(random, network.GetFriend(0));
    EXPECT_EQ(0, network.GetThirdListCount());
    EXPECT_EQ(nullptr, network.GetThirdListUser(0));
    EXPECT_EQ(nullptr, network.GetFriend(-1));
    EXPECT_EQ(nullptr, network.GetFriend(1));
}

TEST_F(SocialNetwork, AKnownIdKeepsTheOldRecordFlagged)
{
    SocialUser* known = Add(SocialUser::kPlayingFriend, 501);
    auto again = std::make_unique<SocialUser>();
    again->m_nKind = SocialUser::kOtherFriend;
    again->m_llId = 501;
    network.AddOrMergeUser(std::move(again));
    EXPECT_EQ(1, known->m_bUnmatched);
    EXPECT_EQ(1, network.GetFriendCount());
    EXPECT_EQ(0, network.GetNonPlayingFriendCount());
}

TEST_F(SocialNetwork, PlaceholderFriendsAreAddedOnce)
{
    network.AddPlaceholderFriends();
    network.AddPlaceholderFriends();
    ASSERT_EQ(2, network.GetFriendCount());
    EXPECT_EQ(-1, network.GetFriend(0)->m_llId);
    EXPECT_EQ(-2, network.GetFriend(1)->m_llId);
    EXPECT_EQ(2, network.GetFriend(1)->m_byPlaceholder);
}

TEST_F(SocialNetwork, RemovalByKindAndClearingTheFriendListsKeepTheOwnRecord)
{
    struct Case {
        const char* name;
        bool clearAll;
        int friends;
        int others;
    };
    for (const Case& c : {Case{"remove kind 3", false, 1, 1}, Case{"clear friend lists", true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        network.DeleteAllUsers();
        SocialUser* me = Add(SocialUser::kOwnUser, 1);
        SocialUser* playing = Add(SocialUser::kPlayingFriend, 2);
        Add(SocialUser::kRandomUser, 3);
        Add(SocialUser::kOtherFriend, 4);
        if (c.clearAll)
            network.ClearFriendLists();
        else
            network.RemoveUsersOfKind(SocialUser::kRandomUser);
        EXPECT_EQ(me, network.GetMyUser());
        EXPECT_EQ(c.friends, network.GetFriendCount());
        EXPECT_EQ(c.others, network.GetNonPlayingFriendCount());
        if (c.friends) {
            EXPECT_EQ(playing, network.GetFriend(0));
        }
    }
}

TEST_F(SocialNetwork, RecordTextsAndPicturesKeepTheirLimits)
{
    SocialUser user;
    user.SetNickname(std::string(60, 'n').c_str());
    EXPECT_EQ(std::string(40, 'n'), user.m_szNickname);

    struct Case {
        const char* url;
        const char* kept;
        const char* file;
    };
    for (const Case& c : {Case{"http://img.test/a/b/pic.jpg", "http://img.test/a/b/pic.jpg", "pic.jpg"},
                          Case{"http://img.test/a/anim.GIF", "", ""}, Case{"http://img.test/anim.gif", "", ""},
                          Case{nullptr, "", ""}}) {
        SCOPED_TRACE(c.url ? c.url : "no picture");
        user.SetPicture("http://img.test/before.png");
        user.SetPicture(c.url);
        EXPECT_EQ(c.kept, user.m_pszImageUrl);
        EXPECT_STREQ(c.file, user.m_szImageFile);
    }
}

} // namespace
