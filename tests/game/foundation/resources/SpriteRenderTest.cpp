/*
 * Draws sprite sets through the atlas into a GL context and compares the pixels read back with an
 * expected picture, either from the reference compositor or from an earlier draw in the same test.
 * Each test starts from a canvas cleared to one grey, writes a set as a file and loads it by name.
 * The sheet image a set refers to has to be in the bundle before the set is loaded and drawn.
 */
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "port/graphics/PngWriter.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/render/ImageComparison.h"
#include "tests/support/sprites/ReferenceCompositor.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::ReferenceCompositor;
using testsupport::SpriteFixtureSet;
using testsupport::SpriteSheet;
using testsupport::SpriteTestEnvironment;
using testsupport::VtFixtureWriter;

// Cleared as 64 / 255 = 0.251, which an 8-bit channel stores as 64 again, the value the compositor
// also starts from.
constexpr uint8_t kGround = 64;
constexpr int kTolerance = 3;

// ImagesMatch, plus "<test>-difference.png" (per-channel absolute difference) on a mismatch.
::testing::AssertionResult FrameMatches(const testsupport::GlTestContext& gl, const std::vector<uint8_t>& expected,
                                        int tolerance)
{
    const std::vector<uint8_t> actual = gl.ReadPixels();
    ::testing::AssertionResult result =
        testsupport::ImagesMatch(actual, expected, gl.PixelWidth(), gl.PixelHeight(), tolerance);
    const char* folder = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    // Besides needing a mismatch and an output folder, the difference needs equal sizes, because
    // the loop below indexes both pictures by the length of one.
    if (result || !folder || actual.size() != expected.size())
        return result;
    std::vector<uint8_t> difference(actual.size());
    // Every fourth byte is alpha and is set to 255; the difference of two equal alphas would be 0
    // and make the picture invisible. The subtraction is done in int, so 10 - 200 gives 190 and
    // does not wrap.
    for (size_t i = 0; i < actual.size(); ++i)
        difference[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(std::abs(actual[i] - expected[i]));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    port::PngWriter::Write(std::string(folder) + "/" + test->test_suite_name() + "." + test->name() + "-difference.png",
                           gl.PixelWidth(), gl.PixelHeight(), difference);
    return result;
}

// The hot spot is measured from the corner of the cut rectangle and is the point that lands on the
// drawing position: a 40 by 8 cut with hot spot 20, 4 is drawn centred.
SpriteFixtureSet::Symbol Cut(int x, int y, int w, int h, int hotX, int hotY, int useAlpha)
{
    SpriteFixtureSet::Symbol s;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.hotX = hotX;
    s.hotY = hotY;
    s.useAlpha = useAlpha;
    return s;
}

SpriteFixtureSet::Layer Place(int symbol, int x, int y)
{
    SpriteFixtureSet::Layer l;
    l.symbol = symbol;
    l.x = x;
    l.y = y;
    return l;
}

// One frame: a plain layer, a half-transparent one over it, an additive one, a mirrored
// one and one turned by 90 degrees.
SpriteFixtureSet LayeredSet()
{
    SpriteFixtureSet set;
    set.images = {"sheet.png"};
    // All cuts must stay inside the 64 by 64 sheet; the last one reaches furthest, to 32 + 16 = 48
    // across and 32 + 8 = 40 down. Symbol 1 has useAlpha 0, which makes its layer the additive
    // one.
    set.symbols = {Cut(0, 0, 16, 8, 0, 0, 1), Cut(16, 0, 12, 12, 6, 6, 0), Cut(0, 16, 10, 6, 5, 3, 1),
                   Cut(32, 32, 16, 8, 8, 4, 1)};
    SpriteFixtureSet::Frame frame;
    // With hot spot 8, 4 this layer starts at 10 - 8 = 2 across and 4 - 4 = 0 down, so it overlaps
    // the plain 16 by 8 layer at 0, 0 and really blends with it.
    SpriteFixtureSet::Layer half = Place(3, 10, 4);
    half.alphaPercent = 50;
    SpriteFixtureSet::Layer mirrored = Place(2, 100, 10);
    mirrored.flipLeftRight = 1;
    SpriteFixtureSet::Layer turned = Place(0, 130, 10);
    turned.rotation = 90;
    frame.layers = {Place(0, 0, 0), half, Place(1, 70, 10), mirrored, turned};
    set.frames = {frame};
    return set;
}

class SpriteRender : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.Gl().IsValid());
        ASSERT_TRUE(sheet.Write(env.Bundle() + "/sheet.png"));
        Vtgraphic_Clear(kGround / 255.0, kGround / 255.0, kGround / 255.0);
    }

    SpriteTestEnvironment env;
    // Neighbouring pixels of a gradient differ, so a cut that is shifted, mirrored or turned
    // wrongly shows; a flat sheet would hide it.
    SpriteSheet sheet = SpriteSheet::Gradient(64, 64);
};

TEST_F(SpriteRender, FrameMatchesTheReferenceCompositor)
{
    const SpriteFixtureSet set = LayeredSet();
    env.WriteBundleFile("layered.vt", VtFixtureWriter::Encode(set));
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->GetByName("layered.vt");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(1, sprite->DrawFrame(0, 20, 200, 80, 0, 0, 0, 0));

    ReferenceCompositor expected(env.Gl().PixelWidth(), env.Gl().PixelHeight(), kGround, kGround, kGround);
    // The draw above passes 80 down plus an offset of 20, so the reference frame stands at 80 + 20
    // = 100.
    expected.DrawFrame(set, sheet, 0, 200, 100);
    EXPECT_TRUE(FrameMatches(env.Gl(), expected.Pixels(), kTolerance));
}

// The bar has one colour and its hot spot in the middle, so mirroring alone changes no pixel. A
// difference between the two pictures can then only come from the 30 degree turn going the other
// way.
TEST_F(SpriteRender, MirroredSymbolTurnsTheSameWay)
{
    // A uniform sheet larger than the bar, so filtering at the bar's edges finds the same colour.
    SpriteSheet bar;
    bar.width = 64;
    bar.height = 32;
    bar.rgba.assign(64 * 32 * 4, 255);
    // Only green changes, giving 255, 40, 255, 255. The last check looks for that 40, which the
    // ground's 64 cannot be mistaken for.
    for (size_t i = 0; i < bar.rgba.size(); i += 4)
        bar.rgba[i + 1] = 40;
    ASSERT_TRUE(bar.Write(env.Bundle() + "/bar.png"));
    SpriteFixtureSet set;
    set.images = {"bar.png"};
    set.symbols = {Cut(12, 12, 40, 8, 20, 4, 1)};
    env.WriteBundleFile("bar.vt", VtFixtureWriter::Encode(set));
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->GetByName("bar.vt");
    ASSERT_NE(nullptr, sprite);

    sprite->DrawSymbol(0, 400, 240, 0, 0, 30, 1, SpriteDataManager::kFlipNone);
    const std::vector<uint8_t> unflipped = env.Gl().ReadPixels();
    Vtgraphic_Clear(kGround / 255.0, kGround / 255.0, kGround / 255.0);
    sprite->DrawSymbol(0, 400, 240, 0, 0, 30, 1, SpriteDataManager::kFlipLeftRight);
    EXPECT_TRUE(FrameMatches(env.Gl(), unflipped, kTolerance));
    EXPECT_EQ(40, env.Gl().LogicalPixelAt(400, 240).g) << "the bar is drawn about its hot spot";
}

TEST_F(SpriteRender, SymbolOutsideTheSetDrawsNothing)
{
    env.WriteBundleFile("layered.vt", VtFixtureWriter::Encode(LayeredSet()));
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->GetByName("layered.vt");
    ASSERT_NE(nullptr, sprite);
    // A valid symbol first, so the picture that must stay unchanged holds more than bare ground.
    sprite->DrawSymbol(0, 300, 300, 0, 0, 0, 1, 0);
    const std::vector<uint8_t> before = env.Gl().ReadPixels();
    // The set has symbols 0 to 3 and a single frame 0, so -1 and 4 are the nearest indices
    // outside, and frame 3 below does not exist either. The comparison uses tolerance 0, since
    // nothing at all may be drawn.
    for (int outside : {-1, 4})
        sprite->DrawSymbol(outside, 100, 100, 0, 0, 0, 1, 0);
    EXPECT_EQ(0, sprite->DrawFrame(3, 0, 100, 100, 0, 0, 0, 0));
    EXPECT_TRUE(FrameMatches(env.Gl(), before, 0));
}

} // namespace
