#pragma once
// The currency shop scene. In this form it is inert; it keeps the scene to return to.

#include "game/battle/Scene.h"

class SceneLeafBlueShop : public Scene {
public:
    explicit SceneLeafBlueShop(int layerCount) : Scene(layerCount) {}

    // The game-scene index shown again when the shop closes.
    static void SetReturnScene(int index);
    static int GetReturnScene();
};
