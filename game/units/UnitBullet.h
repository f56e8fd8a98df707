#pragma once
// A projectile shot by a character: arrows, stones, bombs, boulders and the hero's shots. It
// copies the shooter's stats, rolls its damage at launch, flies under the physics world with
// a launch chosen by the shooter's id, records its first hit during the physics step and
// deals it at its next update. It ends on the ground, after its hit, at the end of its
// explosion, or when its fade (3.5 s, 1.5 s after a bounce) runs out.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"

class UnitCharacter;

class UnitBullet : public UnitBox2dObject {
  public:
    enum FlightKind { kArrow = 0, kPlain = 1, kHoming = 2, kStraight = 3, kBouncing = 4, kTimedBlast = 5, kSpent = 6 };

    static constexpr int kWeaponKind = 5;
    static constexpr double kLifeSeconds = 3.5;
    static constexpr double kBounceFadeSeconds = 1.5;
    static constexpr double kFuseSeconds = 2.5;

    // (dx, dy): the aim the shooter's state gives; `target`: the unit aimed at, or null; `mode`:
    // the volley number or shot kind; `factor`: the damage multiplier of the hero's shots.
    UnitBullet(Scene* scene, SpriteDataManager* sprite, UnitCharacter* shooter, float dx, float dy, UnitBasic* target,
               int mode, float factor);

    int Update() override;
    void Draw() override;
    // Records the first unit touched, or the ground; the hit lands at the next update.
    void OnContact(UnitBasic* other, bool begin, bool bySensor) override;
    int GetHeightOffset() const override { return 0; }

    float GetDamage() const { return m_damage; }
    int GetFlightKind() const { return m_flightKind; }
    int GetHitsLeft() const { return m_hitsLeft; }
    bool IsExploded() const { return m_exploded; }
    const Tween& GetFadeTween() const { return m_fadeTween; }

    // How a shooter id's projectile looks and flies.
    struct Look;

  private:
    // Creation steps.
    void ChooseLook(const UnitCharacter* shooter, const Look& look);
    void WearWeaponLook(const UnitCharacter* shooter);
    void Launch(UnitCharacter* shooter, float dx, float dy, const UnitBasic* target, int mode, float factor);
    void RerollLong(UnitCharacter* shooter);
    void PlayLaunchSound() const;
    // Update steps.
    void ProcessHit();
    UnitBasic* ShooterAsAttacker() const;
    void BounceOff();
    void ShowHit(UnitBasic* target);
    void PlayHitSound() const;
    void Fly();
    void Home();
    void Explode();
    void DrawExplosion(double x, double y);

    int m_shooterId = 0;
    int m_flightKind = kPlain;
    int m_hitsLeft = 1;
    bool m_split = false;
    Tween m_fadeTween;
    float m_damage = 0.0f;
    double m_blastTime = 0.0;
    bool m_critical = false;
    bool m_exploded = false;
    float m_lift = 0.0f;
    bool m_aimed = false;
    int m_shooterSerial = 0;
    UnitBasic* m_hitTarget = nullptr;
    bool m_hitGround = false;
    // Set 177 for an enemy costume's projectile symbol, 154 for a worn weapon's, else the set given.
    SpriteDataManager* m_look = nullptr;
    // Seconds on the game clock since launch.
    double m_launchTime = 0.0;
};
