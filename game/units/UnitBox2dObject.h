#pragma once
// A unit whose position and angle come from a body in its scene's physics world. The body
// gets the collision category and mask of the unit's kind. Keeps the effect animations
// played on the unit (sprite set 163's grant timed boosts when they finish), the units its
// attack sensor touches, and the behaviour of destructible terrain objects: the hit shake,
// the fade-out once broken and, for the spilling kind, a stream of dropped items. Every hit
// of the battle lands through TakeDamage.

#include "game/foundation/ui/Tween.h"
#include "game/units/Hit.h"
#include "game/units/UnitEffect.h"
#include "game/units/UnitSimpleObject.h"

#include <vector>

class b2Body;

class UnitBox2dObject : public UnitSimpleObject {
  public:
    static constexpr int kHeroId = 30;

    UnitBox2dObject(Scene* scene, SpriteDataManager* sprite);
    // Clears the body's owner and takes the body out of its world.
    ~UnitBox2dObject() override;

    // Destructible terrain objects break, shake, fade and spill; other kinds do nothing here.
    int Update() override;
    // The sprite at the body, then a destructible object's HP bar and the effects.
    void Draw() override;
    void OnContact(UnitBasic* other, bool begin, bool bySensor) override;
    Box2dBodyData* GetBody() const override { return m_body; }
    // The body itself, or null.
    b2Body* GetPhysicsBody() const;
    // The body decides the position.
    void SetPosition(float /*x*/, float /*y*/) override {}
    int GetKind() const override { return m_kind; }
    int GetId() const override { return m_id; }
    int GetHeightOffset() const override { return 0; }
    int QueryFlag(int /*flag*/) const override { return 0; }
    // The body position in pixels, (0, 0) without a body.
    VtPoint GetPosition() const override;

    // A dynamic circle (radius: the mean of width and height) or box centred on (x, y) pixels,
    // filtered by `kind`. Ends the process when the unit has no scene; false when the scene
    // has no world or the world refuses the body.
    bool CreateBody(bool circle, int kind, float x, float y, float width, float height, float density, float friction,
                    float restitution);
    // Starts an effect now; false (and nothing added) when the effect level option is 0,
    // except for the boost and status effects.
    bool AddEffect(int spriteId, int animation, int flip);
    const std::vector<UnitEffect>& GetEffects() const { return m_effects; }
    // A destructible object's bar, `offset` pixels lower than its place over the body.
    void DrawHpBar(float offset);

    // Draws the effects at (x, y) and ends the finished ones.
    void DrawEffects(double x, double y, double angle);

    // Books the hit, lowers the hit points and starts what follows (death, the hero's return
    // from its pet form, experience of a kill, reflection, shakes). Returns the hit points
    // after the hit, unchanged when the hit was ignored. Without `dyingAllowed` a character at
    // 0 hit points gets no death state here (its caller chooses one).
    int32_t TakeDamage(int32_t damage, bool critical, UnitBasic* attacker, bool dyingAllowed);
    // TakeDamage of DamageOf(hit), with the hit's critical flag and attacker.
    int32_t TakeHit(const Hit& hit, bool dyingAllowed);
    // What a hit deals to this unit, truncated: a shot cut by ShieldedDamage (and truncated),
    // then the hero's bonus against objects where the hit's kind takes it.
    int32_t DamageOf(const Hit& hit) const;
    // Only player-side units cut damage: their guard, then (any unit but the hero) the
    // selected pet's defence bonus, then their defence; single precision, never below 0.
    // `percentShare`: the defence share goes through a percentage (x 100 / 100), as in a
    // character's own roll, which single precision does not always give back unchanged.
    float ShieldedDamage(float damage, bool percentShare) const;
    bool IsPetForm() const { return m_petForm; }
    // x: the mark's turn in degrees; y: its angle.
    const Tween& GetCriticalTween() const { return m_criticalTween; }

    // Restarts the unit's age.
    void SetAnimation(int animation);
    int GetAnimation() const { return m_animation; }
    // x: shake offset, y: opacity of a destructible object (the terrain also times its
    // bases' debris with it).
    const Tween& GetHitTween() const { return m_hitTween; }
    Tween& GetHitTween() { return m_hitTween; }
    int GetDropsLeft() const { return m_dropsLeft; }
    int GetDropValue() const { return m_dropValue; }
    void SetShowHpBar(bool show) { m_showHpBar = show; }
    bool IsHpBarShown() const { return m_showHpBar; }

    // The units inside the attack sensor, each once.
    void AddTouchingUnit(UnitBasic* other);
    // Removes every occurrence.
    void RemoveTouchingUnit(UnitBasic* other);
    const std::vector<UnitBasic*>& GetTouchingUnits() const { return m_touchingUnits; }

  protected:
    void SetId(int id) { m_id = id; }

    Box2dBodyData* m_body = nullptr;
    // The hero ignores hits up to this game-clock time.
    double m_protectUntil = 0.0;
    bool m_petForm = false;
    Tween m_criticalTween;

  private:
    void UpdateDestructible();
    // Deactivates the body, starts the fade and, for the spilling kind, the item stream.
    void Break();
    void PrepareSpill();
    void SpillItems();
    // Grants the boost of a finished boost effect, or recalls the character to the hero.
    void FinishBoostEffect(int animation);
    // Part of TakeDamage: the damage score, the hero's reaction, blocks and what a kill gives.
    void BookDamageScore(int32_t damage, int32_t hpBefore) const;
    void ReactToHeroHit(int32_t damage, int32_t hpBefore, int32_t maxHp) const;
    // False when an infinite-mode battle turns the hit into score.
    bool BookObjectHit(int32_t damage);
    int32_t ApplyBlocks(int32_t damage);
    void Fall(bool dyingAllowed);
    void RewardKill();
    void Survive(int32_t damage, UnitBasic* attacker);
    void StartHitShake();
    void StartCriticalMark();

    bool m_isCircle = false;
    int m_kind = 0;
    int m_animation = 0;
    std::vector<UnitEffect> m_effects;
    Tween m_hitTween;
    double m_lastDropTime = 0.0;
    double m_dropInterval = 0.0;
    int m_dropsLeft = 0;
    int m_dropValue = 0;
    int m_id = kNonCharacterId;
    bool m_showHpBar = true;
    std::vector<UnitBasic*> m_touchingUnits;
};
