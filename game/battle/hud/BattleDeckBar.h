#pragma once
// The row of army and skill deck slots at the bottom left of the battle interface. In this
// form it shows nothing and takes no touch: no slot is ready and none cools down.

#include "engine/platform/system/VtPoint.h"

class BattleDeckBar {
  public:
    static constexpr int kArmySide = 0;
    static constexpr int kSkillSide = 1;

    void Update(int /*mana*/) {}
    void Draw() {}
    // True when the bar took the touch.
    bool Touch() { return false; }
    // Kind 0 army, 1 skill.
    void StartCooldown(int /*kind*/, int /*slot*/) {}
    void ResetCooldown(int /*kind*/, int /*slot*/) {}
    void SetBlocked(bool /*blocked*/) {}
    int GetMode() const { return kArmySide; }
    // The centre of the first army slot or of a slot with a ready skill; false for none.
    bool GetFirstArmySlot(VtPoint* /*centre*/) const { return false; }
    bool GetReadySkillSlot(VtPoint* /*centre*/) const { return false; }
};
