#pragma once
// The title scene. In this form it is inert.

#include "game/battle/Scene.h"

class SceneTitle : public Scene {
public:
    explicit SceneTitle(int layerCount) : Scene(layerCount) {}
};
