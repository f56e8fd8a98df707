#pragma once
// The sprite sets of the game's fixture bundle, under their sprite-list names, cut from one
// gradient sheet "sheet.png": 184 "logo.vt", 121-123 "animal.vt" (army groups 0-11, each
// with a layer on type 2 slot 1 and one on type 2 slot 0), 154 "costume.vt" (item symbols
// 0-7 of 8 x 8, then the item icons: flat boxes of chosen sizes on their own sheet
// "costume_icons.png", found by colour, then a 64 x 16 and a 16 x 64 symbol of the gradient
// sheet), 71 "character_01.vt" and 89 "character_19.vt" (pet sets of 46 symbols).

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <string>

namespace testsupport {

class SpriteFixtureBundle {
  public:
    static constexpr int kArmyGroups = 12;
    static constexpr int kPetSymbols = 46;
    // Item icon i is symbol kFirstIconSymbol + i of the costume set.
    static constexpr int kFirstIconSymbol = 8;
    enum Icon { kSmallIcon, kWideIcon, kTallIcon, kSquareIcon, kIconCount };
    static constexpr int kWideItemSymbol = kFirstIconSymbol + kIconCount;
    static constexpr int kTallItemSymbol = kWideItemSymbol + 1;

    static SpriteSheet Sheet();
    static SpriteFixtureSet LogoSet();
    static SpriteFixtureSet AnimalSet();
    static SpriteFixtureSet CostumeSet();
    static int IconWidth(int icon);
    static int IconHeight(int icon);
    static BoxColor IconColor(int icon);
    static SpriteSheet IconSheet();
    static SpriteFixtureSet PetSet();
    // Writes the sheet and every set into `folder` (a bundle root or a save folder's "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
