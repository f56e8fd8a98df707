#pragma once
// The credits screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerCredit : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyLayerCredit(int layerId, ChangeSceneCallback callback) : SceneLobbyLayerPlaceholder(layerId, callback) {}
};
