#include "game/social/SocialManager.h"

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
    const std::string longId(70, 'k');
    testsupport::SetOwnSocialUser(longId.c_str(), 12);
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(std::string(me->m_szId), longId.substr(0, 62));
    EXPECT_EQ(me->m_shPetType, 12);
    EXPECT_EQ(me->m_pImage, nullptr);

    EXPECT_EQ(SocialUser{}.m_shPetType, -1);
}
