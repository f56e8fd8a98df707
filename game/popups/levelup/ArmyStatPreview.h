#pragma once
// The five stats the level-up and awakening popups compare for an army unit, read from a
// temporary unit built at a given level and awakening: maximum hit points, defence, mean
// attack, attack interval in milliseconds and a speed gauge of 1 to 10 pips against the
// slowest and fastest army records. The unit needs the current game scene's physics world,
// which is created when missing.

#include <string>

class UnitCharacter;

class ArmyStatPreview {
  public:
    static constexpr int kStatCount = 5;
    enum Stat { kMaxHp = 0, kDefence = 1, kMeanAttack = 2, kAttackInterval = 3, kSpeedPips = 4 };
    static constexpr int kFirstArmy = 0;
    static constexpr int kLastArmy = 11;

    // False (stats left as they were) without a game scene or the army's record.
    static bool Measure(int spriteSet, int armyIndex, int level, int awakening, int (&stats)[kStatCount]);
    static void ReadUnit(const UnitCharacter& unit, int (&stats)[kStatCount]);
    // 1 for the slowest record and whenever the army records all walk at one speed.
    static int SpeedPips(float speed);
    // The interval in seconds, three characters of its "%f" text and "S" ("1.5S", "0.8S").
    static std::string IntervalText(int milliseconds);
};
