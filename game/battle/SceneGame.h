#pragma once
// The battle scene. In this form it is inert.

#include "engine/platform/system/VtRect.h"
#include "game/battle/Scene.h"

class SceneGame : public Scene {
public:
    SceneGame(int layerCount, float /*gravityX*/, float /*gravityY*/, VtRect /*worldRect*/) : Scene(layerCount) {}
};
