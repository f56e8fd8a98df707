#pragma once
// The options screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerOption : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyLayerOption(int layerId, ChangeSceneCallback callback) : SceneLobbyLayerPlaceholder(layerId, callback) {}
};
