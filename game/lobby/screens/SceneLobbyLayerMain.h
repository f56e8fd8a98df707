#pragma once
// The lobby's main screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerMain : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyLayerMain(int layerId, ChangeSceneCallback callback) : SceneLobbyLayerPlaceholder(layerId, callback) {}
};
