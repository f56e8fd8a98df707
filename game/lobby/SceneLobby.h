#pragma once
// The lobby scene. In this form it is inert: kind 999, no fade.

#include "game/battle/Scene.h"

class SceneLobby : public Scene {
public:
    static constexpr int kKind = 999;

    SceneLobby(int layerCount, ChangeSceneCallback callback, int startLayer)
        : Scene(layerCount), m_startLayer(startLayer)
    {
        SetChangeSceneCallback(callback);
    }

    int GetKind() override { return kKind; }
    // The lobby's active fade, 0 to 1.
    float GetFadeAmount() const { return 0.0f; }
    int GetStartLayer() const { return m_startLayer; }

private:
    int m_startLayer;
};
