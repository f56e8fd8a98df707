#pragma once
// One blow on a unit, as UnitBox2dObject::TakeHit lands it: the kind decides which of the
// target's cuts and which bonus of the hero it goes through before TakeDamage.

class UnitBasic;

enum class HitKind {
    // Taken as it is: already cut where it was rolled.
    kDirect,
    // A projectile's stored damage: the target's guard and defence cut it.
    kShot,
    // The hero's projectile: cut as a shot, then the hero's bonus against spilling objects.
    kHeroShot,
    // The hero's strike and a skill's arrow: the hero's bonus against spilling objects.
    kHeroBlow,
    // An area skill on the enemy base: the hero's bonus whatever the base's kind.
    kSkillOnBase,
};

struct Hit {
    float damage = 0.0f;
    bool critical = false;
    // Null for skills and the hero's projectiles.
    UnitBasic* attacker = nullptr;
    HitKind kind = HitKind::kDirect;
};
