#pragma once
// The character selection scene. In this form it is inert.

#include "game/battle/Scene.h"

class SceneChrarterSelect : public Scene {
public:
    explicit SceneChrarterSelect(int layerCount) : Scene(layerCount) {}
};
