#pragma once
// One deck slot of the battle's deck bar: the army unit and the skill the player placed in
// that deck position, shown on the army or the skill side. A touch asks the battle scene
// to summon or to use the skill through the event queue; the scene starts the cooldown
// when it accepts. A skill without stored uses is bought with blue.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

struct ArmySlot;
struct SkillSlot;
class SpriteDataManager;

class BattleDeckSlot {
  public:
    static constexpr int kArmySide = 0;
    static constexpr int kSkillSide = 1;

    // `origin`: the centre of slot 0; `width`, `height`: the slot frame's size.
    BattleDeckSlot(SpriteDataManager* sheet, int index, const VtPoint& origin, double width, double height,
                   bool unlocked);

    void Update(int mana);
    void Draw() const;
    // False when the point is outside the slot; a locked or flipping slot takes the touch silently.
    bool Touch(const VtPoint& point);
    void BeginFlip(int mode);
    void StartCooldown(int kind);
    void ResetCooldown(int kind);
    void SetBlocked(bool blocked) { m_blocked = blocked; }

    bool IsUnlocked() const { return m_unlocked; }
    bool IsFlipping() const { return m_flipState != 0; }
    int GetMode() const { return m_mode; }
    bool HasReadySkill() const { return m_skill && !m_skillWaitingReady; }
    bool IsArmyReady() const { return m_army && !m_armyWaitingReady; }
    int GetArmyId() const;
    int GetSkillId() const;
    const VtPoint& GetCentre() const { return m_centre; }
    bool IsArmyCooling() const { return m_armyCooldown.IsActive(); }
    bool IsSkillCooling() const { return m_skillCooldown.IsActive(); }

  private:
    static constexpr int kArmyFrame = 46;
    static constexpr int kSkillFrame = 60;
    void FindContents();
    int ArmyCost() const;
    void WatchArmyReady();
    void WatchSkillReady();
    void AdvanceFlip();
    void TouchArmy() const;
    void TouchSkill();
    bool MayAffordSkill() const;
    int SkillUses() const;
    void DrawArmy(double alpha) const;
    void DrawSkill(double alpha) const;
    void DrawSkillCounts(int uses, bool priceTag, double alpha) const;
    void DrawShade(int symbol, const Tween& cooldown, const VtPoint& at, double alpha) const;
    // The army cost in the HUD digit glyphs, leftwards from the cost place of the slot drawn at `at` (its centre,
    // raised with a badge).
    void DrawDigits(const VtPoint& at, double alpha) const;

    SpriteDataManager* m_sheet;
    int m_index;
    bool m_unlocked;
    int m_mode = kArmySide;
    int m_pendingMode = kArmySide;
    int m_frameSymbol;
    VtPoint m_centre;
    VtRect m_touchRect;
    Tween m_flipTween;
    Tween m_armyCooldown;
    Tween m_skillCooldown;
    Tween m_armyFlash;
    Tween m_skillFlash;
    Tween m_pressTween;
    int m_flipState = 0;
    double m_flipStart = 0.0;
    ArmySlot* m_army = nullptr;
    SkillSlot* m_skill = nullptr;
    int m_mana = 0;
    float m_skillCooldownCut = 0.0f;
    bool m_armyWaitingReady = true;
    bool m_skillWaitingReady = false;
    int m_armySparkAngle = 0;
    int m_skillSparkAngle = 0;
    bool m_blocked = false;
    // Shown in world 0 only; -1 for none.
    int m_badgeSymbol = -1;
};
