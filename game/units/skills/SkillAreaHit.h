#pragma once
// The area of a falling skill unit: the units of the enemy layer and the enemy base whose
// bodies lie strictly inside the square round the skill's body (half side: the skill's size),
// each hit at most once over the skill's life.

#include <functional>
#include <vector>

class UnitBasic;
class UnitBox2dObject;

class SkillAreaHit {
  public:
    // Offers each unit of the enemy layer newly inside to `hitUnit`, which answers whether it
    // hit it (only then is the unit passed over afterwards); then lands `damage` with the
    // hero's bonus on the enemy base when it is newly inside.
    void Sweep(UnitBox2dObject* skill, float damage, const std::function<bool(UnitBasic*)>& hitUnit);

  private:
    bool WasHit(const UnitBasic* unit) const;

    std::vector<int> m_hitSerials;
};
