#pragma once
// The names the sample sheets' labels show for symbols whose use is known: the language
// buttons in their language, the popups' frames and buttons, the title, the lobby's home entries,
// menu and currency bar, the stage map and stage information, the deck, the battle's pause
// button, slots, currency icon, level plate, digits, bar frames, minimap marks, target clock,
// friends' faces, speed icons and pause menu, the number fonts' glyphs, the result screen, the
// equipment screen, the shop, the social hub (its VS page among them), the co-op panel's
// attack page, the daily-mission board, the pets' pages, the attendance board, the options
// screen, the achievements screen, what the battle tutorials ask of the player, the deck's
// skill previews (by the sample skills' names), the item popups' buttons (by what each does) and the
// lottery's lever knob and points badge.

#include <string>

class SymbolNames {
  public:
    // The name of symbol `index` of the set file, or "" when the table has none.
    static std::string Of(const std::string& setFile, int index);
    // Where in its box a symbol's label goes: the centre, or out of the way of what the screen
    // draws over the box: the left end (beside the achievement rows' reward amounts), the right end (of
    // the home screen's game service entry, whose left part lies under the notice entry), the left half (of the
    // hero's level plates, whose level stands on their right half), the top half (of
    // the buttons whose price or value is drawn over their lower half), the bottom half (of the bases'
    // shells, under their parts) or the top left corner (of the daily-mission board, under its cells and
    // line rewards, and of the panels and rows whose texts the screens write over their middle), the
    // bottom left corner (of the deck's slot strip, whose slots and their badges fill the rest); or none,
    // for a backdrop that only ever shows under a text filling it.
    enum Place { kCentre, kLeftEnd, kRightEnd, kLeftHalf, kTopHalf, kBottomHalf, kTopLeft, kBottomLeft, kUnlabelled };
    static Place PlaceOf(const std::string& setFile, int index);
    // Whether the text is the name of a picture the sheets hold, a backdrop the screens draw others
    // over or a decoration ("Panel", "Shop row"), which names the picture, not anything a person reads
    // on it: no such picture carries a label, and no label is one of these names.
    static bool IsPictureName(const std::string& text);
};
