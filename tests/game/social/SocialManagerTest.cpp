/*
 * Checks the shared social manager before and after an own user exists, and how it tidies the two
 * selected-friend slots. All tests work on the same singleton, so the slot test empties what it
 * filled before its local records go away. Used marks must be set after a friend is put in a slot,
 * because selecting a friend clears the mark.
 */
#include "game/foundation/managers/SocialManager.h"

#include "game/foundation/player/SocialUser.h"
#include "tests/support/player/PlayerFixtures.h"

#include <gtest/gtest.h>

#include <string>

TEST(SocialManager, BeforeSignInThereIsNoOwnUserOnThePublisherNetwork)
{
    SocialManager* social = SocialManager::GetInstance();
    EXPECT_EQ(social->GetMyUser(), nullptr);
    EXPECT_EQ(social->GetSocialType(), 5);
    EXPECT_FALSE(social->UpdateNetworkFailAlert());
    social->ReleaseProfileImages();
}

TEST(SocialManager, OwnUserKeepsItsIdTextAndPet)
{
    // Longer than the record's id text can hold: of 70 characters the first 62 are kept.
    const std::string longId(70, 'k');
    testsupport::SetOwnSocialUser(longId.c_str(), 12);
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(std::string(me->m_szId), longId.substr(0, 62));
    EXPECT_EQ(me->m_shPetType, 12);
    EXPECT_EQ(me->m_pImage, nullptr);

    // A fresh record has pet type -1, so the 12 above can only come from setting the own user.
    EXPECT_EQ(SocialUser{}.m_shPetType, -1);
}

TEST(SocialManager, UsedSupportFriendsAreDroppedAndTheSecondMovesUp)
{
    SocialUser first;
    SocialUser second;
    struct Case {
        const char* name;
        bool firstUsed;
        bool secondUsed;
        SocialUser* slot0;
        SocialUser* slot1;
    };
    const Case cases[] = {
        {"none used", false, false, &first, &second},
        {"the first used", true, false, &second, nullptr},
        {"the second used", false, true, &first, nullptr},
        {"both used", true, true, nullptr, nullptr},
    };
    SocialManager* social = SocialManager::GetInstance();
    for (const Case& c : cases) {
        social->SetSelectedFriend(0, &first);
        social->SetSelectedFriend(1, &second);
        // Assigning both marks in every round also wipes what the previous case left on the two
        // shared records.
        first.m_bSupportUsed = c.firstUsed;
        second.m_bSupportUsed = c.secondUsed;
        social->RefreshSelectedFriends();
        EXPECT_EQ(c.slot0, social->GetSelectedFriend(0)) << c.name;
        EXPECT_EQ(c.slot1, social->GetSelectedFriend(1)) << c.name;
    }
    social->SetSelectedFriend(0, nullptr);
    social->SetSelectedFriend(1, nullptr);
}
