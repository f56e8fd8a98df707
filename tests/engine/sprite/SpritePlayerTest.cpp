/*
 * Plays and draws sprites from two small binary sets that differ only in their sheet. The playback
 * tests pass absolute times in seconds to Update and watch the step and the current animation. The
 * drawing tests read back a pixel and compare it with the sheet's gradient, and the rest check
 * that the manager keeps separately loaded sets apart.
 */
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteN.h"
#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SpriteFixtureSet;
using testsupport::SpriteSheet;
using testsupport::SpriteTestEnvironment;
using testsupport::VtFixtureWriter;

// Four 8x8 symbols with the hot spot in the corner; animation 0 of three steps
// (125, 125, 250 ms), animation 1 of one step.
SpriteFixtureSet PlayerSet(const char* sheet)
{
    SpriteFixtureSet set;
    set.images = {sheet};
    // Symbol i covers the sheet from x = 8 * i, so the four fill its width of 32 and each has its
    // own colours. Frame i is made for symbol i, which lets the animations use the same numbers.
    for (int i = 0; i < 4; ++i) {
        SpriteFixtureSet::Symbol symbol;
        symbol.x = 8 * i;
        symbol.width = 8;
        symbol.height = 8;
        set.symbols.push_back(symbol);
        set.AddSymbolFrame(i);
    }
    set.AddAnimation({0, 1, 2}, {125, 125, 250}, true);
    set.AddAnimation({3}, {100}, true);
    return set;
}

class SpritePlayer : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(SpriteSheet::Gradient(32, 8).Write(env.Bundle() + "/one.png"));
        ASSERT_TRUE(SpriteSheet::Gradient(32, 8).Write(env.Bundle() + "/two.png"));
        env.WriteBundleFile("one.vt", VtFixtureWriter::Encode(PlayerSet("one.png")));
        env.WriteBundleFile("two.vt", VtFixtureWriter::Encode(PlayerSet("two.png")));
    }

    SpriteTestEnvironment env;
};

TEST_F(SpritePlayer, UpdateAdvancesOneStepWhenItsDurationHasPassed)
{
    VtSpriteN sprite;
    ASSERT_TRUE(sprite.Load("one.vt", VtSpriteN::kDrawFrame));
    // The first Update sets the starting time. Step 0 ends at 1.125 and step 1 at 1.25; at 1.375
    // step 2 has had 125 of its 250 ms and stays, and at 1.5 the animation repeats from step 0.
    // The times are exact in binary, so no rounding blurs a boundary.
    const std::pair<double, int> expected[] = {{1.0, 0}, {1.125, 1}, {1.25, 2}, {1.375, 2}, {1.5, 0}, {1.625, 1}};
    for (const auto& at : expected) {
        sprite.Update(at.first);
        EXPECT_EQ(at.second, sprite.GetStep()) << "t = " << at.first;
    }
}

TEST_F(SpritePlayer, QueuedAnimationTakesOverAtTheEnd)
{
    struct Case {
        int queued;
        int expected;
    };
    // Animation 1 exists and takes over. Animation 7 does not, so animation 0 starts again.
    for (const Case& c : {Case{1, 1}, Case{7, 0}}) {
        VtSpriteN sprite;
        ASSERT_TRUE(sprite.Load("one.vt", VtSpriteN::kDrawFrame));
        sprite.QueueAnimation(c.queued);
        double t = 1.0;
        // A quarter of a second is enough for the longest step, so each Update moves on by one:
        // step 0 at 1.0, step 1 at 1.25, step 2 at 1.5. The Update after the loop, at 1.75, is the
        // one that passes the end.
        for (int i = 0; i < 3; ++i, t += 0.25) {
            sprite.Update(t);
            EXPECT_EQ(0, sprite.GetCurrentAnimation()) << "queued " << c.queued << " before the end";
        }
        sprite.Update(t);
        EXPECT_EQ(c.expected, sprite.GetCurrentAnimation()) << "queued " << c.queued;
        EXPECT_EQ(0, sprite.GetStep());
    }
}

TEST_F(SpritePlayer, UpdateWithoutAnAnimationChangesNothing)
{
    VtSpriteN empty;
    empty.Update(1.0);
    EXPECT_EQ(0, empty.GetStep());
}

TEST_F(SpritePlayer, SymbolOutsideTheSetKeepsTheSelection)
{
    VtSpriteN sprite;
    ASSERT_TRUE(sprite.Load("one.vt", VtSpriteN::kDrawSymbol));
    sprite.SetSymbol(3);
    // The set has the symbols 0 to 3, so -1 and 4 are the nearest values outside on either side.
    for (int outside : {-1, 4})
        sprite.SetSymbol(outside);
    EXPECT_EQ(3, sprite.GetSymbolIndex());
}

// A symbol sprite draws only once a symbol is chosen; after Clear and a new Load the
// symbol chosen before is drawn again.
TEST_F(SpritePlayer, SymbolSpriteDrawsItsChosenSymbolAlsoAfterClear)
{
    const SpriteSheet sheet = SpriteSheet::Gradient(32, 8);
    // Clears the screen first so that an earlier drawing cannot be taken for this one. The push
    // and pop keep the translation from adding up, and with the hot spot at the corner the
    // symbol's top-left pixel falls on (20, 20).
    const auto drawnAt20 = [&](VtSpriteN& sprite) {
        Vtgraphic_Clear(0, 0, 0);
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(20, 20);
        sprite.Draw();
        Vtgraphic_State_Pop();
        return env.Gl().LogicalPixelAt(20, 20);
    };
    VtSpriteN sprite;
    ASSERT_TRUE(sprite.Load("one.vt", VtSpriteN::kDrawSymbol));
    const auto before = drawnAt20(sprite);
    EXPECT_EQ(0, before.r + before.g + before.b) << "no symbol chosen yet";

    sprite.SetSymbol(2);
    sprite.Clear();
    ASSERT_TRUE(sprite.Load("one.vt", VtSpriteN::kDrawSymbol));
    // The same index as before Clear is chosen again. It has to select the symbol of the newly
    // loaded data and not pass as unchanged.
    sprite.SetSymbol(2);
    const auto pixel = drawnAt20(sprite);
    // Symbol 2 begins at x = 16 of the sheet. The tolerance of 3 allows for rounding of colours on
    // the way through rendering.
    EXPECT_NEAR(sheet.Pixel(16, 0)[0], pixel.r, 3);
    EXPECT_NEAR(sheet.Pixel(16, 0)[2], pixel.b, 3);
}

TEST_F(SpritePlayer, LoadsOfOneNameAreIndependent)
{
    VtSpriteNManager* registry = VtSpriteNManager::GetInstance();
    VtSpriteN first, second;
    ASSERT_TRUE(first.Load("one.vt", VtSpriteN::kDrawSymbol));
    ASSERT_TRUE(second.Load("one.vt", VtSpriteN::kDrawSymbol));
    EXPECT_NE(first.GetData(), second.GetData());
    EXPECT_EQ(2, registry->GetCount());

    // The data is released while the sprite still knows its address, since Clear comes after. The
    // count must then be 1: the two calls together remove one set and leave the second sprite's
    // alone.
    registry->Release(first.GetData());
    first.Clear();
    EXPECT_EQ(1, registry->GetCount());

    // The survivor still draws its symbol 0 (the sheet's top-left corner colour) at (20, 20).
    Vtgraphic_Clear(0, 0, 0);
    second.SetSymbol(0);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(20, 20);
    second.Draw();
    Vtgraphic_State_Pop();
    const SpriteSheet sheet = SpriteSheet::Gradient(32, 8);
    EXPECT_NEAR(sheet.Pixel(0, 0)[0], env.Gl().LogicalPixelAt(20, 20).r, 3);
    EXPECT_NEAR(sheet.Pixel(0, 0)[2], env.Gl().LogicalPixelAt(20, 20).b, 3);
}

TEST_F(SpritePlayer, ImageForASymbolComesFromItsOwnSet)
{
    VtSpriteNManager* registry = VtSpriteNManager::GetInstance();
    VtSpriteNData* one = registry->Load("one.vt");
    VtSpriteNData* two = registry->Load("two.vt");
    ASSERT_TRUE(one && two);
    // Both sets have the same layout, so a lookup by index or by values could not tell them apart;
    // the symbol's address has to decide.
    EXPECT_EQ(two->GetImage(0), registry->FindImageForSymbol(two->GetSymbol(2)));
    EXPECT_EQ("two.png", registry->FindImageForSymbol(two->GetSymbol(2))->path);
    // A symbol on the stack belongs to no loaded set, and the answer for it is null.
    VtSpriteNSymbol stranger;
    EXPECT_EQ(nullptr, registry->FindImageForSymbol(&stranger));
}

} // namespace
