#pragma once
// The lobby shop screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerShop : public SceneLobbyLayerPlaceholder {
  public:
    // The id argument is not used.
    SceneLobbyLayerShop(int /*layerId*/, ChangeSceneCallback callback) : SceneLobbyLayerPlaceholder(callback) {}
};
