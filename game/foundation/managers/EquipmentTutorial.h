#pragma once
// The rule by which the equipment screens, pages and item popups show a tutorial's hints:
// only once the player has cleared the stage of the category's first step.

class EquipmentTutorial {
  public:
    // The categories: the equipment guide and, for a player who owns a top-grade kind-2 item,
    // its follow-up.
    static constexpr int kEquipmentGuide = 2;
    static constexpr int kTopGradeGuide = 8;

    // The category's first step is at world w, stage s (s >= 1) and bit s - 1 of w's clear
    // mask is set. False for a category without steps or whose first step is at stage 0.
    static bool IsCategoryStageCleared(int category);
};
