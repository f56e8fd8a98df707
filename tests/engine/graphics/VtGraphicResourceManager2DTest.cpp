/*
 * Checks the cache that maps image names to textures: loading, finding, releasing and deleting.
 * Pictures are written into temporary bundle and home folders, and the cache is reached through
 * the shared VtGraphic2D instance. Where two files compete, their red values tell which one was
 * loaded.
 */
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/files/VtFile.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/PngFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using testsupport::PngFixture;
using testsupport::TestRoots;

// Mark and background get the same colour, so the whole 8x8 picture is plain and any pixel
// identifies it.
std::string SmallPicture(uint8_t red)
{
    const uint8_t colour[4] = {red, 0, 0, 255};
    return PngFixture::Encode(8, 8, PngFixture::kRgba, PngFixture::MarkedRgba(8, 8, colour, 0, 0, colour));
}

class TextureCache : public ::testing::Test {
  protected:
    VtGraphicResourceManager2D& Cache() { return VtGraphic2D::GetInstance()->ResourceManager(); }
    TestRoots m_roots;
    testsupport::GlTestContext m_gl;
};

TEST_F(TextureCache, LoadingTwiceReadsTheFileOnce)
{
    TestRoots::WriteFile(m_roots.Bundle() + "/Game/Image/a.png", SmallPicture(255));
    VtGraphicTexture2D* first = Cache().Image_Load("Game/Image/a.png");
    ASSERT_NE(nullptr, first);
    // With the file gone from disk, the second load can only succeed from the cache.
    std::remove((m_roots.Bundle() + "/Game/Image/a.png").c_str());
    EXPECT_EQ(first, Cache().Image_Load("Game/Image/a.png"));
    EXPECT_TRUE(Cache().Image_Exists("Game/Image/a.png"));
    Cache().Image_ReleaseAll();
    EXPECT_FALSE(Cache().Image_Exists("Game/Image/a.png"));
}

TEST_F(TextureCache, MissingFileLogsAndGivesNull)
{
    testsupport::LogCapture log;
    EXPECT_EQ(nullptr, Cache().Image_Load("Game/Image/none.png"));
    EXPECT_TRUE(
        log.Contains("VtGraphicResourceManager2D ERROR!!! : no image file ( Game/Image/none.png ) in resource list"));
    // Nothing is asserted here: drawing a missing image simply has to return without a crash.
    Vtgraphic_ImageFile_DrawPart("Game/Image/none.png", 0, 0, 8, 8, 0, 0, 0);
}

TEST_F(TextureCache, ImageGetPrefersTheDocumentsCopy)
{
    TestRoots::WriteFile(m_roots.Bundle() + "/b.png", SmallPicture(10));
    TestRoots::WriteFile(m_roots.Home() + "/Documents/b.png", SmallPicture(250));
    VtGraphicTexture2D* texture = Vtgraphic_Image_Get("b.png");
    ASSERT_NE(nullptr, texture);
    Vtgraphic_Clear(0, 0, 0);
    texture->Draw(0, 0);
    // The bundle's copy has red 10 and the one in Documents 250, so this pixel names the file
    // used.
    EXPECT_EQ(250, m_gl.LogicalPixelAt(4, 4).r);
}

TEST_F(TextureCache, DeletedTextureLeavesTheCache)
{
    // Both temporary pictures live until the call ends, so the data pointer stays valid, and their
    // equal contents make the size fit.
    VtGraphicTexture2D* texture = Cache().Image_CreateFromData("c.png", SmallPicture(1).data(), SmallPicture(1).size());
    EXPECT_EQ(texture, Cache().Image_Find("c.png"));
    Cache().Image_Delete(texture);
    // The name must go along with the texture, or a later find would return a dangling pointer.
    EXPECT_EQ(nullptr, Cache().Image_Find("c.png"));
}

} // namespace
