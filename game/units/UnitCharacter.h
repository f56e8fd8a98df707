#pragma once
// A fighter of the battle: the hero (id 30), the army units (0-11), enemies, bosses (ids of
// 1000 and more share the rows of id - 1000) and friends' supporters. Its state machine runs
// the behaviour states; its attack sensor, a fan in front of the body, collects the units it
// may attack. It also carries the modifiers other parts of the battle switch: the hero's pet
// form and the pet's auras and regeneration, supports, heal over time, slow and freeze, and
// the stat scaling of awakened army units, map enemies and supporters.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/StateMachine.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/UnitStrike.h"

#include <memory>
#include <vector>

class StageWaveRecord;
struct SocialUser;

class UnitCharacter : public UnitBox2dObject {
  public:
    static constexpr int kTutorialPetId = 140;
    // Character ids 0 to this one are the player's armies.
    static constexpr int kLastArmyId = 11;
    static constexpr int kDiveSlots = 10;
    static constexpr size_t kMostHitMarks = 5;
    // Status bit of a slowed unit.
    static constexpr int kSlowed = 1;
    // Pet abilities that switch an aura, and the reflection of hits.
    static constexpr int kAttackAura = 0x2000;
    static constexpr int kDefenceAura = 0x4000;
    static constexpr int kHealAura = 0x40;
    static constexpr int kHasteAura = 0x8000;
    static constexpr int kRegeneration = 0x200;
    static constexpr int kReflection = 0x1000;

    // A projectile stuck in the unit, relative to its drawing frame.
    struct HitMark {
        float x;
        float y;
        float angle;
    };
    // A faded copy of the unit left behind while trailing.
    struct Afterimage {
        int angle;
        int animation;
        double endTime;
        double age;
        VtPoint position;
        int direction;
    };

    // (x, y): the body's bottom centre in pixels. `skin`: the army unit's awakening level
    // (sets 122 and 123 for 1 and 2). Enters StateCreate with StateGlobal as global state.
    UnitCharacter(Scene* scene, SpriteDataManager* sprite, int characterId, float x, float y, int enemy, int level,
                  int skin);
    ~UnitCharacter() override;

    int Update() override;
    // The character's layers: supporter plate, pet auras, afterimages, stuck shots, shadow,
    // body, HP bar, ice and status icons, critical mark and effects; keeps the frame drawn.
    void Draw() override;
    // The pet form's auras around the body; the battle scene also draws them under its units.
    void DrawPetAuras();
    int GetHeightOffset() const override { return static_cast<int>(m_laneOffset.y); }

    StateMachine<UnitCharacter>* GetFSM() const { return m_fsm.get(); }

    // Targets.
    // The first living flyer for id 7, else the first living unit that is not a destructible
    // object, else the last living destructible one; null for none. Dead entries are dropped.
    UnitBasic* FindTarget();
    void ClearDiveHits();
    void SetDiveHit(UnitBasic* unit, int index);
    // The first free slot of those `singleTarget` allows; -1 when full or the unit was hit.
    int FindDiveHitSlot(const UnitBasic* unit) const;
    // The hero ignores hits for `seconds` from now.
    void SetProtection(double seconds);

    // Damage dealt. Kind 0 near, 1 long (any other rolls 0); guard and defence apply against
    // the player's side.
    int CalculateDamage(UnitBasic* target, int attackKind, bool* critical)
    {
        return UnitStrike(*this).Damage(target, attackKind, critical);
    }
    // CalculateDamage as this character's hit, landed as it is.
    Hit RollHit(UnitBasic* target, int attackKind) { return UnitStrike(*this).Roll(target, attackKind); }
    // A close-combat hit on `target` with its hit effect; nothing for null.
    void StrikeTarget(UnitBox2dObject* target, int attackKind) { UnitStrike(*this).Land(target, attackKind); }

    // Look.
    // The first animation row: id x 6 (id - 1000 for bosses); the hero 0, or 8 as its pet.
    int GetAnimationBase() const { return GetDrawIndex(); }
    int GetAnimationFrame() const { return m_animationFrame; }
    void UpdateHeadHeight();
    float GetHeadHeight() const { return m_headHeight; }
    float GetDrawScale() const { return m_drawScale; }
    int GetHpBarFrame() const { return m_hpBarFrame; }
    int GetHpBarFill() const { return m_hpBarFill; }
    // Only with the highest effect level; a sixth mark is refused, a dead unit loses its marks.
    void AddHitMark();
    void ClearHitMarks() { m_hitMarks.clear(); }
    const std::vector<HitMark>& GetHitMarks() const { return m_hitMarks; }
    void SetTrailing(bool on) { m_trailing = on; }
    const std::vector<Afterimage>& GetAfterimages() const { return m_afterimages; }

    // Modifiers.
    // SSHHAA of the wave entry: size, hit points and attack in tenths; keeps its drop code.
    void ApplyStatScale(const StageWaveRecord& entry);
    // The walking velocity back to (0, 0).
    void ResetMotion() { SetMoveSpeed(0.0f, 0.0f); }
    // Cleared for a preview, which then stays out of its scene's battle.
    void SetBattleFlag(bool inBattle) { m_battleFlag = inBattle; }
    // A friend's supporter; army units are scaled by the infinite-mode row of the hero level.
    void ApplySupportScaling(SocialUser* friendRecord);
    // The hero with hit points and a selected pet takes the pet's form.
    void TransformToPet();
    // False (and logged) when the pet has no record.
    bool ApplyPetStats(int petId);
    // The pet form's selected pet has an ability of `mask` and the terrain it needs here.
    bool HasPetAbility(int mask) const;
    // Called every frame: while on, heals `fraction` of the maximum every `interval` seconds,
    // the first time one interval after it was switched on.
    void HealOverTime(bool on, double interval, float fraction);
    void ApplySlow(float factor, double seconds);
    int GetStatusBits() const { return m_statusBits; }
    void ClearStatusBit(int bits);
    // Seconds spent with a status bit set; the ice comes (x 0 to 1) and goes (y 1 to 0) by the
    // status tween.
    double GetStatusTime() const { return m_statusTime; }
    const Tween& GetStatusTween() const { return m_statusTween; }
    // Where the pet form's shots start, relative to the body's centre.
    VtPoint GetProjectileOffset() const { return m_projectileOffset; }
    void SetAttackSupport(bool on) { m_attackSupportOn = on; }
    void SetDefenceSupport(bool on) { m_defenceSupportOn = on; }
    void SetAttackSpeedSupport(bool on) { m_attackSpeedSupportOn = on; }
    bool IsPetAttackSupported() const { return m_attackSupportOn; }
    bool IsPetDefenceOn() const { return m_auraOn[kDefenceAuraSlot]; }
    // Pet auras on: attack, defence, heal, haste.
    bool IsAuraOn(int slot) const { return m_auraOn[slot]; }
    bool IsSupporter() const { return m_supporter; }
    SocialUser* GetSupportFriend() const { return m_supportFriend; }
    void ShowPetGrowthEffect();

    // What the states keep in the unit.
    double GetAnimationStart() const { return m_animationStart; }
    // Now + offset.
    void SetAnimationStart(double offset);
    // Metres and radians.
    VtPoint GetSavedPosition() const { return m_savedPosition; }
    void SetSavedPosition(float x, float y) { m_savedPosition.Set(x, y); }
    float GetSavedAngle() const { return m_savedAngle; }
    void SetSavedAngle(float angle) { m_savedAngle = angle; }
    // Saves the body's position and angle.
    void SaveBodyPlace();
    Tween& GetMoveTween() { return m_moveTween; }
    Tween& GetRotationTween() { return m_rotationTween; }
    // x: the drawing alpha (1 at rest); the death states fade it out.
    Tween& GetAlphaTween() { return m_alphaTween; }
    // (x, y): the drawing scale (1, 1 at rest).
    Tween& GetScaleTween() { return m_scaleTween; }
    bool IsInWater() const { return m_inWater != 0; }
    void SetInWater(int inWater) { m_inWater = inWater; }
    double GetSlowUntil() const { return m_slowUntil; }
    float GetSlowFactor() const { return m_slowFactor; }
    double GetWaitDelay() const { return m_waitDelay; }
    void SetWaitDelay(double seconds) { m_waitDelay = seconds; }
    double GetLastAttackTime() const { return m_lastAttackTime; }
    // Allies supported by the selected pet's attack speed count their last attack that
    // share of the attack interval earlier.
    void SetLastAttackTime(double time);
    bool IsStrikeDone() const { return m_strikeDone; }
    void SetStrikeDone(bool done) { m_strikeDone = done; }
    double GetBreathTime() const { return m_breathTime; }
    void SetBreathTime(double time) { m_breathTime = time; }
    double GetRollCooldown() const { return m_rollHitUntil; }
    void SetRollCooldown(double until) { m_rollHitUntil = until; }
    bool IsRolling() const { return m_rolling; }
    void SetRolling(bool on) { m_rolling = on; }
    void SetKnockbackPending(bool pending) { m_knockbackPending = pending; }
    bool IsKnockbackPending() const { return m_knockbackPending; }
    // Starts the push of a knock-back of `strength`: x is the limit of the push, the length its time.
    void StartKnockback(float strength);
    Tween& GetKnockbackTween() { return m_knockbackTween; }
    double GetCreateSlideTime() const { return m_createSlideTime; }
    void SetCreateSlideTime(double seconds) { m_createSlideTime = seconds; }
    void SetUpright(bool upright) { m_upright = upright; }
    bool IsUpright() const { return m_upright; }
    int GetDropBonusCode() const { return m_dropBonusCode; }
    // The step a death state has reached.
    int GetDeathPhase() const { return m_deathPhase; }
    void SetDeathPhase(int phase) { m_deathPhase = phase; }
    // Until when the stone presses the unit.
    double GetPressUntil() const { return m_pressUntil; }
    void SetPressUntil(double time) { m_pressUntil = time; }
    // A flyer's dive is under way.
    bool IsDiving() const { return m_diving; }
    void SetDiving(bool diving) { m_diving = diving; }

    // The pet-form hero brought to 0 hit points takes its own form back instead of dying.
    void ReturnFromPetForm();

  private:
    static constexpr int kAuraCount = 4;
    static constexpr int kDefenceAuraSlot = 1;
    // The animation row of the hero in a pet's form.
    static constexpr int kPetFormRow = 8;
    // How long an afterimage stays.
    static constexpr double kAfterimageSeconds = 0.8;

    // Creation steps.
    void ChooseLook();
    // False, and logged, when the record is missing.
    bool TakePetForm(int petId);
    void CreateCharacterBody(float x, float y);
    void CreateAttackSensor(float range);
    void PlaceInLane();
    void ApplyAwakening();

    // Update steps.
    void StartKnockbackState();
    void RecordAfterimage();
    void RegenerateAndSwitchAuras();
    void RegenerateHero();
    void RunPetAuras();
    void GrowInWater();
    void UpdateSlow();
    void LeaveWhenOutsideMap();

    // Drawing steps, at the place worked out once per frame.
    struct DrawPlace;
    DrawPlace PlaceForDrawing() const;
    void DrawSupporterPlate(const DrawPlace& place);
    void DrawAfterimages();
    void DrawHitMarks(const DrawPlace& place);
    void DrawShadow(const DrawPlace& place);
    void DrawDropMark(const DrawPlace& place);
    void DrawBody(const DrawPlace& place);
    void DrawCharacterHpBar(const DrawPlace& place);
    void DrawIce(const DrawPlace& place);
    void DrawStatusIcons(const DrawPlace& place);
    void DrawCriticalMark(const DrawPlace& place);
    int ShadowSymbol() const;
    // The frame drawn last, in pixels; empty without one.
    VtRect CurrentFrameRect() const;

    // The current animation's first frame in pixels, empty without one.
    VtRect FirstFrameRect() const;
    void StopAuras();
    void SetHpFromStats();

    std::unique_ptr<StateMachine<UnitCharacter>> m_fsm;
    VtPoint m_laneOffset;
    std::vector<Afterimage> m_afterimages;
    bool m_trailing = false;
    double m_nextTrailTime = 0.0;
    double m_rollHitUntil = 0.0;
    UnitBasic* m_diveHits[kDiveSlots] = {};
    double m_nextRegenTime = 0.0;
    float m_drawScale = 1.0f;
    int m_dropBonusCode = 0;
    int m_hpBarFrame = 0;
    int m_hpBarFill = 0;
    float m_headHeight = 0.0f;
    std::vector<HitMark> m_hitMarks;
    int m_animationFrame = 0;

    // Modifiers.
    bool m_attackSupportOn = false;
    bool m_defenceSupportOn = false;
    bool m_attackSpeedSupportOn = false;
    bool m_healOn = false;
    double m_nextHealTime = 0.0;
    bool m_auraOn[kAuraCount] = {};
    Tween m_auraTween[3];
    bool m_supporter = false;
    SocialUser* m_supportFriend = nullptr;
    int m_statusBits = 0;
    double m_slowUntil = 0.0;
    float m_slowFactor = 0.0f;
    double m_statusTime = 0.0;
    Tween m_statusTween;
    float m_iceAngle = 0.0f;
    VtPoint m_iceShards[2];
    int m_icePieces[4] = {0, 1, 2, 3};
    VtPoint m_projectileOffset;
    Tween m_waterTween;

    // What the states keep.
    double m_animationStart = 0.0;
    VtPoint m_savedPosition;
    float m_savedAngle = 0.0f;
    Tween m_moveTween;
    Tween m_rotationTween;
    Tween m_alphaTween;
    Tween m_scaleTween;
    Tween m_plateSpin;
    Tween m_plateSway;
    int m_inWater = 0;
    double m_lastAttackTime = 0.0;
    bool m_strikeDone = false;
    double m_breathTime = 0.0;
    double m_waitDelay = 0.0;
    bool m_rolling = false;
    bool m_knockbackPending = false;
    Tween m_knockbackTween;
    double m_createSlideTime = 1.0;
    bool m_upright = false;
    int m_deathPhase = 0;
    double m_pressUntil = 0.0;
    bool m_diving = false;
};
