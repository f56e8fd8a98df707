#pragma once
// The battle's sprite sets as plain coloured boxes, each set on its own transparent sheet.
// Animation n shows box n (symbol n and frame n show the same box), centred on its point;
// every animation length is a parameter in milliseconds, since units and effects time
// themselves by them:
// - 0 "base1.vt": the bases and what falls off them. Boxes 0-39 are base parts of 12
//   pixels, box 40 the player base's shell (64 x 24) and box 47 the enemy base's, boxes 41-46
//   effects; the enemy base's shell and parts (boxes 20-39) are kEnemyBaseDrawShift left of their point. Base
//   animations 0-39 (pairs 2s, 2s + 1 of damage stage s: the player's 0-19, the enemy's 20-39) show one frame of two
//   layers: its base's shell at the point and part a at BasePartOffset (a), so every stage differs from every other in
//   its parts. Animation 40 shows the shell; 41 and 42 the fires, 43 the captive's flash, 44 and 45 the dust of debris,
//   46 a breaking object, each a box of its own, played once from 43 on.
// - 1-4 "background0.vt" to "background3.vt": scenery, animations 0-7 of boxes of 32
//   pixels, looping (animation 0 serves as the backdrop).
// - 121 "animal.vt" (also sets 122 and 123, the awakened looks): the characters, six rows
//   per id (row = id x 6 + animation) up to pet 140, so ids 0-24, the hero's rows 0-15,
//   pets 45-54, 140 and bosses from 1000 (rows of id - 1000). Sixteen boxes of 24 pixels, row
//   r showing CharacterBox (r): the enemies' rows (ids 12-24) boxes of their own, looping, cut
//   into steps of 100 ms (a 1000 ms row has frames 0-9).
// - 152 "ingameui.vt": a small unit set of boxes of 20 pixels, animations 0-28 (4-7 the
//   dropped items), looping; symbols up to 169 (75 and 76 the wave banner's halves; the deck
//   bar's switch 15, digits 34-43, skill icons), but the deck slots' frames 46 and 60 and
//   their cooldown shades 47 and 61 are kDeckSlotSide wide and high: a slot takes touches on
//   its frame, which covers the slot's icon lifted over its badge and the tutorial's hand.
//   Animation 15, the army slots' ready glow, shows a box of its own, kArmyGlowBox (20
//   pixels), so the switch's box 15 can be laid out larger without the glow. The defence
//   bar's pieces are symbols 200-209 (the stage HUD's pause button, blue icon, level plate
//   and digits hold 20-43); its wave mark, animation 28, shows box 208 and the defence
//   intro's label, animation 19, box 219.
// - 177 "costume_enemy.vt": the enemy costumes' projectile symbols 0-23 of 8 pixels.
// - 202 "evolution_cha.vt": the deck's army icons 0-59 of 20 pixels (army id + 12 x level).
// - 208 "animal2.vt": the special enemies from id 1000, rows as set 121's.
// - 163 "effect1.vt": boost and status effects, animations 0-17, played once.
// - 164 "effect_attack.vt": hit effects, animations 0-16, played once.
// Set 121 also holds the HP bar pieces 391-393 and 409-412 (bars of 40-54 x 4-8), the
// shadows 400 and 401 (40 x 6), the pet mark 404, the supporter plate 406-408 and the falling mark
// 413; set 163 the status icons 22, 23, 72, 101 and 102 (10 x 10).
// - 153 "item.vt": bouncing projectiles and item effects, animations 0-7 of 12 pixels.
// - 175 "skilleffect.vt": the skill cast, animation 0 of 40 pixels, played once.
// - 178 "loading.vt": the loading bar, symbols 0 (filled) and 1 (empty) of 400 x 16 and the
//   marker 2 of 16 pixels.
// - 167 "tutorial.vt": the map's props, animations and symbols 0-23 of 16 pixels, looping.
// - 155 "result_board.vt": the result screen, animations 0-30 of 8 pixels; the panel 0
//   (560 x 250), the reward row 4 (560 x 96), the slot backgrounds 5-7 and slot frame 28
//   (64 x 64), the exp bar 63 (120 x 12) and the take-all faces 73 and 74 (48 x 48).
// - 173 "pause.vt": the pause menu, boxes of 16 pixels but frame 0 the panel
//   (kPausePanelWidth x kPausePanelHeight), 1-8 the quit, retry, music and effects buttons
//   (kPauseButtonSide), 9 and 10 the close button (kPauseCloseSide), 14 the speed button
//   (kSpeedButtonWidth x kSpeedButtonHeight), 17 and 18 the stage label; animations 0-2 (the
//   speed icons) show boxes 11-13.
// Shared by tests and the sample-bundle tool.

#include "engine/platform/system/VtPoint.h"
#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <map>
#include <string>

namespace testsupport {

class BattleSprites {
  public:
    static constexpr int kBaseSet = 0;
    static constexpr int kBaseShellSymbol = 40;
    // The enemy base's shell, the player's own in the enemy's colour.
    static constexpr int kEnemyBaseShellSymbol = 47;
    static constexpr int kBasePartSide = 12;
    // The terrain draws the enemy base this far right of its body.
    static constexpr int kEnemyBaseDrawShift = 50;
    static constexpr int kFirstBackgroundSet = 1;
    static constexpr int kCharacterSet = 121;
    static constexpr int kCharacterSide = 24;
    static constexpr int kCharacterStep = 100;
    static constexpr int kUnitSet = 152;
    static constexpr int kEffectSet = 163;
    static constexpr int kHitEffectSet = 164;
    static constexpr int kPropSet = 167;
    static constexpr int kCostumeShotSet = 177;
    static constexpr int kArmyIconSet = 202;
    static constexpr int kSpecialEnemySet = 208;
    static constexpr int kDeckSlotSide = 56;
    static constexpr int kArmyGlowAnimation = 15;
    static constexpr int kArmyGlowBox = 170;
    static constexpr int kUnitAnimations = 29;
    // The defence bar's pieces stand this far past the interface's 20-29.
    static constexpr int kDefenceBarShift = 180;
    static constexpr int kWaveMarkAnimation = 28;
    static constexpr int kWaveMarkBox = kDefenceBarShift + kWaveMarkAnimation;
    static constexpr int kDefenceIntroAnimation = 19;
    static constexpr int kDefenceIntroBox = 219;
    static constexpr int kItemEffectSet = 153;
    static constexpr int kCastSet = 175;
    static constexpr int kLoadingSet = 178;
    static constexpr int kResultSet = 155;
    static constexpr int kPauseSet = 173;
    static constexpr int kPausePanelWidth = 480;
    static constexpr int kPausePanelHeight = 160;
    static constexpr int kPauseButtonSide = 64;
    static constexpr int kPauseCloseSide = 40;
    static constexpr int kSpeedButtonWidth = 48;
    static constexpr int kSpeedButtonHeight = 32;
    static constexpr int kFirstSpeedIconBox = 11;
    static constexpr int kDefaultLength = 500;

    // Milliseconds by animation; animations not named last kDefaultLength.
    using Lengths = std::map<int, int>;
    // Lengths by sprite id.
    using SetLengths = std::map<int, Lengths>;

    static int AnimationCount(int spriteId);
    // Where part `animation` (0-39) of a base sits relative to the shell.
    static VtPoint BasePartOffset(int animation);
    // Width and height of the set's boxes.
    static int BoxSide(int spriteId);
    static BoxColor Color(int spriteId, int animation);
    // The box a row of the character set shows: box r mod 8, or 8 + r mod 8 for an enemy's row.
    static int CharacterBox(int row);
    // Empty for an id not listed above.
    static SpriteFixtureSet Set(int spriteId, const Lengths& lengths = {});
    static SpriteSheet Sheet(int spriteId);
    // Writes every set and its sheet into `folder` (a bundle root or a save folder's "vt/").
    static bool Write(const std::string& folder, const SetLengths& lengths = {});
};

} // namespace testsupport
