#pragma once
// One line of an item card: the item's icon symbol, level, kind and grade, and its name
// rendered once. A name wider than the card's name box scrolls across it as a marquee,
// from the box's right edge until it has left on the left, and again, without end.

#include "game/foundation/ui/Tween.h"

#include <memory>

class StringUnit;

class PopupItemEntry {
  public:
    static constexpr int kNameBoxWidth = 235;

    PopupItemEntry() = default;
    // Gives the name text back to the text cache.
    ~PopupItemEntry();
    PopupItemEntry(const PopupItemEntry&) = delete;
    PopupItemEntry& operator=(const PopupItemEntry&) = delete;

    // Renders the name white at font size 24 in a 512 x 256 box and starts the marquee when
    // it is wider than the name box. Replaces an earlier name.
    void SetName(const char* text);
    // Advances the marquee and starts it again once it has ended.
    void Update();
    // Width of the rendered name; 0 without one.
    double NameWidth() const;

    // Symbol on the item icon sheet; -1 for none.
    int icon = 0;
    // -1 for none.
    int level = 0;
    int kind = 0;
    int grade = 0;
    StringUnit* name = nullptr;
    // Only while the name is wider than the name box.
    std::unique_ptr<Tween> scroll;

  private:
    void StartScroll();
    void ReleaseName();
};
