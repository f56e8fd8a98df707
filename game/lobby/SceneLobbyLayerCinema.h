#pragma once
// The cinema screen: the replayable cut-scenes. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerCinema : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyLayerCinema(int layerId, ChangeSceneCallback callback) : SceneLobbyLayerPlaceholder(layerId, callback) {}
};
