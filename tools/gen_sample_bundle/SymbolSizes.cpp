#include "tools/gen_sample_bundle/SymbolSizes.h"

#include "game/social/hub/PopupSocial.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <algorithm>

namespace {

using testsupport::LobbySpriteFixtures;
using testsupport::UiSpriteFixtures;

int ItemPopupSymbol(int frame)
{
    return LobbySpriteFixtures::ItemPopupSymbol(frame);
}

// The number fonts' point, the 17th glyph of a font.
constexpr int kPointGlyph = 16;
// The first lesson's panels, as the stand-in sheet draws them.
constexpr int kLessonPanelWidth = 80;
constexpr int kLessonPanelHeight = 60;
// The hero's level plates: their word and the level beside it.
constexpr int kLevelPlateWidth = 100;

struct SymbolSize {
    const char* setFile;
    int first, last;
    int width, height;
    int hotX = SymbolSizes::kScaledHotSpot, hotY = SymbolSizes::kScaledHotSpot;
};

const SymbolSize kSizes[] = {
    // The daily-mission board: the frame holds the 611-wide description and the close button;
    // the cells stand 104 apart, the line rewards 73 apart with their contents 100 to the left
    // and 112 to the right of the centre.
    {"event2.vt", 41, 41, 700, 400},
    // The currency icons beside the missions' rewards and the offers' amounts, wide enough for each language's name
    // of the currency; they grow rightwards from where the 24-wide icon's middle stood, away from the amount before it.
    {"event2.vt", 3, 3, 48, 24, 12, 12},
    {"event2.vt", 9, 9, 48, 24, 12, 12},
    {"event2.vt", 21, 21, 48, 24, 12, 12},
    {"event2.vt", 42, 44, 96, 96},
    // The stamp over a completed mission's cell, in the cell's lower right corner, below the reward drawn 15 under the
    // cell's middle: clear of the mission's icon and its word in the middle.
    {"event2.vt", 100, 100, 20, 20, -24, -24},
    {"event2.vt", 45, 47, 250, 66},
    // The missions' icons, in the cells over their progress: wide enough for a word of what each counts
    // ("Beschwören", "Verbessern"), narrow enough that they share the sheet's rows with the board's large pictures.
    {"event2.vt", 57, 99, 64, 18},
    // The social hub's tabs by page, each inactive look one higher.
    {"ui_kakao2.vt", 2, 7, PopupSocial::kTabWidth, PopupSocial::kTabHeight},
    {"ui_kakao2.vt", 51, 52, PopupSocial::kTabWidth, PopupSocial::kTabHeight},
    {"ui_kakao2.vt", 95, 98, PopupSocial::kTabWidth, PopupSocial::kTabHeight},
    // The chosen support friend's row, as large as an ordinary row.
    {"ui_kakao2.vt", 13, 13, 540, testsupport::SocialSpriteFixtures::kRowHeight},
    // The ranking rows, drawn 24 right of the row's centre up to its buttons' right end.
    {"ui_kakao2.vt", 14, 15, 490, 60},
    // The row buttons in their 60 x 60 touch areas: send, invite, receive, receive every post,
    // choose a support friend, the player's gift switch.
    {"ui_kakao2.vt", 16, 26, 60, 60},
    {"ui_kakao2.vt", 73, 74, 60, 60},
    {"ui_kakao2.vt", 76, 79, 60, 60},
    // The avatars waiting for their pictures, 53 x 53 like the pictures; the empty pet
    // portrait, left of the name.
    {"ui_kakao2.vt", 38, 40, 53, 53},
    {"ui_kakao2.vt", 50, 50, 50, 50},
    // The VS page: its section headers in the empty row's place, the labels right of the wins' and losses' counts
    // and the row buttons in their 60 x 60 touch areas.
    {"ui_kakao2.vt", 53, 56, 540, testsupport::SocialSpriteFixtures::kEmptyRowHeight},
    {"ui_kakao2.vt", 60, 60, 40, 20},
    {"ui_kakao2.vt", 70, 70, 40, 20},
    {"ui_kakao2.vt", 63, 68, 60, 60},
    // The invitation page's cell, from the avatar's left to the invite button's right.
    {"ui_kakao2.vt", 89, 89, 270, 60},
    // The battle's pause button (both looks), drawn inside the 80 x 80 pause zone at the top
    // right, and the lock over a closed 56 x 56 slot.
    {"ingameui.vt", 20, 21, 40, 40},
    {"ingameui.vt", 19, 19, 40, 20},
    // The deck bar's switch, which takes touches under the skill lesson's hand, 65 right of the
    // screen's left edge and 50 above its foot.
    {"ingameui.vt", 15, 15, 120, 60},
    // The skill icons, inside the 56 x 56 slots' border.
    {"ingameui.vt", 62, 69, 54, 54},
    {"ingameui.vt", 164, 166, 54, 54},
    // The plate beside the hero's level, as large as before (the army slots place their costs by its size), its hot
    // spot at its top edge: drawn 10 above the level's top, it then stands beside the level on its row.
    {"ingameui.vt", 23, 23, 20, 20, SymbolSizes::kScaledHotSpot, 0},
    // The blue counter's currency icon, wide enough for its name.
    {"ingameui.vt", 22, 22, 24, 20},
    // The hero panel's and the mana bar's frames, as wide as bars: each bar stands half its frame's width right of a
    // fixed point, its amounts 10 to 30 right of its middle, so the amounts of a narrower bar run into the hero's
    // level, which stays left of the bars. (Their backs and fills keep their boxes: dropped blue and items show them.)
    {"ingameui.vt", 0, 0, 120, 20},
    {"ingameui.vt", 3, 3, 120, 20},
    // The defence bar's plates above its fills, the health fill 4 above and below its row and the time fill on the row
    // 30 lower: the base health's plate, its right end carrying the base's face, and the defence time's plate.
    {"ingameui.vt", 200, 200, 278, 12, 139, 18},
    {"ingameui.vt", 202, 204, 40, 12, -99, 18},
    {"ingameui.vt", 206, 206, 219, 12, 109, 18},
    // The interface's digits, narrow enough that the "/" between a bar's amount and its maximum, 10 from the last digit
    // of one and the first of the other, shows between them.
    {"ingameui.vt", 24, 43, 14, 20},
    {"ingameui.vt", 44, 44, 6, 20},
    // The top bar's frame, 64 high so that the HUD's top row (hero panel, level, gauges), half its height less 5
    // below the screen's top edge, stays clear of that edge; 48 wide around the two 20-wide gauges, its hot spot
    // 52 below its top so that it ends where the target clock, which that height puts 39 below the top, begins.
    {"ingameui.vt", 6, 6, 48, 64, SymbolSizes::kScaledHotSpot, 52},
    // The world map's locked boss markers, wide enough for their word; the chain across a locked world's veil, drawn
    // 1.9 times as wide and 4 times as high, long enough for what opens the world.
    {"worldmapicon.vt", 2, 3, 40, 24},
    {"worldmapicon.vt", 29, 29, 150, 12},
    // The currency icons (blue, leaf, soul), wide enough for their names with room on each side, so an amount drawn
    // against an icon's edge (the currency bar, the upgrade cost) stands a space apart from the name; centred where
    // the currency bar draws them and the result screen and pause menu put one beside a cost.
    // The soul's names are short: its icon stays narrower, so the recharge clock drawn left of it keeps clear of the
    // leaf counter beside it.
    {"blueleaf.vt", 0, 1, 52, 20, 26, 10},
    {"blueleaf.vt", 2, 2, 36, 20, 18, 10},
    // The hero's level plates, drawn 5 above the screen's top edge: they hang 5 below that point, so their top meets
    // the edge. The level is drawn from their right end less 10 leftwards, so they are wide enough that their word, on
    // their left half, stands clear of a level of three digits.
    {"blueleaf.vt", 4, 4, kLevelPlateWidth, UiSpriteFixtures::FrameHeight(4), 0, -5},
    {"blueleaf.vt", 10, 10, kLevelPlateWidth, UiSpriteFixtures::FrameHeight(10), 0, -5},
    // The result panel, tall enough that its origin, placed from its height and the reward row's, keeps the world
    // and stage numbers above it clear of the currency bar on a 450-high screen; the reward row fits below it.
    // The result panel reaches right under the next and retry buttons (300 to 380 right of its origin), so the
    // retry's soul cost stands on it under its caption.
    {"result_board.vt", 0, 0, 660, 320, 280, 160},
    // The defence's result panels (cleared and not), as large as the result panel, and its base's hit point bar,
    // 240 long, drawn from its middle.
    {"result_board.vt", 20, 21, 660, 320, 280, 160},
    {"result_board.vt", 22, 22, 240, 20, 120, 10},
    // The result screen's picture of its next button, drawn over the button's 80 x 90 area.
    {"result_board.vt", 2, 2, 80, 90},
    // The target clock's base and overlay (of the first stages; the sample set has no later ones), 56 x 30 from
    // their left end's middle: the overlay's clip starts there.
    {"ingameui.vt", 158, 159, 56, 30, 0, 15},
    // The pause menu's panel, which slides down to 0.65 of its height: from 115 above that point, so the stage
    // label 105 above it stands on the panel inside the screen; its buttons, tall enough that a retry's cost over
    // the middle leaves the word above it clear; the close button's picture 40 below its point, where it takes
    // touches; the stage label's world and stage, wide enough for their names ("Etappe") in their left third.
    {"pause.vt", 0, 0, 480, 200, 240, 115},
    {"pause.vt", 1, 8, 72, 90},
    {"pause.vt", 9, 10, 40, 40, 20, -40},
    {"pause.vt", 17, 18, 120, 20},
    // The game speed icons, in the speed button's area.
    {"pause.vt", 11, 13, testsupport::BattleSprites::kSpeedButtonWidth, testsupport::BattleSprites::kSpeedButtonHeight},
    // The friends' faces without a picture and the mark over a slot with no friend to call, centred on the 72 x 72
    // portraits; the frame around both portraits, from their bottom right corner.
    {"ingameui.vt", 136, 139, 72, 72},
    {"ingameui.vt", 133, 133, 164, 80, 163, 78},
    // The rival box's frame from its top left corner: around the rival's 40 x 40 picture, name and score and the
    // player's score, which stands 56 below the corner right-aligned 16 from the screen's right edge.
    {"ingameui.vt", 153, 153, 145, 80, 0, 0},
    // The first lesson's panels, which bob 15 about a point 70 below the screen's top: they hang from their top
    // edge's middle, so they stay below the target clock over the field's middle, which ends 54 below the top. Those
    // that ask for summons are wide enough to say so.
    {"in_tutorial.vt", 0, 1, kLessonPanelWidth, kLessonPanelHeight, kLessonPanelWidth / 2, 0},
    {"in_tutorial.vt", 3, 3, kLessonPanelWidth, kLessonPanelHeight, kLessonPanelWidth / 2, 0},
    {"in_tutorial.vt", 4, 4, 240, kLessonPanelHeight, 120, 0},
    {"in_tutorial.vt", 5, 5, kLessonPanelWidth, kLessonPanelHeight, kLessonPanelWidth / 2, 0},
    {"in_tutorial.vt", 8, 8, 240, kLessonPanelHeight, 120, 0},
    // The lesson's arrow box, drawn mirrored 20 left of the screen's right edge a third down, where holding walks the
    // hero right: from 10 right of its left end and 20 above its top, so mirrored it stands left of that point, whole
    // on the screen and below the rival box, wide enough for its words in every language; the mark on the ground
    // where the hero walks to, its tip on the spot.
    {"in_tutorial.vt", 6, 6, 110, 40, 10, -20},
    {"in_tutorial.vt", 7, 7, 40, 40, 20, 40},
    // The battle's warnings (an enemy behind the hero and what to do, the base hit), drawn 20 right of the screen's
    // left edge: from their left end's middle, so they start there and their words stand whole.
    {"in_tutorial.vt", 9, 9, 240, 40, 0, 20},
    {"in_tutorial.vt", 10, 10, 120, 40, 0, 20},
    // The panel the lottery's guide writes its texts on, from 50 right of its left end and 20 in from its other
    // edges: two lines of a short sentence.
    {"in_tutorial.vt", 20, 20, 460, 120},
    // The co-op panel's frame, drawn from its top left corner where the panel is laid out.
    {"ui_sng.vt", 0, 0, 700, 300, 0, 0},
    // The inventory page's panel, as tall as the hero's, so it stands below the menu bar with
    // room above it for the tab strip, whose cells rise from their drawing point on its top edge.
    {"itemshop.vt", 2, 2, 700, 330, 0, 0},
    {"itemshop.vt", 26, 55, 50, 40, 25, 40},
    // The item card, wide enough that five to a row leave the shop grid a margin small enough for its last
    // sub-tab, which stands past five sixths of the list area, to end inside the grid.
    {"itemshop.vt", 19, 19, 70, 60},
    // The inventory page's auto-equip and auto-sell buttons (both looks), placed by their frames: in
    // the panel's free left part, one above the other.
    {"itemshop.vt", 3, 4, 180, 44, -110, -330},
    {"itemshop.vt", 5, 6, 180, 44, -110, -385},
    // The currency shop's bonus badge and price plate, wide enough for their names beside the amounts drawn on them;
    // the badge hangs below the row's middle, between the product's picture and the price plate.
    {"ui_leafshop.vt", 3, 3, 110, 24, 55, -26},
    {"ui_leafshop.vt", 109, 109, 180, 30},
    // The dollar mark in front of a store price, wide enough for the currency's name.
    {"ui_leafshop.vt", 30, 30, 30, 20},
    // The digits of the pet screens' number font (11), 16 high, so the collection's counts, drawn from 155 below
    // the middle of the screen and 50 further, end clear of the foot of a 450-high screen.
    {"number.vt", 11 * UiSpriteFixtures::kGlyphsPerFont, 11 * UiSpriteFixtures::kGlyphsPerFont + 9,
     SymbolSizes::kSameWidth, 16, 0, 0},
    // The point of the digit font the store prices use (0), wide enough to show between the dollars and the cents
    // the glyph after it overlaps; the font centres each glyph on its 20-high digits, so the point hangs 8 below its
    // drawing point and sits on the digits' foot.
    {"number.vt", kPointGlyph, kPointGlyph, 9, 4, SymbolSizes::kScaledHotSpot, -8},
    // The item popups' button faces whose price or value stands over their lower half (upgrade, sell, buy, upgrade
    // again) or, on the new options face, over its upper half, tall enough that their name stays clear of it.
    {"ko_item_popup.vt", ItemPopupSymbol(78), ItemPopupSymbol(81), 100, 64},
    {"ko_item_popup.vt", ItemPopupSymbol(92), ItemPopupSymbol(93), 100, 64},
    {"ko_item_popup.vt", ItemPopupSymbol(161), ItemPopupSymbol(164), 100, 64},
    // The options screen's account box, wide enough that the account's id stands on one line of its 66-high text
    // box with room to spare before the box's edge, and tall enough for the text box, which starts 15 down.
    {"ui_leafshop.vt", 49, 49, 235, 90},
    // The home screen's equipment and invite entries and the options' vibration switch, wide enough that their
    // longest word (EQUIPAGGIAMENTO, EINLADEN, VIBRAZIONE) stands clear of their sides.
    {"lobby_button1.vt", 1, 1, 96, 70},
    {"lobby_button1.vt", 9, 9, 52, 50},
    {"ui_leafshop.vt", 43, 43, 64, 40},
    // The window popups' OK face, low enough that the text box, which ends where the button stands 30 above the
    // frame's foot, holds a four-line question with room under its last line.
    {"ui2.vt", 2, 2, 100, 30},
    // The message frame, wide enough that its text box, 20 in from either side, holds the longest line of a currency
    // question in every offered language ("Feuilles 500 + Feuilles bonus 50") whole: the question keeps the four
    // lines that stand above the OK button. As high as before, so it stays clear of the result screen's reward row.
    {"ui2.vt", 0, 0, 440, 240},
    // The special offers' heading, wide enough for its name, and their level mark, centred 25 left of where the
    // owned pet's level begins.
    {"ui_leafshop.vt", 98, 98, 240, 40},
    {"result_board.vt", 60, 60, 30, 20},
    // The upgrade result's band between the old and the new stat line: as wide as the lines, and tall enough
    // that the new line's bonus, which stands half over the new line's top edge, shows on it beside its caption.
    {"ko_item_popup.vt", ItemPopupSymbol(47), ItemPopupSymbol(47), 200, 30},
    // The friend ranking's rank badges (the first three places' and the others'), tall enough for a caption over
    // the rank drawn on their middle.
    {"ui_kakao2.vt", 29, 32, 40, 40},
    // The deck's slot strip, wide enough that its six slots, laid out from its left end, end left of the two
    // support slots that stand from 585 on the screen.
    {"ui1.vt", 206, 206, 750, 104},
    // The result wheels, turning and fixed ones' discs, about the wheel's pivot: large enough to see turn.
    {"ko_item_popup.vt", ItemPopupSymbol(247), ItemPopupSymbol(247), 160, 160, 80, 80},
    {"ko_item_popup.vt", ItemPopupSymbol(249), ItemPopupSymbol(249), 160, 160, 80, 80},
    // The pet collection's action button faces, centred on its 189 x 50 button; the combination page's, and the
    // mark over them, from the top left corner of its 189 x 53 button, 44 high, so that on a 450-high screen the
    // mark's name ends above the screen's foot.
    {"ui_characterlist.vt", 5, 8, 189, 50},
    {"ui_charactermix.vt", 13, 14, 189, 44, 0, 0},
    {"ui_charactermix.vt", 16, 16, 189, 44, 0, 0},
    // The lottery about the machine's middle: the points badge from 95 right and 134 up, its name left of the count
    // of spins drawn 200 right; the strip window's frame, still and spinning, around the cards; the lever's knob,
    // large enough to grab inside the top of the lever's area where a grab begins; its rods, from the pivot up to
    // the knob at rest and down to the knob pulled; the hint, an arrow sweeping under the knob.
    {"lottery.vt", 3, 3, 130, 28, -95, 134},
    {"lottery.vt", 1, 2, 540, 222, 270, 100},
    {"lottery.vt", 40, 40, 540, 222, 270, 100},
    {"lottery.vt", 41, 41, 60, 60},
    {"lottery.vt", 42, 42, 12, 120, 6, 120},
    {"lottery.vt", 43, 43, 12, 120, 6, 0},
    {"lottery.vt", 45, 45, 40, 40, 20, -40},
    // Boxes wide enough for the one word each language has for what they show: the leaf of an achievement's reward
    // (its name in the left third, "Feuille") and of a price line ("Feuille"), the deck's buy tag ("Acheter") and slot
    // lock ("Chiuso"), the world map's marks of a stage done or open ("Fertig", "Ouvert"; the open one's right end,
    // where the stage's number stands beside it, where it was) and a finished 1 vs 1 battle's button ("Zeigen").
    {"achievement.vt", 14, 14, 138, 60},
    {"ui2.vt", 156, 156, 46, 32},
    {"ui1.vt", 162, 162, 46, 12},
    {"ui1.vt", 127, 127, 40, 30},
    {"worldmapicon.vt", 1, 1, 40, 24},
    {"worldmapicon.vt", 4, 5, 40, 24, 28, 12},
    {"ui_kakao2.vt", 61, 61, 40, 24},
};

} // namespace

bool SymbolSizes::Of(const std::string& setFile, int index, Size* size)
{
    for (const SymbolSize& entry : kSizes) {
        if (setFile == entry.setFile && index >= entry.first && index <= entry.last) {
            *size = Size{entry.width == kSameWidth ? size->width : entry.width, entry.height, entry.hotX, entry.hotY};
            return true;
        }
    }
    return false;
}

std::vector<std::string> SymbolSizes::Sets()
{
    std::vector<std::string> sets;
    for (const SymbolSize& entry : kSizes) {
        if (std::find(sets.begin(), sets.end(), entry.setFile) == sets.end())
            sets.push_back(entry.setFile);
    }
    return sets;
}
