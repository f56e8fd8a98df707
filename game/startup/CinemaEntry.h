#pragma once
// One card of the cinema list: the entry it stands for and whether it may be chosen.

struct CinemaEntry {
    // 0 the opening, 1 the ending, 9 the plain choice, 2-6 the numbered choices.
    int id = 0;
    bool unlocked = false;
};
