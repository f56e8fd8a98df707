#pragma once
// The start-up scene (patches, tables, sign-in). In this form it is inert.

#include "engine/platform/system/VtRect.h"
#include "game/battle/Scene.h"

class SceneUpdate : public Scene {
public:
    SceneUpdate(int layerCount, float /*gravityX*/, float /*gravityY*/, VtRect /*worldRect*/) : Scene(layerCount)
    {
    }
};
