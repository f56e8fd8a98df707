#pragma once
// The defence deck screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerManagement : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyLayerManagement(int layerId, ChangeSceneCallback callback) : SceneLobbyLayerPlaceholder(layerId, callback)
    {
    }
};
