#pragma once
// The base of the tutorials that run inside the first battles: the battle creates one by
// world and stage, activates it when play starts, steps it every playing frame and draws it
// with the battle. In this form no tutorial shows or changes anything.

class SceneGame;

class IngameTutorial {
  public:
    explicit IngameTutorial(SceneGame* scene) : m_scene(scene) {}
    virtual ~IngameTutorial() = default;
    IngameTutorial(const IngameTutorial&) = delete;
    IngameTutorial& operator=(const IngameTutorial&) = delete;

    virtual void Update() {}
    virtual void Draw() {}
    bool IsActive() const { return m_active; }
    void Activate() { m_active = true; }

  protected:
    SceneGame* GetScene() const { return m_scene; }

  private:
    SceneGame* m_scene;
    bool m_active = false;
};
