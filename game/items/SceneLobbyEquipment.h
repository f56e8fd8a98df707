#pragma once
// The equipment screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyEquipment : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyEquipment(int layerId, ChangeSceneCallback callback) : SceneLobbyLayerPlaceholder(layerId, callback) {}
};
