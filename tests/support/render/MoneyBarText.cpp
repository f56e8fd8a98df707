/*
 * Draws the bar on a cleared surface, takes the colour runs across the middle of one counter and
 * turns each run back into characters by its glyph colour. Drawing replaces what the surface held
 * before.
 */
#include "tests/support/render/MoneyBarText.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/ui/MoneyManager.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

namespace testsupport {
namespace {

constexpr uint8_t kGround = 0;
// Indexed by glyph number, so position 11 is the percent mark.
const char kGlyphChars[] = "0123456789/%:+-S.,";
// The bar's frame animation of each counter.
constexpr int kFrameAnimation[] = {7, 6, 5};

std::string Identify(const InkRun& run)
{
    for (int font : {10, 13}) {
        for (int glyph = 0; glyph < UiSpriteFixtures::kGlyphsPerFont; ++glyph) {
            const BoxColor c = UiSpriteFixtures::GlyphColor(font, glyph);
            if (!InkRow::Near(run.color, {c.r, c.g, c.b, 255}))
                continue;
            std::string glyphs;
            // The width of a run tells how many equal glyphs it holds: with an advance of 12, a
            // run of 24 gives two characters. The advance has to be positive for the loop to end.
            const int advance = UiSpriteFixtures::GlyphWidth(glyph) - 4;
            for (int x = 0; x < run.width; x += advance) // equal neighbours make one run
                glyphs += std::string(font == 13 ? "*" : "") + kGlyphChars[glyph];
            return glyphs;
        }
    }
    // A colour that belongs to neither font adds nothing to the text.
    return "";
}

} // namespace

std::string MoneyBarText::Read(const GlTestContext& gl, int counter)
{
    MoneyManager* bar = MoneyManager::GetInstance();
    Vtgraphic_Clear(kGround, kGround, kGround);
    bar->Draw();
    const VtRect rect = bar->GetCounterRect(counter);
    // Run positions are surface pixels compared directly with the counter's rectangle, so both
    // need the same scale.
    const double left = rect.x + 5 - UiSpriteFixtures::FrameWidth(kFrameAnimation[counter]);
    std::string text;
    const int row = static_cast<int>(rect.y + rect.height / 2);
    for (const InkRun& run : InkRow::Read(gl, row, {kGround, kGround, kGround, 255}))
        if (run.x >= left && run.x < rect.x + rect.width)
            text += Identify(run);
    return text;
}

} // namespace testsupport
