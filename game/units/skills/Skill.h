#pragma once
// A hero skill that releases a volley over a short time (not a unit): the battle scene keeps
// it in its list of active skills, updates it every frame and deletes it once it is no longer
// active. Every tick it makes one skill unit at the volley's origin, 50 in all, and turns
// inactive at the first tick after the last; the volley sound starts on the first update and
// stops when the volley is deleted.

#include "engine/platform/system/VtPoint.h"

class Scene;
class UnitBasic;

class Skill {
  public:
    static constexpr int kVolleySize = 50;

    virtual ~Skill();
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;

    void Update();
    virtual void Draw() {}
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    const VtPoint& GetOrigin() const { return m_origin; }
    int GetRemaining() const { return m_remaining; }

  protected:
    // `skillIndex`: the skill record whose power, level and range the units take; `tickSpread`:
    // ticks come every (rand() mod tickSpread) / 100 s.
    Skill(Scene* scene, const VtPoint& origin, int skillIndex, int sound, int tickSpread);

    // One unit of the volley for the scene's layer 0.
    virtual UnitBasic* MakeUnit(float damage, int spread) = 0;
    Scene* GetScene() const { return m_scene; }

  private:
    void ResetTick();
    void Release();

    Scene* m_scene;
    VtPoint m_origin;
    int m_skillIndex;
    int m_sound;
    int m_tickSpread;
    bool m_active = true;
    int m_remaining = kVolleySize;
    double m_nextTick = 0.0;
    int m_batch = 1;
    bool m_soundStarted = false;
};
