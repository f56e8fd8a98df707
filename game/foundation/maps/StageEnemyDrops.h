#pragma once
// The stage's enemy drop roll: blue within the stage's range, raised by the hero's luck, and
// an item of one of three weighted kinds; the hero's equipped items raise both chances.

#include "game/foundation/maps/EnemyDrop.h"

#include <cstdint>

class StageRecord;

class StageEnemyDrops {
  public:
    void SetParameters(const StageRecord& stage);
    // True when blue or an item drops.
    bool Roll(int enemyCharacter, int bonusCode, EnemyDrop* drop) const;

  private:
    int32_t m_blueMinimum = 0;
    int32_t m_blueMaximum = 0;
    int16_t m_dropWeights[3] = {};
    int16_t m_dropLevelMinimum = 0;
    int16_t m_dropLevelMaximum = 0;
};
