#pragma once
// The sprite sets of the lobby as flat boxes of distinct colours and known sizes, so a
// test computes where every picture lands and finds it by colour:
// - 131 "lobby.vt" and 132 "lobby_2.vt" (the camp of the first and a second world):
//   animations 0-13, one box each at a known offset from the drawing point (CampBox);
//   the two sets differ in colour.
// - 203 "lobby_button1.vt" (the home screen's menu sheet): symbols 0-21 of distinct sizes
//   with their hot spot at the top-left corner, and frames 0-3 of one size.
// - 160 "ui1.vt": animation 7, the lobby screens' back button, hot spot at the top-left
//   corner (drawn at the screen's origin, it fills the back button's square); animations
//   40-43 the rating stars (filled, empty, filled in styles 4 and 5), hot spot at the
//   top-left corner; the deck page's cards, buttons and marks as
//   StageSelectSpriteFixtures::DeckBox gives them.
// - 161 "itemshop.vt" (the equipment pages): symbols 0-101, each with a frame and an
//   animation of the same number showing it (ShopBox): the panels 0-2 (hot spot top-left; the
//   inventory panel 2 fills the screen below the menu bar),
//   sub-tabs 7-18, the card frame 19, selection 20, scroll thumb 21, expansion mark 22,
//   strip cells 26-55, marks and badges 56-77, the name plate 78, the level mark symbol 100
//   (hot spot top-left) and the slot selection as the last frame (101).
// - 174 "ko_item_popup.vt" (the item popups and the result wheel): frames 0-255 of which
//   those the item screens use are boxes (ItemPopupFrame; the others are empty): 3 and 4 the
//   stat and option boxes, 47 and 48 the link between them, 49 and 50 the option marks. Frame 5,
//   the title plate, has three layers, the third the icon slot (IconSlot); the upgrade
//   question's stat panels 46, 169 and 170 have three empty layers after their box, the first
//   and third where the values stand now and after the upgrade; frame 247 and
//   the wheel (animation 1) are a small box 100 above the drawing point, so their turn
//   shows. Animations 0-7 of the wheel show frames 248-255. Symbol 9 is the pet purchase
//   card's close button (CardClose) and symbol 11 the blue icon beside the level-up popup's
//   prices (BlueIcon), symbols of no frame.
//   Frames 189-199 are the awakening popups' (AwakeningFrame): 189 and 195 the panels, 190 and
//   191 the banners, 196-199 the blue and leaf buttons, centred on their drawing point.
// - 190 "shop_icon.vt" (the lobby shop screen): animations 0-11, one box each (ShopIconBox):
//   0 the category grid, 1-6 the category pictures, 7-9 the event marks, 11 the title; the
//   title's hot spot is its top-left corner, the others' their centre.
// Written apart by WriteScreenSets, as other fixtures write the same file names:
// - 179 "lobby_button.vt" (the menu bar): animations 0-13 (MenuButtonBox), hot spot at the
//   top-left corner: 0-6 the buttons, 7 the badge, 13 the alternate look of button 1.
// - 187 "ui_kakao2.vt": animations 0-94; 75, 91 and 94 the event marks (EventMarkColor).
// - 166 "ui_leafshop.vt" (the options sheet): frames 0-112 (OptionsFrame), hot spot at the
//   top-left corner but for the panel (frame 0) and the credits' target (11), whose hot
//   spots are their centres; animation 2 is the setting switch.
// - 176 "achievement.vt" (the achievements screen), by WriteAchievementSet: frames 0-18
//   (AchievementFrame), hot spot at the centre: 0 the panel, 1 the strip above it, 2 the
//   scroll track, 3 the knob, 4 a row, 5 and 6 the icons, 10-18 the reward pictures.
// Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <string>

namespace testsupport {

class LobbySpriteFixtures {
  public:
    static constexpr int kCampSet = 131;
    static constexpr int kSecondCampSet = 132;
    static constexpr int kMenuSet = 203;
    static constexpr int kInterfaceSet = 160;
    static constexpr int kItemShopSet = 161;
    static constexpr int kShopSymbols = 102;
    static constexpr int kFirstStar = 40;
    static constexpr int kStarSide = 24;
    static constexpr int kCampAnimations = 14;
    static constexpr int kMenuSymbols = 22;
    static constexpr int kMenuFrames = 4;
    static constexpr int kBackAnimation = 7;
    static constexpr int kBackSize = 70;

    // A box's size and the offset of its centre from the drawing point.
    struct Box {
        int width, height, centreX, centreY;
    };

    static Box CampBox(int animation);
    static BoxColor CampColor(int spriteId, int animation);
    static SpriteFixtureSet CampSet(int spriteId);
    static SpriteSheet CampSheet(int spriteId);

    static int SymbolWidth(int symbol);
    static int SymbolHeight(int symbol);
    static BoxColor SymbolColor(int symbol);
    static int FrameWidth() { return 160; }
    static int FrameHeight() { return 44; }
    static BoxColor FrameColor(int frame);
    static SpriteFixtureSet MenuSet();
    static SpriteSheet MenuSheet();

    static BoxColor BackColor();
    // Star animations 40-43.
    static BoxColor StarColor(int animation);
    static SpriteFixtureSet InterfaceSet();
    static SpriteSheet InterfaceSheet();

    // Size of the item-shop sheet's symbol and the offset of its centre from the drawing point.
    static Box ShopBox(int symbol);
    static BoxColor ShopColor(int symbol);
    static SpriteFixtureSet ItemShopSet();
    static SpriteSheet ItemShopSheet();

    static constexpr int kItemPopupSet = 174;
    static constexpr int kItemPopupFrames = 256;
    static constexpr int kTitlePlate = 5;
    static constexpr int kWheelAnimations = 8;
    static constexpr int kFirstWheelFrame = 248;
    // The pet purchase card's close button, a symbol of no frame.
    static constexpr int kCardCloseSymbol = 9;
    // The blue icon the level-up popup draws beside its prices, a symbol of no frame.
    static constexpr int kBlueIconSymbol = 11;

    // A frame of the item popup sheet; 0 x 0 for a frame the sheet leaves empty.
    static Box ItemPopupFrame(int frame);
    // The symbol that shows the item popup sheet's frame; -1 for an empty frame.
    static int ItemPopupSymbol(int frame);
    static BoxColor ItemPopupColor(int frame);
    static Box CardClose();
    static BoxColor CardCloseColor();
    static Box BlueIcon();
    static BoxColor BlueIconColor();
    // The title plate's third layer, relative to the plate's drawing point.
    static Box IconSlot();
    static BoxColor IconSlotColor();
    static SpriteFixtureSet ItemPopupSet();
    static SpriteSheet ItemPopupSheet();

    static constexpr int kShopIconSet = 190;
    static constexpr int kShopIconAnimations = 12;
    // Size of a shop-screen animation's box and the offset of its centre from the drawing point.
    static Box ShopIconBox(int animation);
    static BoxColor ShopIconColor(int animation);
    static SpriteFixtureSet ShopIconSet();
    static SpriteSheet ShopIconSheet();

    static constexpr int kMenuButtonSet = 179;
    static constexpr int kMenuButtonAnimations = 14;
    static constexpr int kEventMarkSet = 187;
    static constexpr int kEventMarkAnimations = 95;
    static constexpr int kOptionsSet = 166;
    static constexpr int kOptionsFrames = 113;
    static Box MenuButtonBox(int animation);
    static BoxColor MenuButtonColor(int animation);
    static Box EventMarkBox(int animation);
    static BoxColor EventMarkColor(int animation);
    static Box OptionsFrame(int frame);
    static BoxColor OptionsColor(int frame);
    static bool WriteScreenSets(const std::string& folder);
    // The menu bar's set alone.
    static bool WriteMenuButtonSet(const std::string& folder);
    static constexpr int kAchievementSet = 176;
    static constexpr int kAchievementFrames = 19;
    static Box AchievementFrame(int frame);
    static BoxColor AchievementColor(int frame);
    static bool WriteAchievementSet(const std::string& folder);

    // 195 "character_select.vt", the hero gender choice: animations 0-5 (GenderBox), centred on
    // their drawing point: 0 the title, 1 and 2 the left half (plain, selected), 3 and 4 the right
    // half, 5 the selection mark.
    static constexpr int kGenderSet = 195;
    static constexpr int kGenderAnimations = 6;
    static Box GenderBox(int animation);
    static BoxColor GenderColor(int animation);
    static bool WriteGenderSet(const std::string& folder);
    // A pet's set 70 + t "character_%02d.vt" (t = 0 for the set shown without a pet): animation
    // 0 a small box and, with `withPose`, animations 1-8 of which 8 (PetPoseBox) is the pet the
    // level-up presentation shows; centred on their drawing point.
    static Box PetPoseBox();
    static BoxColor PetPoseColor();
    static bool WritePetSet(const std::string& folder, int petType, bool withPose);

    static const char* FileName(int spriteId);
    // Writes every set and its sheet into `folder` (a bundle root or a save folder's "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
