#pragma once
// The stage selection scene. In this form it is inert.

#include "game/battle/Scene.h"

class SceneStageSelect : public Scene {
public:
    SceneStageSelect(int layerCount, ChangeSceneCallback callback, int /*mode*/) : Scene(layerCount)
    {
        SetChangeSceneCallback(callback);
    }
};
