#pragma once
// The social screen (layer 9): a frame around the social hub popup, which the screen owns
// itself instead of the popup manager. The hub's close request leads to the home screen.

#include "game/lobby/SceneLayer.h"

#include <memory>

class PopupSocial;

class SceneLobbyLayerSocial : public SceneLayer {
  public:
    SceneLobbyLayerSocial(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerSocial() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    PopupSocial* GetPopup() const { return m_popup.get(); }

  private:
    std::unique_ptr<PopupSocial> m_popup;
};
