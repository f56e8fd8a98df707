#pragma once
// A plain new player at the battle's screen, as touches: it holds the right half of the
// screen so the hero walks forward; the left half while an enemy stands more than 2 m behind
// the hero, on until a flyer is ahead of it (and while the first lesson's hand points left);
// it lets go so the hero fights a walker within 2 m or the enemy base it stands before. It
// taps the army slots the mana pays in turn; with none ready and an enemy near the hero, it
// turns the deck bar to its skills, taps one ready skill and turns the bar back. One tap at a
// time, pressed for one frame.

#include "engine/platform/system/VtPoint.h"
#include "tools/battle_sim/BattleScript.h"

#include <optional>
#include <vector>

class BattleDeckBar;
class SceneGame;
class UnitCharacter;

class NewPlayer {
  public:
    // The touches for the frame about to run; none outside the fight.
    std::vector<BattleScriptTouch> TouchesFor(const SceneGame* battle, long long frame);

  private:
    enum Walk { kStand = 0, kLeft = 1, kRight = 2 };
    static constexpr int kWalkFinger = 0;
    static constexpr int kTapFinger = 1;
    // Frames between two taps.
    static constexpr long long kTapGap = 6;

    void Hold(Walk walk, const UnitCharacter* hero, long long frame, std::vector<BattleScriptTouch>* touches);
    void Tap(const VtPoint& point, long long frame, std::vector<BattleScriptTouch>* touches);
    std::optional<VtPoint> NextTap(const SceneGame& battle);
    std::optional<VtPoint> ArmyTap(const BattleDeckBar& bar);
    static std::optional<VtPoint> ReadySkill(const BattleDeckBar& bar);
    Walk WantedWalk(const SceneGame& battle) const;
    // The living enemy nearest the hero across the field; null for none.
    static const UnitCharacter* NearestEnemy(const SceneGame& battle);
    static bool EnemyNearHero(const SceneGame& battle);
    static VtPoint WalkPoint(Walk walk);

    Walk m_walk = kStand;
    std::optional<VtPoint> m_pressed;
    long long m_nextTap = 0;
    bool m_skillUsed = false;
    int m_lastArmySlot = -1;
};
