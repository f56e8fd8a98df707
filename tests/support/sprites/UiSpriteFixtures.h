#pragma once
// The sprite sets of the number drawer and the currency bar, each glyph or frame a
// solid box of its own colour on a transparent sheet, so drawn positions can be read
// back from pixels:
// - "number.vt" (id 162): 14 fonts of 18 symbols; digit d is 10 + d units wide, every
//   glyph has its own width and height (GlyphWidth/GlyphHeight) and colour (GlyphColor),
//   inked but for 2 transparent columns at each side, so glyphs that overlap by 4 touch.
// - "blueleaf.vt" (id 185): animations 0-17, one frame of one symbol each (FrameSize), hot
//   spot at the middle of the left edge; 3, the lobby shop's back button (70 x 70), and 12-17,
//   the stage map's mode tabs, hot spot at the top-left corner (11 is a spare).
// - "stageselect.vt" (id 159): animations 0-3; animation 3 is the flash; 0, 1 and 4 on are
//   the stage information panel's (StageSelectSpriteFixtures::PanelBox).
// - "title.vt" (id 181), the start screen: symbols 0 (the background, hanging from the
//   middle of its bottom edge), 4 (the title logo), 8 (the emblem), 10 and 11 (corner
//   pieces, top left), 16 and 17 (the log-in buttons), and the title menu: 1-3 its slide
//   buttons, 5 and 6 its round buttons, 7 the notice badge, 9 the play button; each with a
//   frame and an animation of the same number; the others are empty.
// - "event_day.vt" (id 197), the attendance card: symbol 0 the card, 1-14 the day faces,
//   15 the stamp, 16 and 17 the OK button (up, down), 18-20 the reward icons, each centred
//   on its hot spot with a frame and an animation of the same number.
// Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <cstdint>
#include <string>

namespace testsupport {

class UiSpriteFixtures {
  public:
    static constexpr int kFonts = 14;
    static constexpr int kGlyphsPerFont = 18;
    static constexpr int kGlyphMargin = 2;
    static constexpr int kBarAnimations = 18;
    static constexpr int kShopBackAnimation = 3;
    static constexpr int kFirstModeTab = 12;
    static constexpr int kStageSelectAnimations = 4;
    static constexpr int kStartSymbols = 18;
    static constexpr int kStartSheetWidth = 1024;

    static int GlyphWidth(int glyph);
    static int GlyphHeight(int glyph);
    static BoxColor GlyphColor(int font, int glyph);
    static SpriteFixtureSet NumberSet();
    static SpriteSheet NumberSheet();

    // Width and height of the bar's animation `index`.
    static int FrameWidth(int index);
    static int FrameHeight(int index);
    static BoxColor FrameColor(int index);
    static SpriteFixtureSet BarSet();
    static SpriteSheet BarSheet();

    static BoxColor FlashColor();
    static SpriteFixtureSet StageSelectSet();
    static SpriteSheet StageSelectSheet();

    // Size and colour of the start sheet's symbol (0 x 0 for an empty one).
    static int StartWidth(int symbol);
    static int StartHeight(int symbol);
    static BoxColor StartColor(int symbol);
    static SpriteFixtureSet StartSet();
    static SpriteSheet StartSheet();

    static constexpr int kCardSymbols = 21;
    static int CardWidth(int symbol);
    static int CardHeight(int symbol);
    static BoxColor CardColor(int symbol);
    static SpriteFixtureSet CardSet();
    static SpriteSheet CardSheet();

    // Writes the five sets and their sheets into `folder` (a bundle root or "vt/").
    static bool Write(const std::string& folder);
    // "loading1.png" to "loading10.png": a ring of dots whose bright dot goes round.
    static bool WriteLoadingImages(const std::string& folder);
};

} // namespace testsupport
