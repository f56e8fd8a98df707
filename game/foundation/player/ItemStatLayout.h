#pragma once
// Where an item's stats sit in its sixteen-entry stat block, per item kind: the main stat,
// the bonus of an option of type 1, and the value of a second option of type 3 or of type 4.

struct ItemStatLayout {
    static constexpr int kKinds = 7;

    int main;
    int option1;
    int option3;
    int option4;

    // Null outside kinds 0-6.
    static const ItemStatLayout* OfKind(int kind)
    {
        static constexpr ItemStatLayout kLayouts[kKinds] = {
            {0, 1, 4, 5}, {7, 8, 9, 10}, {7, 8, 11, 12}, {7, 8, 13, 6}, {2, 3, 14, 15}, {0, 1, 4, 5}, {7, 8, 11, 12},
        };
        return kind >= 0 && kind < kKinds ? &kLayouts[kind] : nullptr;
    }
};
