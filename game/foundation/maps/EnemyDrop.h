#pragma once
// What an enemy left behind: blue, and the kind and level range of a dropped item.

struct EnemyDrop {
    int blue = 0;
    int dropType = 0;
    int dropLevelMinimum = 0;
    int dropLevelMaximum = 0;
};
