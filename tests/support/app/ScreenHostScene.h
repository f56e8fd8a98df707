#pragma once
// The game scene that hosts one lobby screen or one equipment page in tests, made the
// game-scene host's current scene so the pages' previews find their physics world. It drives
// a screen the way the lobby does (button actions, update, draw with the buttons, touch
// through the buttons) and a page the way its screen does (update, draw, touch).

#include "game/battle/Scene.h"

class EquimentInterface;
class SceneLayer;

namespace testsupport {

class ScreenHostScene : public Scene {
  public:
    // Switches the host to a new hosting scene (the host owns it) and returns it.
    static ScreenHostScene* Install();
    // Forgets the scene builder; the host keeps the scene until the process ends.
    static void Uninstall();

    ScreenHostScene() : Scene(1) {}
    // The hosted screen or page stays the caller's; null hosts nothing.
    void Host(SceneLayer* screen) { m_screen = screen; }
    void Host(EquimentInterface* page) { m_page = page; }

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;

  private:
    static Scene* Build(int index);

    SceneLayer* m_screen = nullptr;
    EquimentInterface* m_page = nullptr;
};

} // namespace testsupport
