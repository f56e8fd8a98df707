#pragma once
// A lobby screen whose own page is not built yet: the screen backdrop of the interface
// sheet and the lobby's back button in the top-left corner, which asks for the home screen
// and clears the alive flag.
// The screens of the lobby's layer table derive from it until their pages exist.

#include "game/lobby/SceneLayer.h"

class SpriteDataManager;

class SceneLobbyLayerPlaceholder : public SceneLayer {
  public:
    static constexpr int kBackButton = 0;
    static constexpr double kBackButtonSize = 70.0;

    SceneLobbyLayerPlaceholder(int layerId, ChangeSceneCallback callback) : SceneLayer(layerId, callback) {}
    explicit SceneLobbyLayerPlaceholder(ChangeSceneCallback callback) : SceneLayer(callback) {}

    bool Init() override;
    void Draw() override;
    void Update() override {}
    void Release() override {}
    void Touch() override {}
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

  private:
    SpriteDataManager* m_sheet = nullptr;
};
