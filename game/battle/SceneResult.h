#pragma once
// The stage result scene. In this form it is inert.

#include "game/battle/Scene.h"

class SceneResult : public Scene {
public:
    SceneResult(int layerCount, int /*mode*/) : Scene(layerCount) {}
};
