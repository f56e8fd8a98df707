#pragma once
// The pet collection screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerPetCollection : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyLayerPetCollection(int layerId, ChangeSceneCallback callback)
        : SceneLobbyLayerPlaceholder(layerId, callback)
    {
    }
};
