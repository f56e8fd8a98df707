#pragma once
// The social screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerSocial : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyLayerSocial(int layerId, ChangeSceneCallback callback) : SceneLobbyLayerPlaceholder(layerId, callback) {}
};
