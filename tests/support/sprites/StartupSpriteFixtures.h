#pragma once
// The sprite sets of the achievement banner, the story cut-ins, the two movies and the
// credit roll, as flat boxes of known sizes and distinct colours (symbol, frame and
// animation i are the same box), so pixel tests find every draw:
// - 176 "achievement.vt": 20 boxes; 7 the banner (hot spot at the middle of its top edge),
//   5 the badge, 8 and 9 the reward icons, 19 a small shine.
// - 204 "story_cha.vt": 22 boxes; 0-3 portraits (hot spot at the bottom-left corner), 21 the
//   text panel (hot spot at the middle of its bottom edge).
// - 168 "opening.vt" and 169 "ending.vt": 6 centred boxes each.
// - 171 "credittext.vt": 60 glyphs, the large font 0-29 and the small font 30-59, centred.
// - 172 "photo.vt": 12 centred army frames.
// Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <string>

namespace testsupport {

class StartupSpriteFixtures {
  public:
    static constexpr int kBannerSet = 176;
    static constexpr int kStorySet = 204;
    static constexpr int kOpeningSet = 168;
    static constexpr int kEndingSet = 169;
    static constexpr int kLetterSet = 171;
    static constexpr int kArmyFrameSet = 172;

    static constexpr int kBanner = 7;
    static constexpr int kStoryPanel = 21;
    static constexpr int kLargeGlyph = 0;
    static constexpr int kSmallGlyph = 30;

    struct Box {
        int width, height, hotX, hotY;
        BoxColor color;
    };

    // Boxes in the set (0 for an id without a fixture).
    static int Count(int spriteId);
    static Box BoxOf(int spriteId, int index);
    static const char* FileName(int spriteId);
    static SpriteFixtureSet Set(int spriteId);
    static SpriteSheet Sheet(int spriteId);
    // Writes every set and its sheet into `folder` (a bundle root or a save folder's "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
