#pragma once
// The defence battle (battle mode 1): the player's base stands against waves of enemies
// dropping from the sky at random places, with a fixed unzoomed view. Friendly waves come
// only on a defence-type stage. The battle is lost with the base (or the hero, unrevived) and
// won once every wave is spent and no enemy is left; the base's hit points go to the battle
// record for the result. The interface is the defence interface, whose intro asks for the
// first wave. Frame thread.

#include "game/battle/SceneGame.h"

class InterfaceGameDefenceMode;

class SceneGameDefenceMode : public SceneGame {
  public:
    static constexpr double kViewOffsetX = -55.0;
    static constexpr int kFirstDropX = 300;
    static constexpr int kDropSpread = 659;

    SceneGameDefenceMode(int layerCount, float gravityX, float gravityY, VtRect worldRect);

    void Init() override;
    void CheckBattleEnd() override;
    void UpdatePlaying() override;

    InterfaceGameDefenceMode* GetDefenceHud() const;
    // Where an enemy of a wave drops on a map of that width: once within the spread, again
    // within the map when that is past its end (at the first drop x for a map no wider).
    static int DropX(int mapWidth);

  private:
    static constexpr float kIntroZoom = 1.0f;
    static constexpr int kEnemyLayer = 1;
    void FixView();
    void SpawnWave();
    void DropEnemy(const StageWaveRecord& wave);
    void CheckDefence();
    void StoreBaseHp() const;
};
