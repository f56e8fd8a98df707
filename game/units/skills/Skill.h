#pragma once
// A hero skill that runs in the battle scene's list of active skills (not a unit): the scene
// updates and draws it every frame and deletes it once it is no longer active. In this form
// a skill is over at once.

class Scene;

class Skill {
  public:
    explicit Skill(Scene* scene) : m_scene(scene) {}
    virtual ~Skill() = default;
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;

    virtual void Update() {}
    virtual void Draw() {}
    bool IsActive() const { return m_active; }

  protected:
    Scene* GetScene() const { return m_scene; }
    void SetActive(bool active) { m_active = active; }

  private:
    Scene* m_scene;
    bool m_active = false;
};
