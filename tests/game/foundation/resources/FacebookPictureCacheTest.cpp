/*
 * Loads profile pictures from the save folder into textures and attaches them to users. The image
 * is named after the user's id, so users with equal ids get the same texture from the shared
 * resource manager. An id that is not a single plain file name is refused before a texture is
 * attached.
 */
#include "game/foundation/resources/FacebookPictureCache.h"

#include "engine/graphics/VtGraphic2D.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/ProfilePictureFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture has the name of the class under test, so the game's class must be written with a
// leading "::" in here.
class FacebookPictureCache : public ::testing::Test {
  protected:
    FacebookPictureCache()
    {
        UserDataManager::Initialize();
        // The folder is asked for after Initialize, since the instance has to exist first.
        saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    }

    static SocialUser User(const char* id)
    {
        SocialUser user;
        user.SetId(id);
        return user;
    }

    testsupport::TestRoots roots;
    testsupport::GlTestContext gl;
    ::FacebookPictureCache* cache = ::FacebookPictureCache::GetInstance();
    std::string saveFolder;
};

TEST_F(FacebookPictureCache, AMissingPictureLeavesANullTexture)
{
    SocialUser user = User("100200300");
    EXPECT_FALSE(cache->LoadPicture(&user));
    EXPECT_EQ(nullptr, user.m_pImage);
    EXPECT_FALSE(cache->LoadPicture(nullptr));

    ASSERT_TRUE(testsupport::WriteProfilePicture(saveFolder, "100200300", 8, 8));
    // A failed load is not remembered: the same user succeeds once the file is there.
    EXPECT_TRUE(cache->LoadPicture(&user)) << "a later frame finds the downloaded file";
    EXPECT_NE(nullptr, user.m_pImage);
}

TEST_F(FacebookPictureCache, TwoUsersWithOneIdShareOneTexture)
{
    ASSERT_TRUE(testsupport::WriteProfilePicture(saveFolder, "42", 4, 4));
    SocialUser first = User("42");
    SocialUser second = User("42");
    ASSERT_TRUE(cache->LoadPicture(&first));
    ASSERT_TRUE(cache->LoadPicture(&second));
    EXPECT_EQ(first.m_pImage, second.m_pImage);

    cache->ClearLoadedFlag();
    cache->ReleaseAll();
    EXPECT_EQ(first.m_pImage, VtGraphic2D::GetInstance()->ResourceManager().Image_Find("fbprofile/42"))
        << "the cache keeps no users, so nothing is released";
}

TEST_F(FacebookPictureCache, IdsThatAreNotOnePlainNameAreRefused)
{
    ASSERT_TRUE(testsupport::WriteProfilePicture(saveFolder, "../x", 4, 4));
    // Pictures are written at these two paths so that the refusal comes from the id and not from a
    // missing file.
    ASSERT_TRUE(testsupport::WriteProfilePicture(saveFolder, "sub/x", 4, 4));
    const char* ids[] = {"../x", "sub/x", "/etc/passwd", "..", ".", ""};
    for (const char* id : ids) {
        // A new capture for each id keeps an earlier refusal's message from satisfying this
        // round's check.
        testsupport::LogCapture log;
        SocialUser user = User(id);
        EXPECT_FALSE(cache->LoadPicture(&user)) << '"' << id << '"';
        EXPECT_EQ(nullptr, user.m_pImage) << '"' << id << '"';
        EXPECT_TRUE(log.Contains("VtSafePath : ")) << '"' << id << '"';
    }
}

} // namespace
