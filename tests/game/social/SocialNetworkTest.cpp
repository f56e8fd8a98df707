// The records and codes every social network shares: the event queue and result code, the
// lists by kind, merging a known id, the placeholder friends, removal by kind (which empties
// the selected-friend slots and drops the cached ranking rows of the removed records), the
// text and picture limits of a record, and loading a cached profile picture onto a record.

#include "engine/graphics/VtGraphicTexture2D.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/records/SocialRow.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/PngFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs most checks on its own network object, while the selected-friend slots and ranking rows
// live in the SocialManager singleton and outlast a test.
class SocialNetwork : public testsupport::TempHomeTest {
  protected:
    // The raw pointer is taken before the move because the network owns the record from then on.
    // It stays valid only until that record is removed or deleted.
    SocialUser* Add(int kind, int64_t id)
    {
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = kind;
        user->m_llId = id;
        SocialUser* added = user.get();
        network.AddUser(std::move(user));
        return added;
    }

    // A 4 x 4 picture.
    static void WritePicture(const std::string& path)
    {
        // 4 x 4 pixels with 4 bytes each make the 64 bytes of pixel data.
        testsupport::TestRoots::WriteFile(path, testsupport::PngFixture::Encode(4, 4, testsupport::PngFixture::kRgba,
                                                                                std::vector<uint8_t>(64, 0xC0)));
    }

    // A network that is never initialised: no bridge is touched.
    SocialCorvaneS network;
};

// Reading consumes: each event code and the result code come back once, and -1 means that nothing
// is left. Code 0 is a real answer, so callers must compare with -1 and not test for zero.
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

// With one friend listed, index 0 is the only valid one; -1 and 1 on either side give null instead
// of reading outside the list.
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

// The match is by id alone: the second record has another kind, yet it does not enter the
// non-playing list, and the old record stays where it was.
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

// The second call must find the placeholders already there. They carry the negative ids -1 and -2,
// and m_byPlaceholder is 2 on the second one.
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
    // Four records are added per case. Removing the random user takes the friend count from 2 to 1
    // and leaves the one non-playing friend; clearing the lists takes both counts to 0.
    for (const Case& c : {Case{"remove kind 3", false, 1, 1}, Case{"clear friend lists", true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one network, so it is emptied first or the counts would add up.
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
        // After clearing, playing points to a deleted record, so it is compared only in the case
        // that keeps it.
        if (c.friends) {
            EXPECT_EQ(playing, network.GetFriend(0));
        }
    }
}

// A deleted record leaves no selected-friend slot and no cached ranking row pointing at it, so
// the defence page reopened after a sign-in draws no freed record.
TEST_F(SocialNetwork, ASelectedFriendSlotAndACachedRankingRowForgetADeletedRecord)
{
    // Lambdas without captures convert to the plain function pointer, which lets one table drive
    // three ways of deleting. keepsOther says whether the kOtherFriend record survives.
    struct Case {
        const char* name;
        void (*remove)(Social&);
        bool keepsOther;
    };
    const Case cases[] = {
        {"remove kind 1", [](Social& social) { social.RemoveUsersOfKind(SocialUser::kPlayingFriend); }, true},
        {"clear friend lists", [](Social& social) { social.ClearFriendLists(); }, false},
        {"delete all users", [](Social& social) { social.DeleteAllUsers(); }, false},
    };
    SocialManager* manager = SocialManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.DeleteAllUsers();
        SocialUser* playing = Add(SocialUser::kPlayingFriend, 2);
        SocialUser* other = Add(SocialUser::kOtherFriend, 4);
        // The slots belong to the singleton and the records to this fixture's network, so the
        // deletion has to reach across from one object to the other.
        manager->SetSelectedFriend(0, playing);
        manager->SetSelectedFriend(1, other);
        manager->ClearRecords();
        // Each row holds a plain pointer to its user and does not own it, which is why a row has
        // to go when its record is deleted.
        for (SocialUser* user : {playing, other}) {
            manager->GetRecords().push_back(std::make_unique<SocialRow>());
            manager->GetRecords().back()->user = user;
        }
        c.remove(network);
        EXPECT_EQ(nullptr, manager->GetSelectedFriend(0));
        // The surviving friend stays in slot 1. Deletion only empties the slot concerned; moving
        // the second friend forward is left to RefreshSelectedFriends.
        EXPECT_EQ(c.keepsOther ? other : nullptr, manager->GetSelectedFriend(1));
        std::vector<const SocialUser*> ranked;
        for (const std::unique_ptr<SocialRow>& row : manager->GetRecords())
            ranked.push_back(row->user);
        // Whole rows are dropped, not just their user pointers: a row left behind with a null user
        // would make the list too long and fail here.
        EXPECT_EQ(c.keepsOther ? std::vector<const SocialUser*>{other} : std::vector<const SocialUser*>{}, ranked);
    }
    // The rows would otherwise outlive this test in the singleton and point at records that go
    // away with the network.
    manager->ClearRecords();
}

// A nickname of 60 characters is cut to its first 40.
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
    // A picture address is kept whole, and its file name is the part after the last slash. A .gif
    // address is refused in either letter case and, like null, leaves both texts empty.
    for (const Case& c : {Case{"http://img.test/a/b/pic.jpg", "http://img.test/a/b/pic.jpg", "pic.jpg"},
                          Case{"http://img.test/a/anim.GIF", "", ""}, Case{"http://img.test/anim.gif", "", ""},
                          Case{nullptr, "", ""}}) {
        SCOPED_TRACE(c.url ? c.url : "no picture");
        // A valid picture is set first, so the empty texts prove that a refused address clears the
        // old one instead of leaving it in place.
        user.SetPicture("http://img.test/before.png");
        user.SetPicture(c.url);
        EXPECT_EQ(c.kept, user.m_pszImageUrl);
        EXPECT_STREQ(c.file, user.m_szImageFile);
    }
}

// The picture lands on the listed record that carries the user's id, whichever record asks.
TEST_F(SocialNetwork, AProfilePictureLandsOnTheListedRecordWithTheUsersId)
{
    // Pictures are loaded as textures, so a GL context has to exist before the first one.
    testsupport::GlTestContext gl;
    const std::string folder = m_roots.Base() + "/pictures";
    WritePicture(folder + "/7.png");
    struct Case {
        const char* name;
        int listedKind; // -1: nobody listed carries the id
    };
    for (const Case& c : {Case{"own record", SocialUser::kOwnUser}, Case{"friend", SocialUser::kPlayingFriend},
                          Case{"friend who does not play", SocialUser::kOtherFriend}, Case{"nobody", -1}}) {
        SCOPED_TRACE(c.name);
        network.DeleteAllUsers();
        Add(SocialUser::kOwnUser, 1);
        SocialUser* listed = c.listedKind >= 0 ? Add(c.listedKind, 7) : nullptr;
        // This record is never added to the network. It alone carries the ready flag and file
        // name, so a successful load shows that both are read from the asking record while the
        // target is found by id 7.
        SocialUser asking;
        asking.m_llId = 7;
        asking.m_bImageReady = true;
        asking.SetImageFile("7.png");

        network.SetUserProfileImage(&asking, folder.c_str());
        EXPECT_EQ(nullptr, asking.m_pImage) << "only the listed record keeps the picture";
        if (listed) {
            // The width of 4 matches the written file, so the picture was really decoded and not
            // just given an empty object.
            ASSERT_NE(nullptr, listed->m_pImage);
            EXPECT_EQ(4, listed->m_pImage->GetWidth());
        }
    }
}

// Here the listed record asks for itself, so the id always matches and each case fails only for
// its own reason.
TEST_F(SocialNetwork, NoProfilePictureFromAnUnreadyRecordAHostileNameOrAFileThatIsNoImage)
{
    testsupport::GlTestContext gl;
    const std::string folder = m_roots.Base() + "/pictures";
    // This picture is valid and in the right folder, so the first case can be refused only because
    // the record is not ready.
    WritePicture(folder + "/7.png");
    testsupport::TestRoots::WriteFile(folder + "/damaged.png", "<html>not found</html>");
    // A valid picture one level above the folder: if the "../" in the name were followed, it would
    // load and the check would fail.
    WritePicture(m_roots.Base() + "/outside.png");
    struct Case {
        const char* file;
        bool ready;
    };
    for (const Case& c : {Case{"7.png", false}, Case{"../outside.png", true}, Case{"damaged.png", true}}) {
        SCOPED_TRACE(c.file);
        SocialUser* listed = Add(SocialUser::kPlayingFriend, 7);
        listed->m_bImageReady = c.ready;
        listed->SetImageFile(c.file);
        network.SetUserProfileImage(listed, folder.c_str());
        EXPECT_EQ(nullptr, listed->m_pImage);
        // The next case adds id 7 again, so this record must go or two listed records would share
        // the id.
        network.DeleteAllUsers();
    }
}

} // namespace
