#pragma once
// What the automatic equipping did (popup type 11): the icons of the army units whose
// equipment changed, and the hero's stats before and after side by side, improved values in
// one colour and worse ones in another. Handing it the hero's item numbers puts the before
// set back, measures a hero built for the purpose, applies the after set (the hero ends
// wearing it) and measures again. One button, OK (11).

#include "game/foundation/popups/PopupItemBase.h"

#include <cstdint>
#include <set>

class UnitCharacter;

class PopupAutoEquipResult : public PopupItemBase {
  public:
    static constexpr int kStats = 5;
    enum Stat { kMaxHp, kDefence, kMeanAttack, kAttackInterval, kSpeedGauge };

    PopupAutoEquipResult();
    ~PopupAutoEquipResult() override;

    bool Init(int param, const char* text) override;
    void OnDraw() override;
    void DrawTutorialHint() override;
    // The hero's five item numbers before the pass, then the five after it.
    void SetItems(const int (&seqs)[kAutoEquipSeqCount]) override;
    void MarkArmy(int armyIndex) { m_marked.insert(armyIndex); }

    // Maximum hit points, defence, mean attack, attack interval in ms and the speed gauge.
    static void ReadHeroStats(const UnitCharacter& unit, int (&stats)[kStats]);
    // A shorter interval is better, compared in whole tenths of a second: 1, -1 or 0.
    static int8_t CompareInterval(int beforeMs, int afterMs);

    int GetBefore(int stat) const { return m_before[stat]; }
    int GetAfter(int stat) const { return m_after[stat]; }
    // 1 better, -1 worse, 0 the same; the speed gauge has none.
    int8_t GetFlag(int stat) const { return m_afterFlags[stat]; }
    const std::set<int>& GetMarkedArmies() const { return m_marked; }
    // The pitch and the first x of the marked units' icon row centred on `centreX`.
    void IconRow(double centreX, double* pitch, double* firstX) const;

  private:
    // Slots 0-4 of the hero's record take the items of `seqs` that the player owns; a slot
    // whose before item is missing is emptied; the after set skips items the player lacks.
    static void WearHeroSet(const int* seqs, bool beforeSet);
    static bool MeasureHero(int (&stats)[kStats]);
    void CompareStats();
    void DrawHeader();
    void DrawStatColumn(double x, double y, const int (&stats)[kStats], const int8_t (&flags)[kStats]);

    int m_before[kStats] = {};
    int m_after[kStats] = {};
    int8_t m_beforeFlags[kStats] = {};
    int8_t m_afterFlags[kStats] = {};
    std::set<int> m_marked;
};
