#pragma once
// The row of six deck slots at the bottom left of the stage battle's interface, with the
// switch button at its left end that flips every slot between the army and the skill side.
// Touches become summon and skill requests in the battle event queue.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/battle/hud/BattleDeckSlot.h"
#include "game/foundation/ui/Tween.h"

#include <memory>
#include <vector>

class SpriteDataManager;

class BattleDeckBar {
  public:
    static constexpr int kArmySide = BattleDeckSlot::kArmySide;
    static constexpr int kSkillSide = BattleDeckSlot::kSkillSide;
    static constexpr int kSlotCount = 6;

    BattleDeckBar();
    ~BattleDeckBar();
    BattleDeckBar(const BattleDeckBar&) = delete;
    BattleDeckBar& operator=(const BattleDeckBar&) = delete;

    void Update(int mana);
    void Draw() const;
    // True when the bar took the touch.
    bool Touch();
    // Kind 0 army, 1 skill; a slot of 6 or more is ignored.
    void StartCooldown(int kind, int slot);
    void ResetCooldown(int kind, int slot);
    void SetBlocked(bool blocked);
    int GetMode() const { return m_mode; }
    // The centre of the first slot with army unit 0 (and whether it is ready), or of the
    // first slot with a ready skill; false for none.
    bool GetFirstArmySlot(VtPoint* centre) const;
    bool GetReadySkillSlot(VtPoint* centre) const;
    const BattleDeckSlot& GetSlot(int index) const { return *m_slots[static_cast<size_t>(index)]; }
    const VtRect& GetSwitchRect() const { return m_switchRect; }

  private:
    bool HasReadySkill() const;
    bool AnyFlipping() const;
    bool TrySwitch(const VtPoint& point);
    bool TouchAt(const VtPoint& point);

    int m_mode = kArmySide;
    Tween m_bounce;
    Tween m_switchTween;
    SpriteDataManager* m_sheet = nullptr;
    int m_armyLabel = 16;
    int m_skillLabel = 17;
    double m_switchTime = 0.0;
    VtRect m_switchRect;
    float m_anchorX = 0.0f;
    float m_anchorY = 0.0f;
    std::vector<std::unique_ptr<BattleDeckSlot>> m_slots;
};
