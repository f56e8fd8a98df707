#pragma once
// The interface of a defence battle: the stage battle's interface starting with full mana,
// whose top bar shows the player base's health with a face for its state and the defence
// time with a mark for every warning wave still ahead; an intro banner with the stage number,
// stepped by the defence scene, asks for the first wave as it slides out; the live score is
// the damage score weighted by the stage and multiplied by the base's face class. Frame thread.

#include "game/battle/hud/InterfaceGame.h"

#include <vector>

class InterfaceGameDefenceMode : public InterfaceGame {
  public:
    InterfaceGameDefenceMode(SceneGame* scene, bool infinityFlag);

    void Draw() override;
    void DrawStatusBar() override;
    // The pause panel shows no stage label in this mode.
    void DrawStageLabel() override {}
    void UpdateRival() override;

    // The intro banner's step; on a defence-type stage it ends without waiting for the darkening.
    void UpdateIntro();
    bool IsIntroDone() const { return m_introDone; }

    int GetBaseMaxHp() const { return m_baseMaxHp; }
    int GetBaseHp() const { return m_baseHp; }
    // 3 for a base at 70 % or more of its hit points, 2 from 30 %, else 1; 0 without a base.
    int GetFaceClass() const;
    // The share of the defence time played, 0..1 (1 for a defence without time).
    double GetDefenceShare() const;
    // The wave times still ahead, as shares of the defence time.
    std::vector<double> GetWaveMarksAhead() const;

  private:
    static constexpr int kWarningTrigger = 1;
    void ReadWaves();
    void RefreshBaseHp();
    double BaseShare() const;
    void DrawBaseHealth(double x, double y, int faceClass);
    void DrawDefenceTime(double x, double y);
    void DrawIntro();

    double m_defenceTime = 0.0;
    std::vector<double> m_waveTimes;
    int m_baseMaxHp = 0;
    int m_baseHp = 0;
    bool m_introDone = false;
};
