#pragma once
// A dropped item: a pile of souls or one equipment item that pops out of a defeated enemy or
// a destroyed spilling object and waits for the hero. In this form it only takes its place
// in the scene with the dropped-item sprite set.

#include "game/units/UnitBox2dObject.h"

class UnitItem : public UnitBox2dObject {
  public:
    // Sprite set of dropped items.
    static constexpr int kSpriteId = 152;

    // `souls` with grade 0 makes a soul pile; grades 1-3 an item limited by the two parameters
    // (-1 and -1 from a spilling object).
    UnitItem(Scene* scene, UnitBox2dObject* dropper, int souls, int grade, int parameter1, int parameter2);
};
