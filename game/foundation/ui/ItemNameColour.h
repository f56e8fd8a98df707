#pragma once
// The colour an item's name is drawn in on the battle and co-op result notices: blue for
// grade 2, gold for grade 3, white otherwise.

#include "engine/graphics/VtGraphic_Color.h"

class ItemNameColour {
  public:
    static VtGraphic_Color OfGrade(int grade)
    {
        if (grade == 2)
            return VtGraphic_Color::Make(0.0, 0.823, 1.0);
        if (grade == 3)
            return VtGraphic_Color::Make(1.0, 0.753, 0.0);
        return kWhite;
    }
};
