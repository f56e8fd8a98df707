/*
 * Exercises the sprite sheet cache from name to file to shared object. A given name is first
 * turned into a cache name, which selects the file and is the key for both the PNGObject and its
 * texture. Repeated loads add references, and the last release removes object and texture
 * together. The environment supplies separate bundle and save folders, a language and a log, and
 * is created first in each test.
 */
#include "game/foundation/resources/PNGManager.h"

#include "engine/graphics/VtGraphic2D.h"
#include "game/foundation/resources/PNGObject.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/render/PngFixture.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::SpriteSheet;
using testsupport::SpriteTestEnvironment;

constexpr int kJapanese = 2;

VtGraphicResourceManager2D& TextureCache()
{
    return VtGraphic2D::GetInstance()->ResourceManager();
}

TEST(PNGManagerNames, LastComponentIsLowerCasedAndTextSheetsLocalised)
{
    SpriteTestEnvironment env;
    struct Case {
        int language;
        const char* given;
        const char* looked;
    };
    // Only the last path component is lower-cased, so "IMAGE/" keeps its capitals. Certain sheets
    // also get a language prefix, en_ for index 0 and jp_ for 2. The match is exact up to the
    // extension: "title1.png" gets a prefix and "title10.png" does not, while text after ".png"
    // does not prevent it.
    const Case cases[] = {
        {0, "Image/UI2.PNG", "Image/en_ui2.png"},     {0, "IMAGE/Title1.png", "IMAGE/en_title1.png"},
        {kJapanese, "ui_text.png", "jp_ui_text.png"}, {kJapanese, "title10.png", "title10.png"},
        {kJapanese, "ui2.png.bak", "jp_ui2.png.bak"}, {kJapanese, "Other.PNG", "other.png"},
    };
    for (const Case& c : cases) {
        env.SetLanguageIndex(c.language);
        EXPECT_EQ(c.looked, PNGManager::GetInstance()->CacheName(c.given)) << c.given;
    }
}

TEST(PNGManager, LoadFindsTheLocalisedFile)
{
    SpriteTestEnvironment env;
    // The file is written under the localised lower-case name only, so the load succeeds only if
    // the name is converted before the lookup.
    ASSERT_TRUE(SpriteSheet::Gradient(8, 4).Write(env.Bundle() + "/Image/en_ui2.png"));
    PNGObject* object = PNGManager::GetInstance()->Load("Image/UI2.PNG");
    ASSERT_NE(nullptr, object);
    EXPECT_EQ("Image/en_ui2.png", object->name);
    EXPECT_EQ(8, object->width);
    EXPECT_EQ(4, object->height);
}

TEST(PNGManager, LastReleaseDeletesObjectAndTexture)
{
    SpriteTestEnvironment env;
    ASSERT_TRUE(SpriteSheet::Gradient(8, 4).Write(env.Bundle() + "/a.png"));
    PNGManager* cache = PNGManager::GetInstance();
    PNGObject* first = cache->Load("a.png");
    // A different spelling gives the same cache name, so this returns the first object with a
    // second reference and loads nothing new.
    PNGObject* second = cache->Load("A.PNG");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(2, first->referenceCount);

    cache->Release(first);
    EXPECT_EQ(1, cache->GetCount());
    EXPECT_NE(nullptr, TextureCache().Image_Find("a.png"));

    // Releasing an unknown name must leave the other entries and their counts alone.
    cache->ReleaseByName("never-loaded.png");
    EXPECT_EQ(1, cache->GetCount());

    // One reference was left, so this release by name takes the count to 0 and the texture goes
    // too.
    cache->ReleaseByName("A.png");
    EXPECT_EQ(0, cache->GetCount());
    EXPECT_EQ(nullptr, TextureCache().Image_Find("a.png"));
}

TEST(PNGManager, SaveFolderCopyWinsOverTheBundle)
{
    SpriteTestEnvironment env;
    ASSERT_TRUE(SpriteSheet::Gradient(8, 4).Write(env.Bundle() + "/a.png"));
    // The two copies differ in size, so a width of 16 shows that the save folder was used.
    ASSERT_TRUE(SpriteSheet::Gradient(16, 2).Write(env.SaveFolder() + "/a.png"));
    PNGObject* object = PNGManager::GetInstance()->Load("a.png");
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(16, object->width);
}

TEST(PNGManager, AfterReleaseAllALoadReadsTheFileAgain)
{
    SpriteTestEnvironment env;
    ASSERT_TRUE(SpriteSheet::Gradient(8, 4).Write(env.Bundle() + "/a.png"));
    PNGManager* cache = PNGManager::GetInstance();
    ASSERT_NE(nullptr, cache->Load("a.png"));
    cache->ReleaseAll();
    // Both caches are emptied, so the load below cannot reuse the old 8 pixel texture. The new
    // width of 12 then proves that the file was read again.
    TextureCache().Image_ReleaseAll();
    EXPECT_EQ(0, cache->GetCount());

    ASSERT_TRUE(SpriteSheet::Gradient(12, 4).Write(env.Bundle() + "/a.png"));
    PNGObject* reloaded = cache->Load("a.png");
    ASSERT_NE(nullptr, reloaded);
    EXPECT_EQ(1, reloaded->referenceCount);
    EXPECT_EQ(12, reloaded->width);
}

TEST(PNGManager, MissingRefusedAndUndecodableFilesGiveNoObject)
{
    SpriteTestEnvironment env;
    // The 64 bytes are 4 by 4 pixels of four channels. The encoded image is shortened so that the
    // file exists but cannot be decoded.
    env.WriteBundleFile(
        "broken.png",
        testsupport::PngFixture::Truncated(
            testsupport::PngFixture::Encode(4, 4, testsupport::PngFixture::kRgba, std::vector<uint8_t>(64, 200)), 30));
    // A valid a.png is in the bundle, so "../a.png" and "/a.png" fail because of their form. None
    // of the failures may leave an entry in the cache.
    ASSERT_TRUE(SpriteSheet::Gradient(8, 4).Write(env.Bundle() + "/a.png"));
    PNGManager* cache = PNGManager::GetInstance();
    for (const char* name : {"missing.png", "broken.png", "../a.png", "/a.png"})
        EXPECT_EQ(nullptr, cache->Load(name)) << name;
    EXPECT_EQ(0, cache->GetCount());
    EXPECT_EQ(nullptr, TextureCache().Image_Find("broken.png"));
    EXPECT_TRUE(env.Log().Contains("PNGObject : [broken.png] does not decode"));
    EXPECT_TRUE(env.Log().Contains("PNGObject : refused image name [../a.png]"));
}

TEST(PNGManager, SheetBehindALinkLeadingOutOfTheBundleIsRefused)
{
    SpriteTestEnvironment env;
    const std::string outside = env.Bundle() + "/../outside";
    ASSERT_TRUE(SpriteSheet::Gradient(8, 4).Write(outside + "/a.png"));
    // The name "linked/a.png" looks harmless by itself. The refusal depends on following the link
    // and seeing that the real file lies outside the bundle.
    std::filesystem::create_directory_symlink(outside, env.Bundle() + "/linked");
    EXPECT_EQ(nullptr, PNGManager::GetInstance()->Load("linked/a.png"));
    EXPECT_TRUE(env.Log().Contains("VtSafePath"));
}

} // namespace
