#pragma once
// The achievements screen. In this form it shows the back button only.

#include "game/lobby/SceneLobbyLayerPlaceholder.h"

class SceneLobbyLayerAchievement : public SceneLobbyLayerPlaceholder {
  public:
    SceneLobbyLayerAchievement(int layerId, ChangeSceneCallback callback)
        : SceneLobbyLayerPlaceholder(layerId, callback)
    {
    }
};
