#pragma once
// The sizes the screens lay out for symbols whose sample box is a small placeholder: the
// daily-mission board's frame, cells and line rewards, the social hub's tabs, rows, avatars,
// row buttons and VS page's headers and win and loss labels, the co-op panel's frame, the
// equipment pages' inventory panel, tab strip cells and auto buttons, the battle's pause
// button, slot lock, deck switch, currency icon, hero and mana bars, digits, target clock, speed icons,
// rival box and friends' portraits, the defence bar's plates and faces, the currency bar's
// icons and level plates, the result
// screen's panel and next button, the pause menu's panel, buttons and stage label, the
// currency shop's bonus badge, price plate, dollar mark and its digits' point, the options screen's account box, the
// window popups' OK, the special offers' heading and level mark, the item popups' buttons that show a price under their
// name, the upgrade result's band, the friend ranking's rank badges, the deck's slot strip, the result wheels and the
// pet screens' digits and action buttons, the lottery's points badge, strip window, lever and hint. SymbolResizer gives
// the symbols these sizes (and, where the screen draws a symbol from another point than its centre, that hot spot)
// before the labeller names them.

#include <string>
#include <vector>

class SymbolSizes {
  public:
    // A hot spot of kScaledHotSpot keeps the old one's place within the box; a width of kSameWidth
    // keeps the box's width.
    static constexpr int kScaledHotSpot = -1;
    static constexpr int kSameWidth = -1;
    struct Size {
        int width, height;
        int hotX = kScaledHotSpot, hotY = kScaledHotSpot;
    };

    // The size symbol `index` of the set file is laid out at; false when its box stays as it is.
    static bool Of(const std::string& setFile, int index, Size* size);
    // The set files that have a symbol to resize, each once.
    static std::vector<std::string> Sets();
};
